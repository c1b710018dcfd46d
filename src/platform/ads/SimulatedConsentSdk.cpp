/*
 * Answers each consent step by posting its completion to the simulation, with the error the policy
 * names for that step.
 */
#include "platform/ads/SimulatedConsentSdk.h"

namespace depot {

void SimulatedConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                   Completion onUpdated) {
    simulation_.Record("consent", "update");
    lastParameters_ = parameters;
    Complete(simulation_.policy().consentInfoError, std::move(onUpdated));
}

void SimulatedConsentSdk::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
    simulation_.Record("consent", "form");
    Complete(simulation_.policy().consentFormError, std::move(onDismissed));
}

// Shares the error text of the required form, so a policy that fails one form fails both.
void SimulatedConsentSdk::ShowPrivacyOptionsForm(Completion onDismissed) {
    simulation_.Record("consent", "privacy options");
    Complete(simulation_.policy().consentFormError, std::move(onDismissed));
}

void SimulatedConsentSdk::Complete(const std::optional<std::string>& errorText,
                                   Completion completion) {
    std::optional<AdError> error;
    // An empty text still counts as an error; success needs the optional itself to be empty.
    if (errorText) {
        error = AdError{1, *errorText};
    }
    // The error is copied now, so a later policy change does not alter a completion already
    // posted.
    simulation_.Post(simulation_.policy().consentDelaySeconds,
                     [completion = std::move(completion), error] { completion(error); });
}

}  // namespace depot
