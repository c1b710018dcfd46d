// AdServices: the ad, consent and attribution services of a run, as the game calls them. The
// Engine holds one across scenes; the program plugs in an implementation (the simulations of
// SimulatedAdServices on this machine), so the engine and the game never see which one it is.
// The Engine calls Advance between frames and routes the pause that a full-screen ad asks for to
// the app's pause.
// Depends on: the service interfaces of platform/ads and platform/attribution, AdSettings.
#pragma once

#include <functional>

#include "platform/ads/AdSettings.h"
#include "platform/ads/ConsentSdk.h"
#include "platform/ads/DirectAdNetwork.h"
#include "platform/ads/MediationSdk.h"
#include "platform/attribution/AttributionServiceA.h"
#include "platform/attribution/AttributionServiceB.h"

namespace depot {

class AdServices {
  public:
    AdServices() = default;
    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;
    virtual ~AdServices() = default;

    // The build settings: ad unit ids, keys, milestone names.
    virtual const AdSettings& settings() const = 0;

    virtual MediationSdk& mediation() = 0;
    virtual DirectAdNetwork& directNetwork() = 0;
    virtual ConsentSdk& consent() = 0;
    virtual AttributionServiceA& attributionA() = 0;
    virtual AttributionServiceB& attributionB() = 0;

    // Called with true when a full-screen show begins and with false when it ends.
    virtual void SetPauseHook(std::function<void(bool paused)> hook) = 0;
    // Between frames: game time moves on by `deltaSeconds` and due callbacks are delivered.
    virtual void Advance(double deltaSeconds) = 0;
};

}  // namespace depot
