// Belt slats run toward the stock table and wrap round within the belt; a wheel's hub turns with
// the distance its car has come, backwards when it backs up.
#include "render/MachineMotion.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace depot {
namespace {

// Checks motion that is computed from inputs alone: slat positions from belt length and time, and
// a wheel's angle from its position, heading and diameter. Nothing is stored between calls, so any
// moment can be asked for in any order.
TEST(MachineMotion, beltSlatsRunAlongTheBeltAndStayOnIt) {
    constexpr float kLength = 2.4f;
    const auto start = MachineMotion::SlatPositions(kLength, 0.0);
    const auto later = MachineMotion::SlatPositions(kLength, 0.1);
    ASSERT_EQ(start.size(), static_cast<std::size_t>(MachineMotion::kSlats));
    for (std::size_t i = 0; i < start.size(); ++i) {
        // The step is only a tenth of a second because a slat that wrapped in between would show a
        // large jump back.
        EXPECT_NEAR(later[i] - start[i], MachineMotion::kBeltSpeed * 0.1f, 1e-4f)
            << "toward +x, at the belt's speed";
    }
    for (int frame = 0; frame < 600; ++frame) {
        for (const float x : MachineMotion::SlatPositions(kLength, frame / 60.0)) {
            EXPECT_GE(x, -0.5f * kLength);
            EXPECT_LE(x, 0.5f * kLength);
        }
    }
    EXPECT_TRUE(MachineMotion::SlatPositions(0.0f, 1.0).empty());
    const auto slats = MachineMotion::BeltSlats(glm::mat4(1.0f), {2.4f, 0.15f, 0.9f}, 0.0);
    ASSERT_EQ(slats.size(), start.size());
    // The belt is 0.15 high and centred on the origin, so its top is at 0.075. Column 3 of the
    // matrix holds the slat's position.
    EXPECT_GT(slats[0].model[3].y, 0.075f) << "on top of the belt";
}

TEST(MachineMotion, wheelsTurnWithTheDistanceTheCarHasCome) {
    const glm::vec3 forward{1.0f, 0.0f, 0.0f};
    const float here = MachineMotion::WheelTurn({2.0f, 0.4f, 5.0f}, forward, 0.8f);
    // Only movement along the heading counts. The step of 0.4 in x turns the wheel, while z going
    // from 5 to 9 adds nothing.
    const float ahead = MachineMotion::WheelTurn({2.4f, 0.4f, 9.0f}, forward, 0.8f);
    EXPECT_NEAR(ahead - here, 0.4f / 0.4f, 1e-5f) << "one radius on is one radian";
    EXPECT_LT(MachineMotion::WheelTurn({1.0f, 0.4f, 5.0f}, forward, 0.8f), here) << "backing up";
    // A diameter of zero gives no turn, where dividing by the radius would not give a usable
    // angle.
    EXPECT_EQ(MachineMotion::WheelTurn({3.0f, 0, 0}, forward, 0.0f), 0.0f);
    EXPECT_TRUE(MachineMotion::IsWheel("Wheel Front Left"));
    EXPECT_FALSE(MachineMotion::IsWheel("Body"));
}

}  // namespace
}  // namespace depot
