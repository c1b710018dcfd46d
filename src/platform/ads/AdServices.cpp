/*
 * Builds the ad, consent and attribution services around one shared simulation_, so a policy or
 * pause hook set there serves them together.
 */
#include "platform/ads/AdServices.h"

namespace depot {

AdServices::AdServices()
    : mediation_(simulation_),
      directNetwork_(simulation_),
      consent_(simulation_),
      attributionA_(simulation_, attributionALog_),
      attributionB_(simulation_, attributionBLog_) {}

void AdServices::Configure(const AdSettings& settings, const std::filesystem::path& saveFolder) {
    settings_ = settings;
    simulation_.SetPolicy(settings.simulation);
    // Joining an empty folder to a file name would give a relative path in the working directory,
    // so both logs get an empty path.
    if (saveFolder.empty()) {
        attributionALog_.SetFile({});
        attributionBLog_.SetFile({});
    } else {
        attributionALog_.SetFile(saveFolder / kAttributionAFile);
        attributionBLog_.SetFile(saveFolder / kAttributionBFile);
    }
}

void AdServices::SetPauseHook(std::function<void(bool paused)> hook) {
    simulation_.SetPauseHook(std::move(hook));
}

}  // namespace depot
