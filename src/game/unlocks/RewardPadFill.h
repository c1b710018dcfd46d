// RewardPadFill: the fill of a rewarded-video pad. While the courier stands on the pad with his
// finger off the screen the fill runs up over `waitTime` seconds; when it is full it starts
// again from the remainder and the pad asks for a video. Shared by the machine and port pads.
// Depends on: platform/ui Image.
#pragma once

#include <cmath>

#include "platform/ui/Image.h"

namespace depot {

// Adds one frame to `elapsed` and shows the fill; true when the fill is complete. A `waitTime`
// that is not positive completes at once and keeps nothing.
inline bool AdvancePadFill(float& elapsed, float waitTime, float frameSeconds, Image* progressBar) {
    elapsed += frameSeconds;
    if (progressBar) {
        progressBar->fillAmount = waitTime > 0.0f ? elapsed / waitTime : 1.0f;
    }
    if (elapsed < waitTime) {
        return false;
    }
    elapsed = waitTime > 0.0f ? std::fmod(elapsed, waitTime) : 0.0f;
    return true;
}

inline void ShowEmptyFill(Image* progressBar) {
    if (progressBar) {
        progressBar->fillAmount = 0.0f;
    }
}

// Stepping off the pad: the next stay starts from an empty fill.
inline void ResetPadFill(float& elapsed, Image* progressBar) {
    elapsed = 0.0f;
    ShowEmptyFill(progressBar);
}

}  // namespace depot
