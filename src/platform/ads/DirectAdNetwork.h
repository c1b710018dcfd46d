// DirectAdNetwork: the direct ad-network SDK as the game uses it: initialise with a completion,
// and load interstitial and rewarded ads with a request. Completions arrive on the game thread,
// between frames; a failed load completes with no ad and an error.
// Depends on: DirectAd, AdTypes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/DirectAd.h"

namespace depot {

// An ad request; the game asks with no options.
struct DirectAdRequest {};

class DirectAdNetwork {
  public:
    template <class Ad>
    using LoadCompletion =
        std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

    virtual ~DirectAdNetwork() = default;

    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId, const DirectAdRequest& request,
                                  LoadCompletion<DirectInterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const DirectAdRequest& request,
                              LoadCompletion<DirectRewardedAd> onLoaded) = 0;
};

}  // namespace depot
