// SimulatedAdServices: the simulated ad, consent and attribution services that the program plugs
// into the Engine on this machine, which has none of the real SDKs. The game reaches them through
// the AdServices interfaces; tests, scripts, the autopilot and the windowed overlay reach the
// simulations behind them (scripted outcomes, what is on screen).
// The program calls Configure once at start-up, before it hands the services to the Engine.
// Depends on: AdServices, the simulations of platform/ads and platform/attribution, Log.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/ads/AdServices.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/SimulatedConsentSdk.h"
#include "platform/ads/SimulatedDirectAdNetwork.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/attribution/AttributionEventLog.h"
#include "platform/attribution/SimulatedAttributionServiceA.h"
#include "platform/attribution/SimulatedAttributionServiceB.h"

namespace depot {

class SimulatedAdServices final : public AdServices {
  public:
    // The event files in the save folder.
    static constexpr const char* kAttributionAFile = "attribution-a.jsonl";
    static constexpr const char* kAttributionBFile = "attribution-b.jsonl";

    SimulatedAdServices();

    // The simulations behind services that the program or a test plugged in; a run whose
    // services are not the simulated ones has nothing to script, and ends with an error.
    static SimulatedAdServices& Of(AdServices& services);

    // Takes the build settings and their simulation policy; attribution events go to files in
    // `saveFolder` (an empty path keeps them in memory).
    void Configure(const AdSettings& settings, const std::filesystem::path& saveFolder);
    const AdSettings& settings() const override { return settings_; }

    MediationSdk& mediation() override { return mediation_; }
    DirectAdNetwork& directNetwork() override { return directNetwork_; }
    ConsentSdk& consent() override { return consent_; }
    AttributionServiceA& attributionA() override { return attributionA_; }
    AttributionServiceB& attributionB() override { return attributionB_; }

    AdSimulation& simulation() { return simulation_; }
    const AdSimulation& simulation() const { return simulation_; }
    SimulatedMediationSdk& simulatedMediation() { return mediation_; }
    SimulatedConsentSdk& simulatedConsent() { return consent_; }
    SimulatedAttributionServiceA& simulatedAttributionA() { return attributionA_; }
    SimulatedAttributionServiceB& simulatedAttributionB() { return attributionB_; }
    const AttributionEventLog& attributionAEvents() const { return attributionALog_; }
    const AttributionEventLog& attributionBEvents() const { return attributionBLog_; }

    void SetPauseHook(std::function<void(bool paused)> hook) override;
    void Advance(double deltaSeconds) override { simulation_.Advance(deltaSeconds); }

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
