/*
 * Sets up the simulated ad formats on one shared AdSimulation, which also records the initialize
 * call and delays its callback.
 */
#include "platform/ads/SimulatedMediationSdk.h"

namespace depot {

SimulatedMediationSdk::SimulatedMediationSdk(AdSimulation& simulation)
    : simulation_(simulation),
      rewarded_(simulation, FullScreenFormat::rewarded),
      interstitial_(simulation, FullScreenFormat::interstitial),
      appOpen_(simulation, FullScreenFormat::appOpen),
      banners_(simulation, "mediation.banner"),
      mrecs_(simulation, "mediation.mrec") {}

void SimulatedMediationSdk::InitializeSdk() {
    simulation_.Record("mediation", "initialize");
    // The task holds a bare this, so the object must still exist when the delay ends.
    simulation_.Post(simulation_.policy().initDelaySeconds, [this] { onSdkInitialized.Fire(); });
}

}  // namespace depot
