// CameraFit: frames the hall for the window. A portrait phone is narrow, so the scene's field of
// view would cut the depot at both sides; this widens the main camera's vertical field of view
// until the whole width of the open walkable floor is seen
// where the camera's view meets the floor. It never narrows the scene's own field of view, and
// it leaves the camera's position and rotation to the game, which follows the courier.
// Setting the camera itself (not just the picture) keeps every screen projection, labels over
// objects included, true to what is drawn.
// Depends on: glm, platform/scene (Scene, Camera, GameObject), platform/nav/NavSurface.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "platform/scene/Handle.h"

namespace depot {

class Scene;

class CameraFit {
  public:
    static constexpr float kMaxFieldOfView = 90.0f;  // degrees, vertical: wider distorts too much

    struct Span {
        float left;  // world x, metres
        float right;
        float top;  // world y of the floor's walkable top
    };

    // The vertical field of view, in degrees, that shows `width` metres across at `depth` metres
    // in front of the camera in a window of `aspect` (width / height); never below
    // `sceneFieldOfView`, never above kMaxFieldOfView.
    static float FieldOfViewFor(float width, float depth, float aspect, float sceneFieldOfView);
    // How far in front of a camera at `position` looking along the unit `forward` its view's
    // centre meets the height `floorY`; nothing when it looks level or up.
    static std::optional<float> DepthToFloor(glm::vec3 position, glm::vec3 forward, float floorY);
    // The world x span of the scene's active walkable floor; nothing when it has none.
    static std::optional<Span> WalkableSpan(const Scene& scene);

    // Sets the field of view of the scene's main camera for a window of `aspect`. The camera's
    // own field of view from the scene is remembered the first time it is seen, so that a
    // window made wider gets it back.
    void Apply(Scene& scene, float aspect);

  private:
    SlotTable::Id camera_{};
    float sceneFieldOfView_ = 0.0f;
};

}  // namespace depot
