// QuickAds: the simulated ad services set up for the game's rewarded-video and popup tests:
// known unit ids, quick loads, a rewarded video that reports its reward 1 s after it starts,
// and no direct network (consent withheld), so every video comes from the mediation unit.
// Add a MyAdsManager to the scene after ConfigureQuickAds; it loads its units within a second.
// Depends on: platform/ads, MyAdsManager.
#pragma once

#include <algorithm>
#include <string_view>

#include "game/ads/MyAdsManager.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"

namespace depot::testing {

inline constexpr std::string_view kRewardedUnit = "test-rewarded";
inline constexpr std::string_view kInterstitialUnit = "test-interstitial";
inline constexpr std::string_view kMRecAltUnit = "test-mrec-alt";
inline constexpr std::string_view kAppOpenUnit = "test-app-open";
inline constexpr double kVideoSeconds = 1.0;
inline constexpr double kCloseAfterRewardSeconds = 0.5;
// A watched video from its show to its close; game time stands still all the while.
inline constexpr double kWholeVideoSeconds = kVideoSeconds + kCloseAfterRewardSeconds;
// Long enough for MyAdsManager to initialise the mediation SDK and load every unit.
inline constexpr double kAdsReadySeconds = 1.0;

inline void ConfigureQuickAds(Engine& engine) {
    AdSettings settings;
    settings.units.rewarded = kRewardedUnit;
    settings.units.interstitial = kInterstitialUnit;
    settings.units.interstitialAlt = "test-interstitial-alt";
    settings.units.banner = "test-banner";
    settings.units.appOpen = kAppOpenUnit;
    settings.units.mrec = "test-mrec";
    settings.units.mrecAlt = kMRecAltUnit;
    settings.simulation.initDelaySeconds = 0.1;
    settings.simulation.loadDelaySeconds = 0.1;
    settings.simulation.consentDelaySeconds = 0.1;
    settings.simulation.canRequestAds = false;
    settings.simulation.videoSeconds = kVideoSeconds;
    settings.simulation.closeAfterRewardSeconds = kCloseAfterRewardSeconds;
    SimulatedAdServices::Of(engine.ads()).Configure(settings, {});
}

// How many times the game asked the services to show the ad unit.
inline long ShowsOf(Engine& engine, std::string_view adUnitId) {
    const auto& requests = SimulatedAdServices::Of(engine.ads()).simulation().requests();
    return std::count_if(requests.begin(), requests.end(), [&](const AdRequest& request) {
        return request.action == "show" && request.adUnitId == adUnitId;
    });
}

}  // namespace depot::testing
