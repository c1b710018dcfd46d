// FramePacer: keeps frames of a fixed game time in step with the wall clock. A recorded play
// runs each frame as exactly one frame of game time; without vsync (Xvfb, some drivers) the
// window would otherwise run those frames as fast as it can, and the play would hold more game
// time than the player played. The pacer says how long to wait before each frame so that frames
// start one period apart; a frame that starts late is not made up for by hurrying the next ones.
// Depends on: nothing.
#pragma once

#include <optional>

namespace depot {

class FramePacer {
  public:
    explicit FramePacer(double periodSeconds) : period_(periodSeconds) {}

    // Seconds to wait, at wall time `nowSeconds`, before the next frame starts.
    double SecondsToWait(double nowSeconds);

  private:
    double period_;
    std::optional<double> nextStart_;  // unset before the first frame
};

}  // namespace depot
