// The key light's view covers what the camera sees of the floor and of what stands on it, and
// keeps its texel grid still while the camera follows the courier.
#include "render/ShadowFrustum.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace depot {
namespace {

constexpr int kResolution = 1024;

// The level's camera: 22 m up and 13 m back, looking down at 52 degrees.
glm::mat4 CameraAt(glm::vec3 eye, float fieldOfView = 52.0f, float aspect = 9.0f / 16.0f) {
    const glm::vec3 forward{0.0f, -std::sin(glm::radians(52.0f)), std::cos(glm::radians(52.0f))};
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, 0.3f, 200.0f) *
           glm::lookAtLH(eye, eye + forward, glm::vec3{0, 1, 0});
}

glm::vec3 InLight(const glm::mat4& light, glm::vec3 world) {
    const glm::vec4 clip = light * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

const glm::vec3 kToLight = glm::normalize(glm::vec3{-0.45f, 1.0f, 0.25f});

TEST(ShadowFrustum, theVisibleCornersLieOnTheFloorAndAtTheCasterHeight) {
    const auto corners = ShadowFrustum::VisibleCorners(CameraAt({0, 22, -13}));
    ASSERT_EQ(corners.size(), 8u);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float height = i % 2 == 0 ? ShadowFrustum::kFloorY
                                        : ShadowFrustum::kFloorY + ShadowFrustum::kCasterHeight;
        EXPECT_FLOAT_EQ(corners[i].y, height) << i;
    }
    // The bottom of the picture meets the floor short of the camera's reach; a ray near the
    // horizon (a wide view) is cut at the largest distance.
    const auto wide = ShadowFrustum::VisibleCorners(CameraAt({0, 22, -13}, 100.0f));
    for (const glm::vec3& corner : wide) {
        EXPECT_LE(glm::distance(corner, glm::vec3{0, 22, -13}),
                  ShadowFrustum::kMaxDistance + 22.0f + 1e-3f);
    }
}

TEST(ShadowFrustum, theLightSeesEverythingTheCameraSeesOfTheDepot) {
    for (const float fieldOfView : {52.0f, 85.0f}) {
        const glm::mat4 camera = CameraAt({-4, 22, -13}, fieldOfView);
        const glm::mat4 light = ShadowFrustum::Fit(camera, kToLight, kResolution);
        for (const glm::vec3& corner : ShadowFrustum::VisibleCorners(camera)) {
            const glm::vec3 seen = InLight(light, corner);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(seen[axis], -1.0f - 1e-4f) << fieldOfView << " axis " << axis;
                EXPECT_LE(seen[axis], 1.0f + 1e-4f) << fieldOfView << " axis " << axis;
            }
        }
        // A tall thing beside the view, between it and the light, still casts into it.
        const glm::vec3 courier{-4, 0, 0};
        const glm::vec3 casterTop = courier + kToLight * (ShadowFrustum::kCasterMargin * 0.5f);
        EXPECT_GE(InLight(light, casterTop).z, -1.0f);
    }
}

TEST(ShadowFrustum, followingTheCourierMovesTheFootprintByWholeTexels) {
    const glm::mat4 here = ShadowFrustum::Fit(CameraAt({-4, 22, -13}), kToLight, kResolution);
    const glm::mat4 there =
        ShadowFrustum::Fit(CameraAt({-4.37f, 22, -12.81f}), kToLight, kResolution);
    // The same world point lands on the same place within a texel in both maps.
    const glm::vec3 point{2, 0, 3};
    const glm::vec2 a = (glm::vec2(InLight(here, point)) * 0.5f + 0.5f) * float(kResolution);
    const glm::vec2 b = (glm::vec2(InLight(there, point)) * 0.5f + 0.5f) * float(kResolution);
    const glm::vec2 shift = a - b;
    EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f);
}

}  // namespace
}  // namespace depot
