// SimulatedDirectAdNetwork: the direct ad network of this machine, which has no real one.
// Initialisation completes after the policy's delay; loads fill or fail as the simulation
// decides; a shown ad stays on screen for its length and ends with its closed event, or fails
// to open. A complete rewarded video reports the reward before it closes.
// Depends on: DirectAdNetwork, AdSimulation.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdSimulation.h"
#include "platform/ads/DirectAdNetwork.h"

namespace depot {

class SimulatedDirectAdNetwork : public DirectAdNetwork {
  public:
    static constexpr const char* kRewardLabel = "reward";
    static constexpr int kRewardAmount = 1;

    explicit SimulatedDirectAdNetwork(AdSimulation& simulation);

    void Initialize(std::function<void()> onComplete) override;
    void LoadInterstitial(const std::string& adUnitId, const DirectAdRequest& request,
                          LoadCompletion<DirectInterstitialAd> onLoaded) override;
    void LoadRewarded(const std::string& adUnitId, const DirectAdRequest& request,
                      LoadCompletion<DirectRewardedAd> onLoaded) override;

  private:
    template <class Ad>
    void Load(const std::string& adUnitId, const char* kind, LoadCompletion<Ad> onLoaded);
    void Present(DirectAd& ad, const std::string& adUnitId, RewardHandler onUserEarnedReward);

    AdSimulation& simulation_;
    int loadsFilled_ = 0;  // numbers the response texts
};

}  // namespace depot
