// AdsFixture: a scene with the ads manager, its fuel gauge image and refill popup, on ad
// services configured with test unit ids and a quick simulation policy. Outcomes are scripted
// per unit id; the engine's virtual clock drives everything.
// Depends on: SceneFixture, MyAdsManager, AdServices.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/ads/MyAdsManager.h"
#include "platform/ads/SimulatedAdServices.h"
#include "support/SceneFixture.h"

namespace depot::testing {

class AdsFixture : public SceneFixture {
  public:
    // Test unit ids.
    static inline const std::string kRv = "rv";
    static inline const std::string kInter = "inter";
    static inline const std::string kInterAlt = "inter-alt";
    static inline const std::string kBanner = "banner";
    static inline const std::string kAppOpen = "app-open";
    static inline const std::string kMrec = "mrec";
    static inline const std::string kMrecAlt = "mrec-alt";
    static inline const std::string kDirectRv = "direct-rv";
    static inline const std::string kDirectInter = "direct-inter";

    static std::string MilestoneName(int level) {
        return "tok" + std::to_string(level) + "abcde_LV" + std::to_string(level);
    }

  protected:
    static constexpr double kFrame = kFrameSeconds;

    AdsFixture();
    ~AdsFixture() override;

    static AdSettings TestSettings();

    // The manager with its gauge image and hidden popup; made on first call.
    MyAdsManager& Manager();
    SimulatedAdServices& ads() { return SimulatedAdServices::Of(engine().ads()); }
    AdSimulation& simulation() { return ads().simulation(); }
    SimulatedMediationSdk& mediation() { return ads().simulatedMediation(); }
    const std::deque<AttributionEvent>& eventsA() { return ads().attributionAEvents().events(); }
    const std::deque<AttributionEvent>& eventsB() { return ads().attributionBEvents().events(); }
    // Times of the requests a service got for an action (and a unit, when given).
    std::vector<double> RequestTimes(const std::string& service, const std::string& action,
                                     const std::string& adUnitId = {});
    static int EventCount(const std::deque<AttributionEvent>& events, const std::string& name);

    MyAdsManager* manager_ = nullptr;
    Image* progressBar_ = nullptr;
    GameObject* popup_ = nullptr;
};

}  // namespace depot::testing
