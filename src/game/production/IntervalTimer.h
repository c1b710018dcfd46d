// IntervalTimer: the accumulator behind "every 0.15 seconds" work that runs in physics steps.
// Each step adds its duration; when the sum reaches the interval it keeps the remainder and the
// work is done once. Depends on the standard library.
#pragma once

#include <cmath>

namespace depot {

// Adds one step to `elapsed`; true when the interval is reached (then `elapsed` keeps the rest).
// An interval that is not positive fires every step and keeps nothing.
inline bool TickInterval(float& elapsed, float interval, float stepSeconds) {
    elapsed += stepSeconds;
    if (elapsed < interval) {
        return false;
    }
    elapsed = interval > 0.0f ? std::fmod(elapsed, interval) : 0.0f;
    return true;
}

}  // namespace depot
