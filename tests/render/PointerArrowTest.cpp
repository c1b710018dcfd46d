// The tutorial arrow bobs smoothly above its target, never touching it and never jumping.
#include "render/PointerArrow.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace depot {
namespace {

// Samples the tip's height over two seconds at 60 frames a second, collecting the extremes and the
// largest step between frames, then compares them with the arrow's constants.
TEST(PointerArrow, bobsBetweenItsLowestAndHighestPointsAndBackEachPeriod) {
    constexpr double kFrame = 1.0 / 60.0;
    float lowest = 1e9f;
    float highest = -1e9f;
    float biggestJump = 0.0f;
    float previous = PointerArrow::TipHeight(0.0);
    for (int frame = 1; frame <= 120; ++frame) {
        const float height = PointerArrow::TipHeight(frame * kFrame);
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
        biggestJump = std::max(biggestJump, std::abs(height - previous));
        previous = height;
    }
    // Frames may fall beside the exact turning points, hence the wide tolerance.
    EXPECT_NEAR(lowest, PointerArrow::kLift, 0.5f);
    EXPECT_NEAR(highest, PointerArrow::kLift + PointerArrow::kBob, 0.5f);
    EXPECT_GT(lowest, 0.0f) << "the tip stays above the target";
    // A bob that snapped back to its start would move by nearly all of kBob in one frame.
    EXPECT_LT(biggestJump, PointerArrow::kBob / 8.0f) << "it moves smoothly from frame to frame";
    EXPECT_NEAR(PointerArrow::TipHeight(0.3), PointerArrow::TipHeight(0.3 + PointerArrow::kPeriod),
                1e-3f);
}

}  // namespace
}  // namespace depot
