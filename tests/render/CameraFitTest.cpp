// The camera widens its view on a narrow window until the hall's floor fits across it, never
// narrows the scene's own view, and follows the floor that is open.
#include "render/CameraFit.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/scene/Camera.h"
#include "platform/scenenav/NavSurface.h"
#include "platform/ui/UiRect.h"
#include "render/HudLayout.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// The width seen across at `depth` with a vertical field of view and an aspect.
float WidthSeen(float fieldOfView, float depth, float aspect) {
    // Depth times the tangent of half the angle is half the height seen; doubled and multiplied by
    // the aspect it is the width. At 90 degrees, depth 10 and aspect 0.5, the height is 20 and the
    // width 10.
    return 2.0f * depth * std::tan(glm::radians(fieldOfView) / 2.0f) * aspect;
}

// The angle needed is twice the arctangent of width / (2 * depth * aspect). For the first case
// that is 28 / 31.4, or about 83 degrees, well above the scene's 52.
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
        // At the limit the floor may not fit any more, so the width is compared only below it.
        if (fieldOfView < CameraFit::kMaxFieldOfView) {
            EXPECT_NEAR(WidthSeen(fieldOfView, 27.9f, c.aspect), c.width, 1e-3f) << c.aspect;
        }
    }
}

TEST(CameraFit, neverNarrowsTheScenesViewNorWidensPastTheLimit) {
    // At 52 degrees and this depth the window sees about 48 across, far more than 10. A fitted
    // view would be narrower than the scene's, so the scene's is kept.
    EXPECT_FLOAT_EQ(CameraFit::FieldOfViewFor(10.0f, 27.9f, 16.0f / 9.0f, 52.0f), 52.0f)
        << "a landscape window sees the hall already";
    // A floor 200 wide would need about 164 degrees, which is cut to the limit.
    EXPECT_FLOAT_EQ(CameraFit::FieldOfViewFor(200.0f, 27.9f, 0.5f, 52.0f),
                    CameraFit::kMaxFieldOfView);
    // With a depth of 0 there is no angle to work out, so the scene's own view is the answer.
    EXPECT_FLOAT_EQ(CameraFit::FieldOfViewFor(28.0f, 0.0f, 0.5f, 52.0f), 52.0f);
}

TEST(CameraFit, theDepthIsWhereTheViewsCentreMeetsTheFloor) {
    // A view pitched 52 degrees down drops sin(52) for each unit along it, so from a height of 22
    // it reaches the floor after 22 / sin(52), about 27.9. That is the depth the tests above use.
    const glm::vec3 forward{0.0f, -std::sin(glm::radians(52.0f)), std::cos(glm::radians(52.0f))};
    const auto depth = CameraFit::DepthToFloor({0, 22, -13}, forward, 0.0f);
    ASSERT_TRUE(depth);
    EXPECT_NEAR(*depth, 22.0f / std::sin(glm::radians(52.0f)), 1e-3f);
    // The result is empty where the line of sight has no floor ahead of it: a level view never
    // comes down to it, and from below the floor a downward view leaves it behind.
    EXPECT_FALSE(CameraFit::DepthToFloor({0, 22, -13}, {0, 0, 1}, 0.0f)) << "looking level";
    EXPECT_FALSE(CameraFit::DepthToFloor({0, -1, 0}, forward, 0.0f)) << "under the floor";
}

TEST(CameraFit, standsBackWhereTheWidestViewFallsShortAndKeepsTheViewOnTheFloorsMiddle) {
    const glm::vec3 forward = glm::quat(glm::radians(glm::vec3{52, 0, 0})) * glm::vec3{0, 0, 1};
    const CameraFit::Span hall{-14.0f, 14.0f, 0.0f};
    // The span is the floor alone; the view must also take in the margin on both sides.
    const float halfWidth = 14.0f + CameraFit::kWallMargin;
    struct Case {
        const char* window;
        float aspect;
        float fieldOfView;
    };
    // The angle is given and not fitted here. The 540 x 960 phone at 70 degrees sees about 22
    // across from the followed position, less than the hall's 28, so it has to stand back.
    for (const Case& c : {Case{"phone 390 x 844", 390.0f / 844.0f, CameraFit::kMaxFieldOfView},
                          Case{"phone 540 x 960", 540.0f / 960.0f, 70.0f},
                          Case{"desktop", 1280.0f / 1024.0f, 52.0f}}) {
        SCOPED_TRACE(c.window);
        // Follows someone at x = -9, well off the floor's middle, so the sideways correction is
        // tested as well.
        const glm::vec3 followed{-9, 22, -13};
        const glm::vec3 framed =
            CameraFit::FramedPosition(followed, forward, c.fieldOfView, c.aspect, hall);
        const float depth = *CameraFit::DepthToFloor(framed, forward, 0.0f);
        const glm::vec3 seen = framed + forward * depth;
        EXPECT_NEAR(seen.x, 0.0f, 1e-4f) << "the view's centre is over the floor's middle";
        EXPECT_GE(WidthSeen(c.fieldOfView, depth, c.aspect), 2 * halfWidth - 1e-3f);
        // Solves followed - forward * step = framed for the step, using y. Both the height
        // difference and forward.y are negative after a step back, so the step comes out positive.
        const float backStep = (followed.y - framed.y) / forward.y;
        EXPECT_GE(backStep, 0.0f);
        // The same step must explain z too. x is left out because it also moves to the floor's
        // middle.
        EXPECT_NEAR(framed.z, followed.z - forward.z * backStep, 1e-4f)
            << "any step is back along the line of sight";
        // What the unmoved camera sees decides which rule applies: too little means stepping back
        // just far enough, enough means no step at all.
        if (WidthSeen(c.fieldOfView, *CameraFit::DepthToFloor(followed, forward, 0.0f), c.aspect) <
            2 * halfWidth) {
            EXPECT_NEAR(WidthSeen(c.fieldOfView, depth, c.aspect), 2 * halfWidth, 1e-3f)
                << "no farther back than the width needs";
        } else {
            EXPECT_FLOAT_EQ(backStep, 0.0f);
        }
    }
    const glm::vec3 level{-9, 22, -13};
    EXPECT_EQ(CameraFit::FramedPosition(level, {0, 0, 1}, 90.0f, 0.5f, hall), level)
        << "a camera looking level has no floor to frame";
}

