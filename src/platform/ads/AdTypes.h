// AdTypes: the small values the ad and consent services pass to their callbacks: the ad
// information of a loaded or shown ad, an error, a reward, and where a banner or MREC sits.
// Depends on the standard library only.
#pragma once

#include <string>

namespace depot {

// What an SDK tells about an ad it loaded or showed.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
};

// A failed load, show, initialisation or consent step, with the SDK's text.
struct AdError {
    int code = 0;
    std::string message;
};

// What a rewarded video grants; the game does not use the label or the amount.
struct Reward {
    std::string label;
    int amount = 0;

    // The SDK's text of the reward, for the log.
    std::string ToText() const { return std::to_string(amount) + " " + label; }
};

// Where a banner or MREC is placed on the screen.
enum class AdViewPosition { bottomCenter };

}  // namespace depot
