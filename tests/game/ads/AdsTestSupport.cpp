/*
 * Sets up the ads manager for the tests and reads back what the simulated services received. The
 * constructor configures the services, and the first Manager() call builds the gauge, the popup
 * and the manager, so a test can prepare the store and the policy in between. RequestTimes and
 * EventCount then search the recorded requests and events.
 */
#include "AdsTestSupport.h"

#include <algorithm>

#include "platform/ads/SimulatedAdServices.h"
#include "platform/scene/GameObject.h"

namespace depot::testing {

AdsFixture::AdsFixture() {
    // The manager's instance and show count are static and outlive a scene, so they are cleared
    // both before and after each test.
    MyAdsManager::ResetClassState();
    ads().Configure(TestSettings(), {});
}

AdsFixture::~AdsFixture() {
    MyAdsManager::ResetClassState();
}

AdSettings AdsFixture::TestSettings() {
    AdSettings settings;
    settings.attributionAApiKey = "KEYA";
    settings.attributionBDevKey = "KEYB";
    settings.mediationSdkKey = "KEYM";
    // The ids are matched by position and are all strings, so two swapped ones would still
    // compile.
    settings.units = AdUnitIds{kRv,   kInter,   kInterAlt, kBanner,     kAppOpen,
                               kMrec, kMrecAlt, kDirectRv, kDirectInter};
    for (int level = AdSettings::kFirstMilestoneLevel; level <= AdSettings::kLastMilestoneLevel;
         level += AdSettings::kMilestoneLevelStep) {
        settings.milestoneEvents[level] = MilestoneName(level);
    }
    // A reference into the settings, so the short delays below are part of what is returned.
    AdSimulationPolicy& policy = settings.simulation;
    policy.initDelaySeconds = 0.5;
    policy.loadDelaySeconds = 1.0;
    policy.consentDelaySeconds = 0.5;
    policy.videoSeconds = 10.0;
    policy.closeAfterRewardSeconds = 1.0;
    policy.interstitialSeconds = 5.0;
    policy.earlyCloseSeconds = 3.0;
    return settings;
}

MyAdsManager& AdsFixture::Manager() {
    if (manager_ == nullptr) {
        GameObject& bar = Object("Fuel Bar");
        progressBar_ = &bar.AddComponent<Image>();
        popup_ = &Object("Refill Fuel");
        // Hidden before the manager is made, so a visible popup in a test was shown by the manager
        // or by the test itself.
        popup_->SetActive(false);
        manager_ = &ObjectWith<MyAdsManager>("Ads Manager");
        manager_->progressBar = progressBar_;
        manager_->refillFuelUI = popup_;
    }
    return *manager_;
}

std::vector<double> AdsFixture::RequestTimes(const std::string& service, const std::string& action,
                                             const std::string& adUnitId) {
    std::vector<double> times;
    for (const AdRequest& request :
         SimulatedAdServices::Of(engine().ads()).simulation().requests()) {
        // An empty unit id matches every unit; times keep the order of the requests.
        if (request.service == service && request.action == action &&
            (adUnitId.empty() || request.adUnitId == adUnitId)) {
            times.push_back(request.time);
        }
    }
    return times;
}

int AdsFixture::EventCount(const std::deque<AttributionEvent>& events, const std::string& name) {
    return static_cast<int>(std::count_if(
        events.begin(), events.end(), [&](const AttributionEvent& e) { return e.name == name; }));
}

}  // namespace depot::testing
