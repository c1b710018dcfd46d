// RewardedVideos: the ads manager's rewarded videos. PlayRV shows the direct network's video if
// it is ready, else the mediation SDK's, else nothing; the grant runs once when the reward
// comes, and only for the last PlayRV. Each show is counted; a mediation reward also counts and
// tells attribution service B. Failed loads retry: the mediation unit with a back-off, the
// direct network after 45 s; a closed or failed direct video asks for the next one 6 s later.
// Depends on: MyAdsManager, AdAttribution (show count, events), AdRole, platform/ads.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/DirectAdNetwork.h"
#include "platform/scene/Routine.h"

namespace depot {

class MyAdsManager;

class RewardedVideos {
  public:
    explicit RewardedVideos(MyAdsManager& manager) : manager_(manager) {}

    void PlayRV(std::function<void()> grant);
    void Initialize();
    // Asks the direct network for its next video 6 s from now.
    void RequestDirectVideoSoon();

  private:
    void LoadRewardedAd();
    void Grant();
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                          const AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Reward& reward,
                                         const AdInfo& adInfo);
    void OnDirectUserEarnedReward(const Reward& reward);
    void CreateAndLoadRewardedAd();
    static Routine RequestDirectReward(MyAdsManager& manager, double delay);
    void OnDirectRewardedLoaded(std::shared_ptr<DirectRewardedAd> ad, std::optional<AdError> error);
    void RegisterReloadHandler(DirectRewardedAd& ad);
    void OnDirectRewardedClosed();
    void OnDirectRewardedFailedToOpen(const AdError& error);

    MyAdsManager& manager_;
};

}  // namespace depot
