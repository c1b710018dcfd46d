/*
 * Brings the ad services up in stages. Awake copies the build settings into the manager, restores
 * the ad count and install time, and asks for consent, which may lead to the direct network's
 * start; Start sets up the mediation SDK on its own path. Each SDK reports back through a guarded
 * callback, and only then are its ads requested. TakeSettings has to come first, because the later
 * steps read the keys and unit ids it copies.
 */
#include "game/ads/AdStartup.h"

#include <optional>
#include <string>

#include "game/ads/AdAttribution.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AdPacing.h"
#include "game/ads/AdRole.h"
#include "game/ads/BannerAndMrec.h"
#include "game/ads/RewardedVideos.h"
#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/ads/AdServices.h"
#include "platform/engine/Engine.h"

namespace depot {

void AdStartup::Awake() {
    MyAdsManager::instance = &manager_;
    TakeSettings();
    manager_.InitAttributionBSdk();
    // The count is a static, so it is set from the store here, replacing whatever it held; a store
    // without the key gives 0.
    MyAdsManager::_totalAdsCount = manager_.engine().store().GetInt(keys::kAdsShownCount, 0);
    LoadInstallTime();
    AdConsent(manager_).Request();
}

void AdStartup::Start() {
    MediationSdk& mediation = manager_.engine().ads().mediation();
    // Subscribed before InitializeSdk, so the event is not missed even if it comes during that
    // call. The key also has to be in place by then.
    manager_.subscriptions_.Add(mediation.onSdkInitialized.Subscribe(
        Guarded(manager_, &AdStartup::OnMediationInitialized)));
    mediation.SetSdkKey(manager_.mediationSdkKey_);
    mediation.InitializeSdk();
}

void AdStartup::TakeSettings() {
    const AdSettings& settings = manager_.engine().ads().settings();
    manager_.rvAdUnit = settings.units.rewarded;
    manager_.interstitialAdUnit = settings.units.interstitial;
    manager_.interstitialAltAdUnit = settings.units.interstitialAlt;
    manager_.bannerAdUnit = settings.units.banner;
    manager_.AppOpenAdUnitId = settings.units.appOpen;
    manager_.mrecAdUnit = settings.units.mrec;
    manager_.mrecAltAdUnit = settings.units.mrecAlt;
    manager_.rewardDirectIdT1 = settings.units.directRewarded;
    manager_.interstitialDirectIdT1 = settings.units.directInterstitial;
    manager_.keyValuePairs = settings.milestoneEvents;
    manager_.attributionAApiKey_ = settings.attributionAApiKey;
    manager_.attributionBDevKey_ = settings.attributionBDevKey;
    manager_.mediationSdkKey_ = settings.mediationSdkKey;
}

// A stored install time that does not read back (the device's date settings changed, or the
// key holds another kind) counts as a first launch, instead of leaving the install time unset.
void AdStartup::LoadInstallTime() {
    Store& store = manager_.engine().store();
    if (store.HasKey(keys::kInstallTime)) {
        const std::string text = store.GetString(keys::kInstallTime, "");
        if (const std::optional<LocalDateTime> parsed = LocalDateTime::Parse(text)) {
            manager_.installDateTime = *parsed;
            return;
        }
        Log::Error("The stored install time does not read as a date and time; it starts again now");
    }
    // Reached on a first launch or when the stored text does not parse. Service A is set up at
    // once in this case; on other launches it waits for the first event sent to it.
    StoreInstallTimeNow();
    manager_.InitAttributionASdk();
}

void AdStartup::StoreInstallTimeNow() {
    manager_.installDateTime = manager_.engine().clock().Now();
    // Stored as text that LoadInstallTime parses on the next launch, so ToText and
    // LocalDateTime::Parse have to agree on the format.
    manager_.engine().store().SetString(keys::kInstallTime, manager_.installDateTime.ToText());
}

void AdStartup::InitDirectAdSdk() {
    // Read by AdConsent::OnPrivacyOptionsDismissed to tell whether the network still needs
    // starting.
    manager_.directNetworkStarted_ = true;
    manager_.engine().ads().directNetwork().Initialize(
        Guarded(manager_, &AdStartup::InitDirectAdSdkCompleted));
}

void AdStartup::InitDirectAdSdkCompleted() {
    // Both requests are delayed ones, so no direct ad is ready straight after this.
    AdPacing(manager_).RequestDirectInterstitialSoon();
    RewardedVideos(manager_).RequestDirectVideoSoon();
}

void AdStartup::OnMediationInitialized() {
    // The interstitial set-up subscribes and loads its units at once, so it has to wait for this
    // event and cannot move into Start.
    RewardedVideos(manager_).Initialize();
    AdPacing(manager_).InitializeInterstitials();
    BannerAndMrec banners(manager_);
    banners.InitializeBanner();
    banners.InitializeMrecs();
    manager_.ShowAdIfReady();
    AdPacing(manager_).ListenToAppOpenAds();
}

}  // namespace depot
