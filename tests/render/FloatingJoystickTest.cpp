// Tests of the floating joystick and the keyboard axes: drag to axes, dead centre, clamping.
#include "render/FloatingJoystick.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "render/KeyboardAxes.h"

namespace depot {
namespace {

// Presses, drags and releases an on-screen stick, and sets held directions on a keyboard
// counterpart, then compares the axes each gives. A press fixes the base, drags are measured from
// it in units of kR, and a release sets the axes back to zero. Both inputs keep their axes no
// longer than 1, so a diagonal is no faster than a straight push. Each test builds its own object,
// so no state passes between them.
constexpr float kR = FloatingJoystick::kRadius;

TEST(FloatingJoystick, appearsWhereThePressLandsWithTheAxesCentred) {
    FloatingJoystick joystick;
    EXPECT_FALSE(joystick.active());
    joystick.Press({300, 500});
    EXPECT_TRUE(joystick.active());
    EXPECT_EQ(joystick.base(), glm::vec2(300, 500));
    EXPECT_EQ(joystick.axes(), glm::vec2(0, 0));
    // A drag back to the press point has length zero. Dividing by that length to get a direction
    // would give NaN, which equals nothing and would fail the check below.
    joystick.Drag({300, 500});
    EXPECT_EQ(joystick.axes(), glm::vec2(0, 0));
}

struct DragCase {
    glm::vec2 drag;
    glm::vec2 axes;
};

class FloatingJoystickDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(FloatingJoystickDrag, givesTheAxesOfTheDragWithinTheRadius) {
    FloatingJoystick joystick;
    joystick.Press({500, 500});
    joystick.Drag(glm::vec2(500, 500) + GetParam().drag);
    EXPECT_NEAR(joystick.axes().x, GetParam().axes.x, 1e-5f);
    EXPECT_NEAR(joystick.axes().y, GetParam().axes.y, 1e-5f);
    EXPECT_NEAR(glm::distance(joystick.knob(), glm::vec2(500, 500) + GetParam().drag), 0.0f, 1e-3f);
}

// The drags are 0.5, 1, about 0.63 and about 0.27 radii long, so none is clamped and the axes are
// simply the drag divided by the radius.
INSTANTIATE_TEST_SUITE_P(FloatingJoystick, FloatingJoystickDrag,
                         ::testing::Values(DragCase{{kR * 0.5f, 0},
                                                    {0.5f, 0}},        // right is +horizontal
                                           DragCase{{0, kR}, {0, 1}},  // screen up is +vertical
                                           DragCase{{-kR * 0.2f, -kR * 0.6f}, {-0.2f, -0.6f}},
                                           DragCase{{kR * 0.19f, kR * 0.19f},
                                                    {0.19f, 0.19f}}));  // small drags stay small

TEST(FloatingJoystick, clampsAFarDragToFullDeflectionAndPullsTheBaseAlong) {
    FloatingJoystick joystick;
    joystick.Press({500, 500});
    // This drag is 5 radii long (3, 4, 5), so clamping must keep its direction and give 3/5 and
    // 4/5.
    joystick.Drag({500 + 3 * kR, 500 + 4 * kR});
    EXPECT_NEAR(glm::length(joystick.axes()), 1.0f, 1e-5f);
    EXPECT_NEAR(joystick.axes().x, 0.6f, 1e-5f);
    EXPECT_NEAR(joystick.axes().y, 0.8f, 1e-5f);
    EXPECT_NEAR(glm::distance(joystick.base(), joystick.knob()), kR, 1e-3f);
    // Turning back now answers at once instead of first travelling back to the old base.
    joystick.Drag(joystick.base() - glm::vec2(kR, 0));
    EXPECT_NEAR(joystick.axes().x, -1.0f, 1e-5f);
}

TEST(FloatingJoystick, centresAndHidesOnReleaseAndIgnoresDragsWithoutAPress) {
    FloatingJoystick joystick;
    joystick.Press({100, 100});
    joystick.Drag({100 + kR, 100});
    joystick.Release();
    EXPECT_FALSE(joystick.active());
    EXPECT_EQ(joystick.axes(), glm::vec2(0, 0));
    // The release ended the press, so the same drag that gave full deflection before must now
    // change nothing.
    joystick.Drag({100 + kR, 100});
    EXPECT_EQ(joystick.axes(), glm::vec2(0, 0));
}

TEST(KeyboardAxes, givesEachKeysDirectionAndCancelsOpposites) {
    KeyboardAxes keys;
    keys.Set(KeyboardAxes::Direction::Right, true);
    EXPECT_EQ(keys.axes(), glm::vec2(1, 0));
    keys.Set(KeyboardAxes::Direction::Left, true);
    EXPECT_EQ(keys.axes(), glm::vec2(0, 0));
    keys.Set(KeyboardAxes::Direction::Right, false);
    keys.Set(KeyboardAxes::Direction::Down, true);
    // Left was held all along, so letting go of Right brings it back. With Down the sum is (-1,
    // -1), of length sqrt(2), which is divided out.
    EXPECT_EQ(keys.axes(), glm::vec2(-1, -1) / std::sqrt(2.0f));
    keys.ReleaseAll();
    EXPECT_EQ(keys.axes(), glm::vec2(0, 0));
}

TEST(KeyboardAxes, keepsADiagonalAsLongAsAStraightPush) {
    KeyboardAxes keys;
    keys.Set(KeyboardAxes::Direction::Up, true);
    keys.Set(KeyboardAxes::Direction::Right, true);
    EXPECT_NEAR(glm::length(keys.axes()), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace depot
