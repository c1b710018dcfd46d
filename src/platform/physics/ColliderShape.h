// ColliderShape: what a collider looks like to the physics world (box, sphere or capsule),
// in the owner's local space before the owner's scale is applied. Depends on GLM only.
#pragma once

#include <glm/vec3.hpp>

namespace depot {

enum class ShapeKind { Box, Sphere, Capsule };

struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0};  // local offset from the owner's origin, metres
    glm::vec3 size{1};    // box: full extents; sphere: radius = size.x;
                          // capsule: radius = size.x, total height = size.y, along local y
    bool isTrigger = false;
};

}  // namespace depot
