/*
 * Drives the full-screen ads from three sides: Update runs the gauge and timer, the Show methods
 * pick a ready ad, and SDK callbacks load the next one. A show marks the start with
 * BeginFullScreen, and the closed or failed callback clears isShowingAds, which ShowAdIfReady
 * checks. Mediated units reload as soon as they are hidden, while a direct interstitial is dropped
 * and requested anew after a delay. All state lives in the manager, so delayed work builds a fresh
 * AdPacing when it runs.
 */
#include "game/ads/AdPacing.h"

#include <algorithm>

#include "game/ads/AdAttribution.h"
#include "game/ads/AdRole.h"
#include "game/ads/FullScreenShows.h"
#include "platform/Log.h"
#include "platform/ads/AdServices.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

// ---------------------------------------------------------------------------------------------
// Fuel gauge and double-experience timer

void AdPacing::Update() {
    const float frameTime = manager_.DeltaTime();
    if (manager_.active) {
        manager_.elapsed += frameTime;
        // The share of the gauge that is left: with a waitTime of 200 s and 50 s elapsed it is 1 -
        // 0.25 = 0.75. A waitTime of zero or less counts as empty, which avoids the division and
        // brings the popup on the first active frame.
        const float fill = manager_.waitTime > 0.0f
                               ? std::clamp(1.0f - manager_.elapsed / manager_.waitTime, 0.0f, 1.0f)
                               : 0.0f;
        if (manager_.progressBar) {
            manager_.progressBar->fillAmount = fill;
        } else {
            LogMissingOnce("progressBar");
        }
        // Clearing active stops the drain and keeps the popup from being raised again each frame;
        // RefillFuel sets it again.
        if (fill <= MyAdsManager::kFuelPopupFill) {
            manager_.active = false;
            SendFuelPopup();
        }
    }
    // The last step may end below zero, for example 0.01 - 0.016 = -0.006, and the value then
    // stays there. Code that reads the timer should test for above zero, not for equality with it.
    if (manager_.doubleExpCountDown > 0.0f) {
        manager_.doubleExpCountDown -= frameTime;
    }
}

void AdPacing::SendFuelPopup() {
    if (manager_.refillFuelUI) {
        manager_.refillFuelUI->SetActive(true);
    } else {
        LogMissingOnce("refillFuelUI");
    }
}

void AdPacing::LogMissingOnce(std::string_view field) {
    // One flag serves all fields, so only the first missing reference is logged. Update comes here
    // each frame while the bar is missing and would otherwise flood the log.
    if (!manager_.missingReferenceLogged_) {
        manager_.missingReferenceLogged_ = true;
        Log::Error("MyAdsManager on '{}' has no {} set in the scene", manager_.gameObject().Path(),
                   field);
    }
}

void AdPacing::RefillFuel() {
    // The result of the show is not checked: the gauge refills and the popup closes even when the
    // alternate unit has no ad ready.
    ShowInterstitialAdAlt();
    manager_.elapsed = 0.0f;
    if (manager_.refillFuelUI) {
        manager_.refillFuelUI->SetActive(false);
    } else {
        LogMissingOnce("refillFuelUI");
    }
    manager_.active = true;
}

void AdPacing::ResetAdTimer() {
    // Can only lower the elapsed time: 70 s becomes 40 s, while 25 s stays 25 s. It leaves active
    // alone, so a gauge that has already run down stays stopped until RefillFuel.
    manager_.elapsed = std::min(manager_.elapsed, MyAdsManager::kAdTimerCeiling);
}