class CameraFitScene : public testing::SceneFixture {
  protected:
    // The position is the centre of the slab, so a floor at y = -0.25 that is 0.5 thick has its
    // top at 0.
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
    // A closed annex must not count: the span below stays the hall's own, 28 / 2 to either side of
    // 0.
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
    const float upright = 0.8f;  // a tablet held upright
    fit.Apply(scene(), upright);
    const float depth = 22.0f / std::sin(glm::radians(52.0f));
    // The scene's 52 degrees would show about 22 across here, so the camera must have been
    // widened.
    EXPECT_NEAR(WidthSeen(camera.fieldOfView, depth, upright), 28.0f + 2 * CameraFit::kWallMargin,
                1e-2f);

    // The annex reaches from 14 to 26 and joins the hall, giving a span from -14 to 26: 40 wide
    // with its middle at 6.
    annex.gameObject().SetActive(true);
    Step();
    const float phone = 540.0f / 960.0f;
    // Even without the margin, 40 across would take about 104 degrees on this window.
    fit.Apply(scene(), phone);
    EXPECT_FLOAT_EQ(camera.fieldOfView, CameraFit::kMaxFieldOfView) << "40 m do not fit";

    // The camera's own value was overwritten by the two calls before, so the fit must remember the
    // scene's 52. Taking the current angle for the scene's would leave the view wide, as it is
    // never narrowed. Hence the same CameraFit has to be used throughout.
    fit.Apply(scene(), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 52.0f);

    const glm::vec3 followed{-4, 22, -13};
    {
        // The camera stands at its framed position as long as this object lives. The braces end
        // its life, and with it the shift, before the position is checked again below.
        const CameraFit::Framing framing = fit.Frame(scene(), phone);
        const glm::vec3 framed = eye.transform.position();
        const float framedDepth = *CameraFit::DepthToFloor(framed, eye.transform.forward(), 0.0f);
        EXPECT_NEAR(WidthSeen(camera.fieldOfView, framedDepth, phone),
                    40.0f + 2 * CameraFit::kWallMargin, 1e-2f)
            << "stood back while drawn, the whole open floor is seen";
        EXPECT_NEAR((framed + eye.transform.forward() * framedDepth).x, 6.0f, 1e-3f)
            << "over the open floor's middle";
    }
    EXPECT_EQ(eye.transform.position(), followed) << "back where the game's follow has it";
}

// The game puts the "MAX" label and the money texts at its own camera's screen point of the
// courier; the view drawn stands elsewhere, and the label must still be over him there.
TEST_F(CameraFitScene, aControlTheGamePlacedOverTheCourierIsOverHimInTheFramedView) {
    Floor("Hall", {0, -0.25f, 0}, {28, 0.5f, 24});
    GameObject& eye = Object("Main Camera", {-4, 22, -13});
    eye.transform.SetLocalRotation(glm::quat(glm::radians(glm::vec3{52, 0, 0})));
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = 52.0f;
    UiRect& hud = ObjectWith<UiRect>("HUD");
    hud.size = UiRect::kReferenceSize;
    UiRect& label = ObjectWith<UiRect>("Max Label", glm::vec3{0.0f}, &hud.gameObject());
    label.anchor = glm::vec2{0.0f};
    label.placedByCamera = true;
    Step();
    // The courier is put where the followed view's centre meets the floor.
    const float depth =
        *CameraFit::DepthToFloor(eye.transform.position(), eye.transform.forward(), 0.0f);
    const glm::vec3 courier = eye.transform.position() + eye.transform.forward() * depth;
    // Worked out once, before any framing, so the label holds the followed camera's point. What
    // the framed camera sees differs, and the shift below has to make up for it.
    label.offset = glm::vec2(camera.WorldToScreenPoint(courier));  // as the game places it

    CameraFit fit;
    for (const glm::vec2 window :
         {glm::vec2{390, 844}, glm::vec2{540, 960}, glm::vec2{768, 1024}}) {
        HudLayout layout(window);
        // Must outlive the WorldToScreenPoint() call below, which has to measure from the framed
        // position. It ends with each pass, so the next window starts from the followed position
        // again.
        const CameraFit::Framing framing = fit.Frame(scene(), window.x / window.y);
        // Both the shift and the point drawn are in the canvas size of this window, so the label's
        // centre can be compared with them directly.
        layout.SetCameraShift(framing.WatchedPointShift(layout.canvasSize()));
        const glm::vec2 drawn = glm::vec2(camera.WorldToScreenPoint(courier, layout.canvasSize()));
        const glm::vec2 centre = layout.RectOf(label.gameObject()).centre();
        EXPECT_NEAR(centre.x, drawn.x, 1.0f) << window.x << " x " << window.y;
        EXPECT_NEAR(centre.y, drawn.y, 1.0f) << window.x << " x " << window.y;
    }
}

}  // namespace
}  // namespace depot
