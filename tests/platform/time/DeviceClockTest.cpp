// Tests of the device clock: a virtual clock advanced by game time, and a real one that ignores it.
#include "platform/time/DeviceClock.h"

#include <limits>

#include <gtest/gtest.h>

namespace depot {
namespace {

// 1/60 has no exact binary form, so adding it frame by frame gathers rounding error. That error is
// what the 23-hour test puts under strain.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr long long kTwentyThreeHours = 23LL * 60 * 60;

// 22:30 on the eve of a leap day, so that adding 23 hours crosses midnight into 29 February.
// value() would throw if the text failed to parse.
LocalDateTime Start() {
    return LocalDateTime::Parse("2024-02-28 22:30:00").value();
}

TEST(DeviceClock, virtualClockAdvancedTwentyThreeHoursInFramesReadsExactlyThatLater) {
    DeviceClock clock = DeviceClock::Virtual(Start());
    // 82,800 seconds at 60 frames each make 4,968,000 calls to Advance.
    const long long frames = kTwentyThreeHours * 60;
    for (long long frame = 0; frame < frames - 1; ++frame) {
        clock.Advance(kFrameSeconds);
    }
    // One frame short of 23 hours the clock still reads the second before.
    EXPECT_EQ(clock.Now().SecondsSince(Start()), kTwentyThreeHours - 1);
    clock.Advance(kFrameSeconds);
    EXPECT_EQ(clock.Now(), Start().AddSeconds(kTwentyThreeHours));
    EXPECT_EQ(clock.Now().ToText(), "2024-02-29 21:30:00");
}

TEST(DeviceClock, virtualClockDropsFractionsOfASecond) {
    DeviceClock clock = DeviceClock::Virtual(Start());
    clock.Advance(0.6);
    EXPECT_EQ(clock.Now(), Start());
    // 0.6 + 0.6 = 1.2, so the second call must complete a whole second. A clock that threw the
    // fraction away on each call would still read Start().
    clock.Advance(0.6);
    EXPECT_EQ(clock.Now(), Start().AddSeconds(1));
}

TEST(DeviceClock, virtualClockNeverRunsBackwards) {
    DeviceClock clock = DeviceClock::Virtual(Start());
    clock.Advance(10);
    // NaN compares false with everything, so a test for negative steps alone would let it through.
    // Each of these steps must leave the ten seconds already gained as they are.
    for (double step :
         {-5.0, 0.0, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        clock.Advance(step);
    }
    EXPECT_EQ(clock.Now(), Start().AddSeconds(10));
}

TEST(DeviceClock, virtualClockTakesHugeStepsWithoutOverflow) {
    DeviceClock clock = DeviceClock::Virtual(Start());
    for (int i = 0; i < 200; ++i) {
        // The sum of two such steps is already infinite as a double, and one is far beyond the
        // range of long long. The steps must still move the clock forward, by at least 200 years
        // over the 200 calls.
        clock.Advance(std::numeric_limits<double>::max());
    }
    EXPECT_GE(clock.Now(), Start().AddSeconds(200LL * 365 * 24 * 60 * 60));
}

TEST(DeviceClock, realClockIgnoresAdvance) {
    DeviceClock clock = DeviceClock::Real();
    const LocalDateTime before = clock.Now();
    clock.Advance(1e6);
    const long long passed = clock.Now().SecondsSince(before);
    EXPECT_GE(passed, 0);
    // The bound leaves room for a slow run, yet is far below the 1,000,000 seconds passed to
    // Advance.
    EXPECT_LT(passed, 60);
}

}  // namespace
}  // namespace depot
