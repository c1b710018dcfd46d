// FramePacer: the wait before each frame.
#include "app/FramePacer.h"

#include <algorithm>

namespace depot {

double FramePacer::SecondsToWait(double nowSeconds) {
    const double start = std::max(nextStart_.value_or(nowSeconds), nowSeconds);
    nextStart_ = start + period_;
    return start - nowSeconds;
}

}  // namespace depot
