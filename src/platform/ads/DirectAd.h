// DirectAd: a full-screen ad loaded from the direct ad network, shown at most once. The game
// attaches its closed and failed-to-open handlers; Destroy() drops the ad and any event it has
// not yet delivered. The network that made an ad presents it on Show().
// Depends on: AdTypes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace depot {

using RewardHandler = std::function<void(const Reward&)>;

class DirectAd : public std::enable_shared_from_this<DirectAd> {
  public:
    // Puts the ad on screen; the reward handler is empty for an interstitial.
    using Presenter = std::function<void(DirectAd& ad, RewardHandler onUserEarnedReward)>;

    DirectAd(std::string responseInfo, Presenter presenter);
    virtual ~DirectAd() = default;
    DirectAd(const DirectAd&) = delete;
    DirectAd& operator=(const DirectAd&) = delete;

    // Loaded, not yet shown and not destroyed.
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Destroy() { destroyed_ = true; }
    bool isDestroyed() const { return destroyed_; }
    const std::string& GetResponseInfo() const { return responseInfo_; }

    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;

  protected:
    void Present(RewardHandler onUserEarnedReward);

  private:
    std::string responseInfo_;
    Presenter presenter_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class DirectInterstitialAd : public DirectAd {
  public:
    using DirectAd::DirectAd;
    void Show() { Present({}); }
};

class DirectRewardedAd : public DirectAd {
  public:
    using DirectAd::DirectAd;
    // The handler runs when the network reports that the player earned the reward.
    void Show(RewardHandler onUserEarnedReward) { Present(std::move(onUserEarnedReward)); }
};

}  // namespace depot
