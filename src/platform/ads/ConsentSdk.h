// ConsentSdk: the user-consent SDK as the game uses it: update the consent information (with
// the under-age-of-consent tag), load and show the consent form if one is required, show it again
// when the player asks for his privacy options, and tell whether ads may be requested. Completions
// arrive on the game thread, between frames, with an error or none. Depends on: AdTypes.
#pragma once

#include <functional>
#include <optional>

#include "platform/ads/AdTypes.h"

namespace depot {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

class ConsentSdk {
  public:
    using Completion = std::function<void(std::optional<AdError> error)>;

    virtual ~ConsentSdk() = default;

    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          Completion onUpdated) = 0;
    virtual void LoadAndShowConsentFormIfRequired(Completion onDismissed) = 0;
    // The consent form again, whether or not one is required; the answer given there holds.
    virtual void ShowPrivacyOptionsForm(Completion onDismissed) = 0;
    virtual bool CanRequestAds() const = 0;
};

}  // namespace depot
