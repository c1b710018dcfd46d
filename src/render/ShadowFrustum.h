// ShadowFrustum: the orthographic view of the key light for the shadow map, fitted each frame to
// what the camera sees of the depot: the floor and everything on it up to the tallest caster,
// no farther from the camera than a shadow is worth drawing. Its footprint is snapped to whole
// texels so that shadows do not shimmer while the camera follows the courier.
// Pure functions of the camera's matrix, so the fit can be tested.
// Depends on: glm.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace depot {

class ShadowFrustum {
  public:
    static constexpr float kFloorY = 0.0f;         // metres: the depot floor's top
    static constexpr float kCasterHeight = 6.0f;   // metres: the tallest thing that casts
    static constexpr float kMaxDistance = 50.0f;   // metres from the camera along a view ray
    static constexpr float kCasterMargin = 40.0f;  // metres toward the light beyond the view
    static constexpr float kFootprintStep = 2.0f;  // metres: the footprint grows in these steps

    // The corners of the camera's view clipped to the floor and to the caster height: where each
    // of the four edge rays of `viewProjection` (OpenGL clip space) meets those two heights,
    // or, for a ray that does not come down to one within kMaxDistance, its point at that
    // distance brought to the height.
    static std::vector<glm::vec3> VisibleCorners(const glm::mat4& viewProjection);

    // The light's view-projection matrix (OpenGL clip space, depth -1..1) that holds every
    // visible corner, for a light shining from `toLight` (a unit vector toward it) onto a map of
    // `resolution` texels a side.
    static glm::mat4 Fit(const glm::mat4& viewProjection, glm::vec3 toLight, int resolution);
};

}  // namespace depot
