// SimulatedFullScreenAds: one full-screen format of the simulated mediation SDK. A load fills
// or fails after a delay, as the simulation decides; a show puts the ad on screen for its
// length (a complete rewarded video reports its reward before it closes), closes early, or
// fails to display.
// Depends on: MediationSdk, AdSimulation.
#pragma once

#include <map>
#include <string>

#include "platform/ads/AdSimulation.h"
#include "platform/ads/MediationSdk.h"

namespace depot {

enum class FullScreenFormat { rewarded, interstitial, appOpen };

class SimulatedFullScreenAds : public MediationFullScreenAds {
  public:
    static constexpr const char* kNetworkName = "Simulated network";
    static constexpr const char* kRewardLabel = "reward";
    static constexpr int kRewardAmount = 1;

    SimulatedFullScreenAds(AdSimulation& simulation, FullScreenFormat format);

    void Load(const std::string& adUnitId) override;
    bool IsReady(const std::string& adUnitId) const override;
    void Show(const std::string& adUnitId) override;

    // "mediation.rewarded", "mediation.interstitial" or "mediation.appOpen".
    const char* serviceName() const;

  private:
    enum class UnitState { idle, loading, ready, showing };

    UnitState StateOf(const std::string& adUnitId) const;
    void ReportDisplayFailure(const std::string& adUnitId, const std::string& error);
    FullScreenShow MakeShow(const std::string& adUnitId, ShowOutcome outcome);

    AdSimulation& simulation_;
    FullScreenFormat format_;
    std::map<std::string, UnitState, std::less<>> units_;
};

}  // namespace depot
