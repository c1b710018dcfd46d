/*
 * Computes each feedback curve from elapsed seconds alone, holding no state.
 */
#include "render/FeedbackCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace depot {

namespace {
constexpr float kBack = 1.70158f;  // the overshoot of an ease-out-back
}

float FeedbackCurves::PopScale(double secondsShown) {
    // The negated comparison also catches NaN, which gives the resting scale.
    if (!(secondsShown >= 0.0) || secondsShown >= kPopSeconds) {
        return 1.0f;
    }
    const float u = static_cast<float>(secondsShown / kPopSeconds) - 1.0f;
    // At u = -1 the terms cancel to 0, and at u = 0 the scale is 1.
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}

float FeedbackCurves::PullAwayPitch(double secondsUnderway) {
    if (!(secondsUnderway >= 0.0) || secondsUnderway >= kPullAwaySeconds) {
        return 0.0f;
    }
    const double u = secondsUnderway / kPullAwaySeconds;
    // Rises fast, settles slower.
    return kPullAwayPitch * static_cast<float>(std::sin(std::numbers::pi * std::sqrt(u)));
}

float FeedbackCurves::RingDiameter(double age) {
    const double u = std::clamp(age / kRingSeconds, 0.0, 1.0);
    // Slows as it grows: half the time gives three quarters of kRingReach.
    return kRingReach * static_cast<float>(1.0 - (1.0 - u) * (1.0 - u));
}

float FeedbackCurves::RingOpacity(double age) {
    if (!(age >= 0.0) || age > kRingSeconds) {
        return 0.0f;
    }
    return static_cast<float>(1.0 - age / kRingSeconds);
}

}  // namespace depot
