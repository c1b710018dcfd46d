// AdServices: the ad, consent and attribution services of a run, in one holder that the Engine
// owns across scenes. The game reaches the services through their interfaces; tests and the
// windowed overlay reach the simulations behind them (scripts, what is on screen).
// The app calls Configure once at start-up; the Engine calls Advance between frames and routes
// the pause that a full-screen ad asks for to the app's pause.
// Depends on: the service interfaces and simulations of platform/ads and platform/attribution.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/ads/AdSettings.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/SimulatedConsentSdk.h"
#include "platform/ads/SimulatedDirectAdNetwork.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/attribution/AttributionEventLog.h"
#include "platform/attribution/SimulatedAttributionServiceA.h"
#include "platform/attribution/SimulatedAttributionServiceB.h"

namespace depot {

class AdServices {
  public:
    // The event files in the save folder.
    static constexpr const char* kAttributionAFile = "attribution-a.jsonl";
    static constexpr const char* kAttributionBFile = "attribution-b.jsonl";

    AdServices();
    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;

    // Takes the build settings and their simulation policy; attribution events go to files in
    // `saveFolder` (an empty path keeps them in memory).
    void Configure(const AdSettings& settings, const std::filesystem::path& saveFolder);
    const AdSettings& settings() const { return settings_; }

    MediationSdk& mediation() { return mediation_; }
    DirectAdNetwork& directNetwork() { return directNetwork_; }
    ConsentSdk& consent() { return consent_; }
    AttributionServiceA& attributionA() { return attributionA_; }
    AttributionServiceB& attributionB() { return attributionB_; }

    AdSimulation& simulation() { return simulation_; }
    const AdSimulation& simulation() const { return simulation_; }
    SimulatedMediationSdk& simulatedMediation() { return mediation_; }
    SimulatedConsentSdk& simulatedConsent() { return consent_; }
    SimulatedAttributionServiceA& simulatedAttributionA() { return attributionA_; }
    SimulatedAttributionServiceB& simulatedAttributionB() { return attributionB_; }
    const AttributionEventLog& attributionAEvents() const { return attributionALog_; }
    const AttributionEventLog& attributionBEvents() const { return attributionBLog_; }

    void SetPauseHook(std::function<void(bool paused)> hook);
    // Between frames: game time moves on by `deltaSeconds` and due callbacks are delivered.
    void Advance(double deltaSeconds) { simulation_.Advance(deltaSeconds); }

  private:
    AdSettings settings_;
    AdSimulation simulation_;
    SimulatedMediationSdk mediation_;
    SimulatedDirectAdNetwork directNetwork_;
    SimulatedConsentSdk consent_;
    AttributionEventLog attributionALog_;
    AttributionEventLog attributionBLog_;
    SimulatedAttributionServiceA attributionA_;
    SimulatedAttributionServiceB attributionB_;
};

}  // namespace depot
