/*
 * Runs the consent steps as a chain of callbacks: Request leads to OnConsentInfoUpdated, and that
 * to the form and OnConsentFormDismissed. Starting the direct network hands over to
 * AdStartup::InitDirectAdSdk. The callbacks go through Guarded, so an answer that comes after the
 * manager is gone does nothing.
 */
#include "game/ads/AdConsent.h"

#include "game/ads/AdRole.h"
#include "game/ads/AdStartup.h"
#include "platform/Log.h"
#include "platform/ads/AdServices.h"
#include "platform/engine/Engine.h"

namespace depot {

void AdConsent::Request() {
    manager_.engine().ads().consent().RequestConsentInfoUpdate(
        ConsentRequestParameters{false}, Guarded(manager_, &AdConsent::OnConsentInfoUpdated));
}

void AdConsent::OnConsentInfoUpdated(const std::optional<AdError>& consentError) {
    AdServices& ads = manager_.engine().ads();
    if (consentError) {
        Log::Error("{}", consentError->message);
        ads.directNetwork().Initialize(Guarded(manager_, &AdStartup::InitDirectAdSdk));
        return;
    }
    ads.consent().LoadAndShowConsentFormIfRequired(
        Guarded(manager_, &AdConsent::OnConsentFormDismissed));
}

void AdConsent::OnConsentFormDismissed(const std::optional<AdError>& formError) {
    // A form error ends the chain without starting the network, whereas a failed information
    // update starts it without asking CanRequestAds.
    if (formError) {
        Log::Error("{}", formError->message);
        return;
    }
    AdServices& ads = manager_.engine().ads();
    if (ads.consent().CanRequestAds()) {
        ads.directNetwork().Initialize(Guarded(manager_, &AdStartup::InitDirectAdSdk));
    }
}

void AdConsent::ShowPrivacyOptions() {
    manager_.engine().ads().consent().ShowPrivacyOptionsForm(
        Guarded(manager_, &AdConsent::OnPrivacyOptionsDismissed));
}

void AdConsent::OnPrivacyOptionsDismissed(const std::optional<AdError>& formError) {
    if (formError) {
        Log::Error("{}", formError->message);
        return;
    }
    AdServices& ads = manager_.engine().ads();
    // AdStartup::InitDirectAdSdk sets the flag, so closing the form again after that does not ask
    // for another start.
    if (ads.consent().CanRequestAds() && !manager_.directNetworkStarted_) {
        ads.directNetwork().Initialize(Guarded(manager_, &AdStartup::InitDirectAdSdk));
    }
}

}  // namespace depot
