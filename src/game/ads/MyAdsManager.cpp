/*
 * Forwards the game's calls and the engine's lifecycle events to the role collaborators. Each call
 * builds a short-lived collaborator around this manager and drops it on return, so whatever must
 * last between calls or frames has to be a field of the manager. Queries on a const manager and
 * delayed sends go to static functions instead. The class-wide handle and ad count are defined
 * here too, and the handle is withdrawn when its manager is destroyed.
 */
#include "game/ads/MyAdsManager.h"

#include "game/ads/AdAttribution.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AdPacing.h"
#include "game/ads/AdStartup.h"
#include "game/ads/BannerAndMrec.h"
#include "game/ads/FullScreenShows.h"
#include "game/ads/RewardedVideos.h"

namespace depot {

Ref<MyAdsManager> MyAdsManager::instance;
int MyAdsManager::_totalAdsCount = 0;

// The count outlives any single manager, so without this reset one test would start with the ad
// shows counted by the test before it.
void MyAdsManager::ResetClassState() {
    instance = Ref<MyAdsManager>();
    _totalAdsCount = 0;
}

// Unit ids, keys, the milestone names and the loaded direct ads are left out: they are build
// secrets or live SDK objects.
void MyAdsManager::describe(Fields& f) {
    f.scene("active", active);
    f.scene("progressBar", progressBar);
    f.scene("waitTime", waitTime);
    f.scene("elapsed", elapsed);
    f.scene("refillFuelUI", refillFuelUI);
    f.state("isMRecAdLoaded", isMRecAdLoaded);
    f.state("isMRecAltAdLoaded", isMRecAltAdLoaded);
    f.state("isBannerLoaded", isBannerLoaded);
    f.scene("doubleExpCountDown", doubleExpCountDown);
    f.state("fireAttributionAInitialized", fireAttributionAInitialized);
    f.state("fireAttributionBInitialized", fireAttributionBInitialized);
    f.state("isShowingAds", isShowingAds);
    f.state("retryAttempt", retryAttempt);
    f.method("RefillFuel", [this] { RefillFuel(); });
    f.method("ShowPrivacyOptions", [this] { ShowPrivacyOptions(); });
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void MyAdsManager::Awake() {
    AdStartup(*this).Awake();
}

void MyAdsManager::Start() {
    AdStartup(*this).Start();
}

void MyAdsManager::Update() {
    AdPacing(*this).Update();
    // The ad callbacks only clear isShowingAds; the close event is posted from here. For example,
    // a rewarded video closed between two frames leaves shownFormat_ at "rewarded video", and the
    // next Update posts the close and empties it.
    PostFullScreenEnd(*this);
}

void MyAdsManager::OnApplicationPause(bool paused) {
    // A return to the foreground arrives as paused == false. The app-open ad is asked for through
    // the published instance, which need not be this object, and nothing happens when no manager
    // is published.
    if (!paused && instance) {
        instance->ShowAdIfReady();
    }
}

// The published instance ends with the manager: a handle is read only while its engine lives.
void MyAdsManager::OnDestroy() {
    // A newer manager may already have published itself. If A is destroyed after B took over, the
    // handle gives B, the test fails and B stays reachable; clearing it regardless would cut the
    // game off from the live manager.
    if (instance.get() == this) {
        instance = Ref<MyAdsManager>();
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up, count and attribution

void MyAdsManager::OnRecordLv(int game_lv) {
    AdAttribution(*this).OnRecordLv(game_lv);
}

void MyAdsManager::RecordEvent(const std::string& _key) {
    AdAttribution(*this).RecordEvent(_key);
}

bool MyAdsManager::isVideoCountMeet(int param) const {
    // This method is const, while a collaborator keeps a non-const reference to the manager, so
    // the query goes to a static function that takes the manager as an argument.
    return AdAttribution::isVideoCountMeet(*this, param);
}

double MyAdsManager::GetInstallTimeSeconds() const {
    return AdAttribution::GetInstallTimeSeconds(*this);
}

void MyAdsManager::OnSaveAdsCount() {
    AdAttribution(*this).OnSaveAdsCount();
}

void MyAdsManager::InitAttributionASdk() {
    AdAttribution(*this).InitAttributionASdk();
}

void MyAdsManager::InitAttributionBSdk() {
    AdAttribution(*this).InitAttributionBSdk();
}

Routine MyAdsManager::OnDelaySendAttributionAEvent(std::string eventName) {
    // The routine goes on after this call has returned. It therefore gets the manager itself, not
    // a temporary collaborator that would be gone by then, and the event name is passed by value
    // and moved along so that no caller's string has to stay alive.
    return AdAttribution::SendToServiceA(*this, std::move(eventName));
}

Routine MyAdsManager::OnDelaySendAttributionBEvent(std::string _event) {
    return AdAttribution::SendToServiceB(*this, std::move(_event));
}

void MyAdsManager::OnConsentInfoUpdated(const std::optional<AdError>& consentError) {
    AdConsent(*this).OnConsentInfoUpdated(consentError);
}

void MyAdsManager::ShowPrivacyOptions() {
    AdConsent(*this).ShowPrivacyOptions();
}

void MyAdsManager::InitDirectAdSdk() {
    AdStartup(*this).InitDirectAdSdk();
}

// ---------------------------------------------------------------------------------------------
// Interstitial and app-open pacing

void MyAdsManager::RefillFuel() {
    AdPacing(*this).RefillFuel();
}

void MyAdsManager::ResetAdTimer() {
    AdPacing(*this).ResetAdTimer();
}

void MyAdsManager::ResetDoubleExpCountDown() {
    AdPacing(*this).ResetDoubleExpCountDown();
}

void MyAdsManager::ShowInterstitialAds() {
    AdPacing(*this).ShowInterstitialAds();
}

void MyAdsManager::ShowInterstitialAdAlt() {
    AdPacing(*this).ShowInterstitialAdAlt();
}

void MyAdsManager::ShowAdIfReady() {
    AdPacing(*this).ShowAdIfReady();
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos, banner and MREC

void MyAdsManager::PlayRV(FiringDelegate miMethod) {
    // Only one grant is held at a time: a second PlayRV before the reward arrives replaces the
    // first grant. The function is moved, so miMethod must not be used after this line.
    RewardedVideos(*this).PlayRV(std::move(miMethod));
}

void MyAdsManager::ShowMRecAds(bool ShowWithMainAdUnit) {
    BannerAndMrec(*this).ShowMRecAds(ShowWithMainAdUnit);
}

void MyAdsManager::HideMRecAds() {
    BannerAndMrec(*this).HideMRecAds();
}

void MyAdsManager::ShowBanner() {
    BannerAndMrec(*this).ShowBanner();
}

void MyAdsManager::HideBanner() {
    BannerAndMrec(*this).HideBanner();
}

}  // namespace depot
