/*
 * Passes an ad to its presenter at most once.
 */
#include "platform/ads/DirectAd.h"

namespace depot {

DirectAd::DirectAd(std::string responseInfo, Presenter presenter)
    : responseInfo_(std::move(responseInfo)), presenter_(std::move(presenter)) {}

void DirectAd::Present(RewardHandler onUserEarnedReward) {
    if (!CanShowAd()) {
        return;
    }
    // Set first, so a Show() made while presenting returns at once; a failed opening spends the ad
    // too.
    shown_ = true;
    presenter_(*this, std::move(onUserEarnedReward));
}

}  // namespace depot
