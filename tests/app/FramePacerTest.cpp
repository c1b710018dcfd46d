// The pacing of recorded frames: frames start one period apart on the wall clock however fast
// each one is drawn, and a late frame is not made up for by hurrying the next ones.
#include "app/FramePacer.h"

#include <gtest/gtest.h>

namespace depot {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

TEST(FramePacer, framesDrawnFasterThanTheClockWaitForTheirStart) {
    FramePacer pacer(kPeriod);
    EXPECT_DOUBLE_EQ(pacer.SecondsToWait(10.0), 0.0) << "the first frame starts at once";
    double now = 10.0;
    for (int frame = 1; frame <= 60; ++frame) {
        now += 0.002;  // a frame drawn in 2 ms
        const double wait = pacer.SecondsToWait(now);
        EXPECT_NEAR(wait, kPeriod - 0.002, 1e-9) << "frame " << frame;
        now += wait;
    }
    EXPECT_NEAR(now, 11.0, 1e-9) << "60 frames of game take one second of wall time";
}

TEST(FramePacer, aLateFrameStartsAtOnceAndTheNextOnesKeepTheirPeriod) {
    FramePacer pacer(kPeriod);
    pacer.SecondsToWait(0.0);
    EXPECT_DOUBLE_EQ(pacer.SecondsToWait(0.5), 0.0) << "drawn far too slowly";
    EXPECT_NEAR(pacer.SecondsToWait(0.501), kPeriod - 0.001, 1e-9)
        << "the late time is not caught up with";
}

}  // namespace
}  // namespace depot
