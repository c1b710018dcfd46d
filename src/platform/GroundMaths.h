// GroundMaths: measures on the ground plane. y is up, so these leave the height out.
// Depends on GLM only.
#pragma once

#include <cmath>

#include <glm/vec3.hpp>

namespace depot {

// The distance between two points seen from above.
inline float HorizontalDistance(glm::vec3 a, glm::vec3 b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace depot
