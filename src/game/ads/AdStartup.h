// AdStartup: how the ads manager comes up. It takes the unit ids and keys from the build
// settings, starts attribution service B, reads the stored ad-show count and install time (a
// first launch stores it and connects service A at once), asks for consent, and starts the
// mediation SDK, whose start brings up the rewarded videos, the interstitials, the banner and
// MREC and a first app-open ad. The direct ad network starts once consent allows it, and asks
// for its first interstitial and video 6 s later.
// Depends on: MyAdsManager and its other collaborators, platform/ads, platform/store (SaveKeys).
#pragma once

namespace depot {

class MyAdsManager;

class AdStartup {
  public:
    explicit AdStartup(MyAdsManager& manager) : manager_(manager) {}

    void Awake();
    void Start();
    void InitDirectAdSdk();

  private:
    void TakeSettings();
    void LoadInstallTime();
    void StoreInstallTimeNow();
    void OnMediationInitialized();
    void InitDirectAdSdkCompleted();

    MyAdsManager& manager_;
};

}  // namespace depot
