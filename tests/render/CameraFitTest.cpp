// The camera widens its view on a narrow window until the hall's floor fits across it, never
// narrows the scene's own view, and follows the floor that is open.
#include "render/CameraFit.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "platform/nav/NavSurface.h"
#include "platform/scene/Camera.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// The width seen across at `depth` with a vertical field of view and an aspect.
float WidthSeen(float fieldOfView, float depth, float aspect) {
    return 2.0f * depth * std::tan(glm::radians(fieldOfView) / 2.0f) * aspect;
}

TEST(CameraFit, aNarrowWindowWidensTheViewUntilTheFloorFits) {
    struct Case {
        float aspect;
        float width;
    };
    const Case cases[] = {
        {540.0f / 960.0f, 28.0f}, {390.0f / 844.0f, 20.0f}, {9.0f / 16.0f, 36.0f}};
    for (const Case& c : cases) {
        const float fieldOfView = CameraFit::FieldOfViewFor(c.width, 27.9f, c.aspect, 52.0f);
        EXPECT_GT(fieldOfView, 52.0f) << c.aspect;
        if (fieldOfView < CameraFit::kMaxFieldOfView) {
            EXPECT_NEAR(WidthSeen(fieldOfView, 27.9f, c.aspect), c.width, 1e-3f) << c.aspect;
        }
    }
}

TEST(CameraFit, neverNarrowsTheScenesViewNorWidensPastTheLimit) {
    EXPECT_FLOAT_EQ(CameraFit::FieldOfViewFor(10.0f, 27.9f, 16.0f / 9.0f, 52.0f), 52.0f)
        << "a landscape window sees the hall already";
    EXPECT_FLOAT_EQ(CameraFit::FieldOfViewFor(200.0f, 27.9f, 0.5f, 52.0f),
                    CameraFit::kMaxFieldOfView);
    EXPECT_FLOAT_EQ(CameraFit::FieldOfViewFor(28.0f, 0.0f, 0.5f, 52.0f), 52.0f);
}

TEST(CameraFit, theDepthIsWhereTheViewsCentreMeetsTheFloor) {
    const glm::vec3 forward{0.0f, -std::sin(glm::radians(52.0f)), std::cos(glm::radians(52.0f))};
    const auto depth = CameraFit::DepthToFloor({0, 22, -13}, forward, 0.0f);
    ASSERT_TRUE(depth);
    EXPECT_NEAR(*depth, 22.0f / std::sin(glm::radians(52.0f)), 1e-3f);
    EXPECT_FALSE(CameraFit::DepthToFloor({0, 22, -13}, {0, 0, 1}, 0.0f)) << "looking level";
    EXPECT_FALSE(CameraFit::DepthToFloor({0, -1, 0}, forward, 0.0f)) << "under the floor";
}

class CameraFitScene : public testing::SceneFixture {
  protected:
    NavSurface& Floor(std::string name, glm::vec3 at, glm::vec3 size) {
        NavSurface& floor = ObjectWith<NavSurface>(std::move(name), at);
        floor.kind = NavSurfaceKind::Walkable;
        floor.size = size;
        return floor;
    }
};

TEST_F(CameraFitScene, fitsTheOpenFloorAndGivesTheScenesViewBackWhenTheWindowWidens) {
    Floor("Hall", {0, -0.25f, 0}, {28, 0.5f, 24});
    NavSurface& annex = Floor("Annex", {20, -0.25f, 0}, {12, 0.5f, 12});
    annex.gameObject().SetActive(false);
    GameObject& eye = Object("Main Camera", {-4, 22, -13});
    eye.transform.SetLocalRotation(glm::quat(glm::radians(glm::vec3{52, 0, 0})));
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = 52.0f;
    Step();

    const auto span = CameraFit::WalkableSpan(scene());
    ASSERT_TRUE(span);
    EXPECT_FLOAT_EQ(span->left, -14.0f);
    EXPECT_FLOAT_EQ(span->right, 14.0f);
    EXPECT_FLOAT_EQ(span->top, 0.0f);

    CameraFit fit;
    const float portrait = 540.0f / 960.0f;
    fit.Apply(scene(), portrait);
    const float depth = 22.0f / std::sin(glm::radians(52.0f));
    EXPECT_NEAR(WidthSeen(camera.fieldOfView, depth, portrait), 28.0f, 1e-2f);

    annex.gameObject().SetActive(true);
    Step();
    fit.Apply(scene(), portrait);
    EXPECT_FLOAT_EQ(camera.fieldOfView, CameraFit::kMaxFieldOfView) << "40 m do not fit";

    fit.Apply(scene(), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 52.0f);
}

}  // namespace
}  // namespace depot
