#include "render/ShadowFrustum.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace depot {

namespace {

glm::vec3 Unproject(const glm::mat4& inverse, float x, float y, float z) {
    const glm::vec4 point = inverse * glm::vec4(x, y, z, 1.0f);
    return glm::vec3(point) / point.w;
}

// Where a ray from `from` along the unit `direction` meets the height `y`, no farther than
// kMaxDistance; a ray that does not get there ends at that distance, brought to the height.
glm::vec3 MeetHeight(glm::vec3 from, glm::vec3 direction, float y) {
    float distance = ShadowFrustum::kMaxDistance;
    if (direction.y != 0.0f) {
        const float along = (y - from.y) / direction.y;
        if (along >= 0.0f) {
            distance = std::min(along, distance);
        }
    }
    glm::vec3 point = from + direction * distance;
    point.y = y;
    return point;
}

float SnapDown(float value, float step) {
    return std::floor(value / step) * step;
}

}  // namespace

std::vector<glm::vec3> ShadowFrustum::VisibleCorners(const glm::mat4& viewProjection) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    std::vector<glm::vec3> corners;
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            const glm::vec3 nearPoint = Unproject(inverse, x, y, -1.0f);
            const glm::vec3 direction = glm::normalize(Unproject(inverse, x, y, 1.0f) - nearPoint);
            for (const float height : {kFloorY, kFloorY + kCasterHeight}) {
                corners.push_back(MeetHeight(nearPoint, direction, height));
            }
        }
    }
    return corners;
}

glm::mat4 ShadowFrustum::Fit(const glm::mat4& viewProjection, glm::vec3 toLight, int resolution) {
    const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3{0, 0, 1} : glm::vec3{0, 1, 0};
    // The light looks from the origin along -toLight; only directions matter for an orthographic
    // view, and a fixed origin keeps the texel grid fixed in the world.
    const glm::mat4 lightView = glm::lookAtRH(glm::vec3{0.0f}, -toLight, up);
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
    for (const glm::vec3& corner : VisibleCorners(viewProjection)) {
        const glm::vec3 seen = glm::vec3(lightView * glm::vec4(corner, 1.0f));
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    }
    // A footprint of a steady size in steps, placed on whole texels.
    const float side =
        std::ceil(std::max(high.x - low.x, high.y - low.y) / kFootprintStep) * kFootprintStep;
    const float texel = side / static_cast<float>(std::max(resolution, 1));
    const float left = SnapDown(0.5f * (low.x + high.x) - 0.5f * side, texel);
    const float bottom = SnapDown(0.5f * (low.y + high.y) - 0.5f * side, texel);
    // View space looks down -z: depth is -z; casters between the light and the view are nearer.
    const float nearDepth = -high.z - kCasterMargin;
    const float farDepth = -low.z + 1.0f;
    return glm::orthoRH_NO(left, left + side, bottom, bottom + side, nearDepth, farDepth) *
           lightView;
}

}  // namespace depot