void AdPacing::ResetDoubleExpCountDown() {
    manager_.doubleExpCountDown = MyAdsManager::kDoubleExpSeconds;
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void AdPacing::ShowInterstitialAds() {
    MediationFullScreenAds& mediation = manager_.engine().ads().mediation().interstitial();
    // The null check matters because interstitial1 is empty from the time an ad is dropped until
    // its successor has loaded; the mediated units cover that gap. This branch counts the show but
    // sends no event to service B, unlike the mediated ones.
    if (manager_.interstitial1 && manager_.interstitial1->CanShowAd()) {
        BeginFullScreen(manager_, kInterstitialFormat);
        manager_.interstitial1->Show();
        AdAttribution(manager_).OnSaveAdsCount();
        Log::Error("ShowInterstitialAd");
    } else if (mediation.IsReady(manager_.interstitialAdUnit)) {
        BeginFullScreen(manager_, kInterstitialFormat);
        mediation.Show(manager_.interstitialAdUnit);
        AdAttribution(manager_).OnSaveAdsCount();
        manager_.StartRoutine(AdAttribution::SendToServiceB(manager_, "ShowInterstitialAds"));
    } else {
        ShowInterstitialAdAlt();
    }
}

void AdPacing::ShowInterstitialAdAlt() {
    MediationFullScreenAds& mediation = manager_.engine().ads().mediation().interstitial();
    // As the last source in the chain it has no fallback: with no ad ready, nothing is shown,
    // counted or sent.
    if (mediation.IsReady(manager_.interstitialAltAdUnit)) {
        BeginFullScreen(manager_, kInterstitialFormat);
        mediation.Show(manager_.interstitialAltAdUnit);
        AdAttribution(manager_).OnSaveAdsCount();
        manager_.StartRoutine(
            AdAttribution::SendToServiceB(manager_, "ShowInterstitialAdWithoutDirectNet"));
    }
}

void AdPacing::InitializeInterstitials() {
    MediationFullScreenAds& mediation = manager_.engine().ads().mediation().interstitial();
    SubscriptionSet& subscriptions = manager_.subscriptions_;
    // Both units report through this one set of events, so the handlers tell them apart by ad unit
    // id. Subscribing comes before the first loads so that no early result is missed.
    subscriptions.Add(
        mediation.onAdLoaded.Subscribe(Guarded(manager_, &AdPacing::OnInterstitialLoadedEvent)));
    subscriptions.Add(mediation.onAdLoadFailed.Subscribe(
        Guarded(manager_, &AdPacing::OnInterstitialLoadFailedEvent)));
    subscriptions.Add(
        mediation.onAdHidden.Subscribe(Guarded(manager_, &AdPacing::OnInterstitialHiddenEvent)));
    subscriptions.Add(mediation.onAdDisplayFailed.Subscribe(
        Guarded(manager_, &AdPacing::OnInterstitialAdFailedToDisplayEvent)));
    LoadInterstitial();
    LoadInterstitialAlt();
}

void AdPacing::LoadInterstitial() {
    manager_.engine().ads().mediation().interstitial().Load(manager_.interstitialAdUnit);
}

void AdPacing::LoadInterstitialAlt() {
    manager_.engine().ads().mediation().interstitial().Load(manager_.interstitialAltAdUnit);
}

void AdPacing::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/,
                                         const AdInfo& /*adInfo*/) {
    // Ends the run of failures, so the main unit's next failed load waits 2 s again instead of
    // going on from the longer delays.
    manager_.retryAttempt = 0;
}

void AdPacing::OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                             const AdError& /*error*/) {
    // The alternate unit retries at a fixed interval and leaves retryAttempt alone, so its
    // failures do not lengthen the main unit's back-off.
    if (adUnitId != manager_.interstitialAdUnit) {
        StartAfter(manager_, MyAdsManager::kAltInterstitialRetry, &AdPacing::LoadInterstitialAlt);
        return;
    }
    // Counted before the wait is worked out: the first failure gives 1 << 1 = 2 s and the third 1
    // << 3 = 8 s. The count itself keeps growing, and BackOffSeconds caps the exponent.
    ++manager_.retryAttempt;
    StartAfter(manager_, BackOffSeconds(manager_.retryAttempt), &AdPacing::LoadInterstitial);
}

void AdPacing::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                                    const AdError& /*error*/,
                                                    const AdInfo& /*adInfo*/) {
    ReloadInterstitialUnit(adUnitId);
    manager_.isShowingAds = false;
}

void AdPacing::OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& /*adInfo*/) {
    manager_.isShowingAds = false;
    ReloadInterstitialUnit(adUnitId);
}

void AdPacing::ReloadInterstitialUnit(const std::string& adUnitId) {
    // Any id other than the main unit's is taken to be the alternate's, so a third interstitial
    // unit would need its own branch here and in the load-failure handler.
    if (adUnitId == manager_.interstitialAdUnit) {
        LoadInterstitial();
    } else {
        LoadInterstitialAlt();
    }
}

void AdPacing::RequestDirectInterstitialSoon() {
    manager_.StartRoutine(RequestDirectInterstitial(manager_, MyAdsManager::kDirectRequestDelay));
}

