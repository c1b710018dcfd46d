// FrameStats: the --stats line, once a second of real time: frames, mean and worst frame time
// and the draw calls of the last frame.
// Depends on: nothing but the standard library.
#pragma once

#include <optional>
#include <string>

namespace depot {

class FrameStats {
  public:
    static constexpr double kPeriod = 1.0;  // seconds between two lines

    // Adds one frame; gives the line when a period is complete.
    std::optional<std::string> Add(double frameSeconds, int drawCalls);

  private:
    double elapsed_ = 0;
    double worst_ = 0;
    int frames_ = 0;
};

}  // namespace depot
