// Tests of the --stats line: one line per second of frames.
#include "render/FrameStats.h"

#include <gtest/gtest.h>

namespace depot {
namespace {

TEST(FrameStats, reportsOnceASecondWithTheFrameTimesAndDrawCalls) {
    FrameStats stats;
    for (int frame = 0; frame < 59; ++frame) {
        EXPECT_FALSE(stats.Add(1.0 / 60.0, 12).has_value());
    }
    const auto line = stats.Add(1.0 / 30.0, 14);
    ASSERT_TRUE(line.has_value());
    EXPECT_NE(line->find("fps 60"), std::string::npos) << *line;
    EXPECT_NE(line->find("worst 33.33 ms"), std::string::npos) << *line;
    EXPECT_NE(line->find("draw calls 14"), std::string::npos) << *line;
    EXPECT_FALSE(stats.Add(1.0 / 60.0, 12).has_value()) << "a new second has begun";
}

}  // namespace
}  // namespace depot
