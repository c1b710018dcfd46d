// MediationSdk: the ad mediation SDK as the game uses it. Initialisation with an SDK key and an
// initialised event; the rewarded, interstitial and app-open formats (load, ready test, show and
// their events with the ad unit id and ad information); banners and MRECs (create at a position,
// background colour, show, hide, their load events). Every event arrives on the game thread,
// between frames.
// Depends on: AdEvent, AdTypes, GLM.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace depot {

// One full-screen format of the mediation SDK, for any number of ad units.
class MediationFullScreenAds {
  public:
    virtual ~MediationFullScreenAds() = default;

    // A load of a unit that is loading, loaded or on screen is ignored.
    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsReady(const std::string& adUnitId) const = 0;
    // A unit that is not ready reports a display failure.
    virtual void Show(const std::string& adUnitId) = 0;

    Event<const std::string&, const AdInfo&> onAdLoaded;
    Event<const std::string&, const AdError&> onAdLoadFailed;
    Event<const std::string&, const AdInfo&> onAdHidden;
    Event<const std::string&, const AdError&, const AdInfo&> onAdDisplayFailed;
    // Rewarded format only: the video has granted its reward (while it is still on screen).
    Event<const std::string&, const Reward&, const AdInfo&> onAdReceivedReward;
};

// Banners or MRECs: ad views that load by themselves once created.
class MediationAdViews {
  public:
    virtual ~MediationAdViews() = default;

    virtual void Create(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBackgroundColor(const std::string& adUnitId, glm::vec4 color) = 0;
    // A view that has not loaded yet appears once it loads.
    virtual void Show(const std::string& adUnitId) = 0;
    virtual void Hide(const std::string& adUnitId) = 0;

    Event<const std::string&, const AdInfo&> onAdLoaded;
    Event<const std::string&, const AdError&> onAdLoadFailed;
};

class MediationSdk {
  public:
    virtual ~MediationSdk() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Reports onSdkInitialized when done; ad units are not listed.
    virtual void InitializeSdk() = 0;

    virtual MediationFullScreenAds& rewarded() = 0;
    virtual MediationFullScreenAds& interstitial() = 0;
    virtual MediationFullScreenAds& appOpen() = 0;
    virtual MediationAdViews& banners() = 0;
    virtual MediationAdViews& mrecs() = 0;

    Event<> onSdkInitialized;
};

}  // namespace depot
