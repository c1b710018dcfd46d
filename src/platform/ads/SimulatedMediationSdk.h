// SimulatedMediationSdk: the ad mediation SDK of this machine, which has no real one. It
// initialises after the policy's delay and holds the simulated formats.
// Depends on: MediationSdk, AdSimulation, SimulatedFullScreenAds, SimulatedAdViews.
#pragma once

#include <string>

#include "platform/ads/AdSimulation.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/SimulatedAdViews.h"
#include "platform/ads/SimulatedFullScreenAds.h"

namespace depot {

class SimulatedMediationSdk : public MediationSdk {
  public:
    explicit SimulatedMediationSdk(AdSimulation& simulation);

    void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
    void InitializeSdk() override;

    SimulatedFullScreenAds& rewarded() override { return rewarded_; }
    SimulatedFullScreenAds& interstitial() override { return interstitial_; }
    SimulatedFullScreenAds& appOpen() override { return appOpen_; }
    SimulatedAdViews& banners() override { return banners_; }
    SimulatedAdViews& mrecs() override { return mrecs_; }

    bool hasSdkKey() const { return !sdkKey_.empty(); }

  private:
    AdSimulation& simulation_;
    std::string sdkKey_;  // secret: never logged
    SimulatedFullScreenAds rewarded_;
    SimulatedFullScreenAds interstitial_;
    SimulatedFullScreenAds appOpen_;
    SimulatedAdViews banners_;
    SimulatedAdViews mrecs_;
};

}  // namespace depot
