// MeshRenderer: the look of an object, a primitive of a size and a colour.
#pragma once

#include <array>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace depot {

// A bevelled box is a box with chamfered edges; a wedge is a box cut on its diagonal (full
// height at its back, -z, down to nothing at its front, +z); a torus is a ring lying flat.
enum class Primitive { Box, Cylinder, Sphere, Capsule, Plane, BevelledBox, Cone, Wedge, Torus };

class MeshRenderer : public ComponentOf<MeshRenderer, Component> {
  public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    static constexpr std::array<std::string_view, 9> kPrimitiveNames{
        "box", "cylinder", "sphere", "capsule", "plane", "bevelled box", "cone", "wedge", "torus"};

    Primitive primitive = Primitive::Box;
    glm::vec3 size{1.0f};    // metres, before the object's scale
    glm::vec3 offset{0.0f};  // from the object's origin, in its local axes
    glm::vec4 color{1.0f};

    void describe(Fields& f) override {
        f.sceneChoice("primitive", primitive, kPrimitiveNames);
        f.scene("size", size);
        f.scene("offset", offset);
        f.scene("color", color);
    }
};

}  // namespace depot
