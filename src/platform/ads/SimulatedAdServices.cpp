/*
 * Joins the simulated SDKs to one shared simulation, so their delays and outcomes come from the
 * same policy and clock, which Advance moves on.
 */
#include "platform/ads/SimulatedAdServices.h"

#include <cstdlib>
#include <typeinfo>

#include "platform/Log.h"

namespace depot {

// The header declares the simulation and both logs before the services that take them, and members
// are built in that order.
SimulatedAdServices::SimulatedAdServices()
    : mediation_(simulation_),
      directNetwork_(simulation_),
      consent_(simulation_),
      attributionA_(simulation_, attributionALog_),
      attributionB_(simulation_, attributionBLog_) {}

SimulatedAdServices& SimulatedAdServices::Of(AdServices& services) {
    // Asked every frame: the class is final, so comparing the type is enough, and far cheaper
    // than a cast that searches the class tree.
    if (typeid(services) != typeid(SimulatedAdServices)) {
        Log::Error(
            "The ad services of this run are not the simulated ones; they cannot be scripted");
        std::abort();
    }
    // Valid because the type check above ended the run for any other class.
    return static_cast<SimulatedAdServices&>(services);
}

void SimulatedAdServices::Configure(const AdSettings& settings,
                                    const std::filesystem::path& saveFolder) {
    settings_ = settings;
    simulation_.SetPolicy(settings.simulation);
    // Configuring again with an empty path takes back the files an earlier call set.
    if (saveFolder.empty()) {
        attributionALog_.SetFile({});
        attributionBLog_.SetFile({});
    } else {
        attributionALog_.SetFile(saveFolder / kAttributionAFile);
        attributionBLog_.SetFile(saveFolder / kAttributionBFile);
    }
}

void SimulatedAdServices::SetPauseHook(std::function<void(bool paused)> hook) {
    simulation_.SetPauseHook(std::move(hook));
}

}  // namespace depot
