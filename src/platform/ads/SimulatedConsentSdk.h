// SimulatedConsentSdk: the consent SDK of this machine, which has no real one. Each step
// completes after the policy's consent delay, with the policy's error text if it names one;
// whether ads may be requested is the policy's answer.
// Depends on: ConsentSdk, AdSimulation.
#pragma once

#include <optional>

#include "platform/ads/AdSimulation.h"
#include "platform/ads/ConsentSdk.h"

namespace depot {

class SimulatedConsentSdk : public ConsentSdk {
  public:
    explicit SimulatedConsentSdk(AdSimulation& simulation) : simulation_(simulation) {}

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  Completion onUpdated) override;
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override;
    void ShowPrivacyOptionsForm(Completion onDismissed) override;
    bool CanRequestAds() const override { return simulation_.policy().canRequestAds; }

    // The parameters of the latest update, empty before the first.
    const std::optional<ConsentRequestParameters>& lastParameters() const {
        return lastParameters_;
    }

  private:
    void Complete(const std::optional<std::string>& errorText, Completion completion);

    AdSimulation& simulation_;
    std::optional<ConsentRequestParameters> lastParameters_;
};

}  // namespace depot
