// BannerAndMrec: the ads manager's banner and its two MREC units, all at the bottom centre. The
// banner shows once it has loaded and whenever the MRECs are hidden; an MREC that loads is
// hidden at once, and showing one (the main or the alternate unit, if it has loaded) hides the
// banner. The log never names an MREC unit (a build secret), only which of the two failed.
// Depends on: MyAdsManager, AdRole, platform/ads (MediationAdViews).
#pragma once

#include <string>

#include "platform/ads/AdTypes.h"

namespace depot {

class MyAdsManager;

class BannerAndMrec {
  public:
    explicit BannerAndMrec(MyAdsManager& manager) : manager_(manager) {}

    void InitializeBanner();
    void InitializeMrecs();
    void ShowMRecAds(bool showWithMainAdUnit);
    void HideMRecAds();
    void ShowBanner();
    void HideBanner();

  private:
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);

    MyAdsManager& manager_;
};

}  // namespace depot
