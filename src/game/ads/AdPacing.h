// AdPacing: when the ads manager shows a full-screen ad of its own accord. The fuel gauge drains
// over `waitTime`; at 5 % it stops and brings the refill popup, whose button shows the alternate
// interstitial and fills the gauge again; a rewarded grant pushes it back to 40 s drained. An
// interstitial comes from the first ready source: the direct network's, the main unit's, then
// the alternate unit's; failed loads retry with a back-off (the direct network's after 60 s).
// On resume a ready app-open ad shows unless another ad is showing. The double-experience timer
// counts down here too.
// Depends on: MyAdsManager, AdAttribution (show count, events), AdRole, platform/ads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/DirectAdNetwork.h"
#include "platform/scene/Routine.h"

namespace depot {

class MyAdsManager;

class AdPacing {
  public:
    explicit AdPacing(MyAdsManager& manager) : manager_(manager) {}

    // The gauge and the double-experience timer, each frame.
    void Update();
    void RefillFuel();
    void ResetAdTimer();
    void ResetDoubleExpCountDown();

    void ShowInterstitialAds();
    void ShowInterstitialAdAlt();
    void InitializeInterstitials();
    // Asks the direct network for its next interstitial 6 s from now.
    void RequestDirectInterstitialSoon();

    void ShowAdIfReady();
    void ListenToAppOpenAds();

  private:
    void SendFuelPopup();
    void LogMissingOnce(std::string_view field);

    void LoadInterstitial();
    void LoadInterstitialAlt();
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                              const AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void ReloadInterstitialUnit(const std::string& adUnitId);
    static Routine RequestDirectInterstitial(MyAdsManager& manager, double seconds);
    void CreateAndLoadInterstitialAd(const std::string& adUnitId);
    void OnDirectInterstitialLoaded(std::shared_ptr<DirectInterstitialAd> ad,
                                    std::optional<AdError> error);
    void RegisterReloadHandler(DirectInterstitialAd& ad);
    void OnDirectInterstitialClosed();
    void OnDirectInterstitialFailedToOpen(const AdError& error);

    void OnAppOpenDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAppOpenFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                       const AdInfo& adInfo);

    MyAdsManager& manager_;
};

}  // namespace depot
