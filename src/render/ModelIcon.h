// ModelIcon: a small flat picture of a model built from primitives (a package kind, a machine,
// a car, a worker), for the icons over zones, stations and cars. Every MeshRenderer under the
// model becomes a few flat-shaded faces seen from the front and a little above, coarser than
// the drawn meshes (an icon is a few dozen points across), sorted back to front and fitted into
// a rect. Packages that a model holds (a courier's stack, a car's load) are left out.
// Depends on: glm, render/HudLayout (HudRect), platform/scene (GameObject, MeshRenderer).
#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "render/HudLayout.h"

namespace depot {

class GameObject;

class ModelIcon {
  public:
    static constexpr float kPitch = 28.0f;      // degrees the view looks down
    static constexpr float kYaw = -24.0f;       // degrees the view turns to show a side
    static constexpr float kMargin = 0.08f;     // of the rect, kept free around the picture
    static constexpr float kShadeLeast = 0.6f;  // brightness of a face turned from the light
    static constexpr float kTopShare = 0.6f;  // of the width below, the least a model on top spans

    struct Face {
        std::vector<glm::vec2> points;  // window points, a convex outline
        glm::vec4 color;                // shaded
        float depth = 0.0f;             // larger is farther
    };

    // The faces of `models` fitted into `rect`, back to front: the first model as it stands,
    // each next one set on top of those before it, grown to kTopShare of their width when it is
    // narrower (a machine with its kind's package on top).
    static std::vector<Face> Of(std::span<const GameObject* const> models, const HudRect& rect);
};

}  // namespace depot
