// AdConsent: the ads manager's consent steps. At start-up it asks the consent service for the
// player's consent information, shows the consent form where one is required, and starts the
// direct ad network when ads may be requested (or when the consent information could not be
// had); the mediation SDK does not wait for consent. The settings' privacy options show the form
// again and apply the new answer the same way.
// Depends on: MyAdsManager, AdStartup (the direct network's start), platform/ads ConsentSdk.
#pragma once

#include <optional>

#include "platform/ads/AdTypes.h"

namespace depot {

class MyAdsManager;

class AdConsent {
  public:
    explicit AdConsent(MyAdsManager& manager) : manager_(manager) {}

    // Asks for the consent information; the form and the direct network follow from the answer.
    void Request();
    void OnConsentInfoUpdated(const std::optional<AdError>& consentError);
    void OnConsentFormDismissed(const std::optional<AdError>& formError);
    // The settings' privacy options: the form again; a new yes starts the direct network as the
    // first start would have, once.
    void ShowPrivacyOptions();
    void OnPrivacyOptionsDismissed(const std::optional<AdError>& formError);

  private:
    MyAdsManager& manager_;
};

}  // namespace depot