Routine AdPacing::RequestDirectInterstitial(MyAdsManager& manager, double seconds) {
    // The old ad goes before the wait, so ShowInterstitialAds cannot pick a used ad in the
    // meantime.
    if (manager.interstitial1) {
        manager.interstitial1->Destroy();
        manager.interstitial1.reset();
    }
    co_await Wait(seconds);
    // The sequence is static and makes its AdPacing only now, since the one that started it was
    // probably a temporary and may no longer exist.
    AdPacing(manager).CreateAndLoadInterstitialAd(manager.interstitialDirectIdT1);
}

void AdPacing::CreateAndLoadInterstitialAd(const std::string& adUnitId) {
    manager_.engine().ads().directNetwork().LoadInterstitial(
        adUnitId, DirectAdRequest{}, Guarded(manager_, &AdPacing::OnDirectInterstitialLoaded));
}

void AdPacing::OnDirectInterstitialLoaded(std::shared_ptr<DirectInterstitialAd> ad,
                                          std::optional<AdError> error) {
    // Either a missing ad or a reported error counts as a failure, and the message falls back to
    // "no ad" when there is no error to quote. The retry is a new sequence with the longer
    // direct-network delay.
    if (!ad || error) {
        Log::Error("interstitial ad failed to load an ad with error : {}",
                   error ? error->message : "no ad");
        manager_.StartRoutine(
            RequestDirectInterstitial(manager_, MyAdsManager::kDirectInterstitialRetry));
        return;
    }
    Log::Info("Interstitial ad loaded with response : {}", ad->GetResponseInfo());
    // The handlers must be set before the move, which leaves ad null. It also means that the ad
    // has them by the time ShowInterstitialAds can find it.
    RegisterReloadHandler(*ad);
    manager_.interstitial1 = std::move(ad);
}

void AdPacing::RegisterReloadHandler(DirectInterstitialAd& ad) {
    ad.onAdFullScreenContentClosed = Guarded(manager_, &AdPacing::OnDirectInterstitialClosed);
    ad.onAdFullScreenContentFailed = Guarded(manager_, &AdPacing::OnDirectInterstitialFailedToOpen);
}

void AdPacing::OnDirectInterstitialClosed() {
    manager_.isShowingAds = false;
    Log::Info("Interstitial Ad full screen content closed.");
    RequestDirectInterstitialSoon();
}

void AdPacing::OnDirectInterstitialFailedToOpen(const AdError& error) {
    manager_.isShowingAds = false;
    Log::Error("Interstitial ad failed to open full screen content with error : {}", error.message);
    RequestDirectInterstitialSoon();
}

// ---------------------------------------------------------------------------------------------
// App-open ads

void AdPacing::ShowAdIfReady() {
    MediationFullScreenAds& appOpen = manager_.engine().ads().mediation().appOpen();
    // When the ad cannot be shown now, this call only asks for a load; the ad is not shown on
    // arrival but waits for a later call. The isShowingAds test keeps an app-open ad from covering
    // another full-screen ad. App-open shows do not raise the ad-show count.
    if (manager_.isShowingAds || !appOpen.IsReady(manager_.AppOpenAdUnitId)) {
        appOpen.Load(manager_.AppOpenAdUnitId);
        return;
    }
    BeginFullScreen(manager_, kAppOpenFormat);
    appOpen.Show(manager_.AppOpenAdUnitId);
    manager_.StartRoutine(AdAttribution::SendToServiceB(manager_, "ShowAppOpenAd"));
}

void AdPacing::ListenToAppOpenAds() {
    MediationFullScreenAds& appOpen = manager_.engine().ads().mediation().appOpen();
    manager_.subscriptions_.Add(
        appOpen.onAdHidden.Subscribe(Guarded(manager_, &AdPacing::OnAppOpenDismissedEvent)));
    manager_.subscriptions_.Add(appOpen.onAdDisplayFailed.Subscribe(
        Guarded(manager_, &AdPacing::OnAppOpenFailedToDisplayEvent)));
}

void AdPacing::OnAppOpenDismissedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {
    manager_.isShowingAds = false;
    manager_.engine().ads().mediation().appOpen().Load(manager_.AppOpenAdUnitId);
}

// Without this, an app-open ad that fails to display would leave isShowingAds set for the rest
// of the run, and no app-open ad would show again.
void AdPacing::OnAppOpenFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                             const AdError& /*error*/, const AdInfo& /*adInfo*/) {
    // No load is asked for here; the next ShowAdIfReady that finds no ad ready does that.
    manager_.isShowingAds = false;
}

}  // namespace depot
