/*
 * Sums frame times until kPeriod has passed, then formats one line and starts again from zero.
 */
#include "render/FrameStats.h"

#include <algorithm>

#include <fmt/format.h>

namespace depot {

std::optional<std::string> FrameStats::Add(double frameSeconds, int drawCalls) {
    elapsed_ += frameSeconds;
    worst_ = std::max(worst_, frameSeconds);
    ++frames_;
    if (elapsed_ < kPeriod) {
        return std::nullopt;
    }
    // The frame count is at least 1 here, so the mean never divides by zero.
    std::string line =
        fmt::format("fps {} frame {:.2f} ms (worst {:.2f} ms) draw calls {}", frames_,
                    1000.0 * elapsed_ / frames_, 1000.0 * worst_, drawCalls);
    elapsed_ = 0;
    worst_ = 0;
    frames_ = 0;
    return line;
}

}  // namespace depot
