// The shared step helpers: the interval timer's kept remainder and the straight step's landing.
#include <gtest/gtest.h>

#include "game/production/IntervalTimer.h"
#include "game/production/StepToward.h"

namespace depot {
namespace {

TEST(IntervalTimer, firesOnceTheIntervalIsReachedAndKeepsTheRemainder) {
    float elapsed = 0.0f;
    int fired = 0;
    for (int step = 0; step < 16; ++step) {  // 0.32 s of 0.02 s steps
        fired += TickInterval(elapsed, 0.15f, 0.02f) ? 1 : 0;
    }
    EXPECT_EQ(fired, 2);
    // Float rounding decides whether the second firing falls on step 15 or 16. Both leave about
    // 0.02, hence a bound just above one step.
    EXPECT_NEAR(elapsed, 0.0f, 0.021f);
    elapsed = 0.14f;
    EXPECT_TRUE(TickInterval(elapsed, 0.15f, 0.02f));
    EXPECT_NEAR(elapsed, 0.01f, 1e-6f);
}

TEST(IntervalTimer, intervalThatIsNotPositiveFiresEveryStepWithoutANaN) {
    float elapsed = 0.0f;
    EXPECT_TRUE(TickInterval(elapsed, 0.0f, 0.02f));
    EXPECT_TRUE(TickInterval(elapsed, -1.0f, 0.02f));
    // Elapsed goes back to zero rather than piling up.
    EXPECT_EQ(elapsed, 0.0f);
}

TEST(StepToward, landsExactlyWhenCloseAndOtherwiseCoversTheDistance) {
    EXPECT_EQ(StepToward({0, 0, 0}, {0.3f, 0.4f, 0}, 0.5f), glm::vec3(0.3f, 0.4f, 0));
    const glm::vec3 partway = StepToward({0, 0, 0}, {3, 4, 0}, 1.0f);
    EXPECT_NEAR(partway.x, 0.6f, 1e-6f);
    EXPECT_NEAR(partway.y, 0.8f, 1e-6f);
    // With no distance to cover there is no direction to normalise, so the target comes back
    // whatever the step length.
    EXPECT_EQ(StepToward({1, 2, 3}, {1, 2, 3}, -1.0f), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace depot
