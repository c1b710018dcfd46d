/*
 * Plays rewarded videos from two sources and keeps the next one loading. PlayRV stores the grant
 * and marks the show, the reward callback later runs the stored grant, and the close or failure
 * callback clears isShowingAds and starts the next load. The mediation SDK reloads one unit id
 * again and again, while the direct network delivers a new ad object for each load, kept in
 * rewardBasedVideo1. Callbacks and delayed routines work on the manager's fields, since this
 * object may be a temporary.
 */
#include "game/ads/RewardedVideos.h"

#include "game/ads/AdAttribution.h"
#include "game/ads/AdRole.h"
#include "game/ads/FullScreenShows.h"
#include "platform/Log.h"
#include "platform/ads/AdServices.h"
#include "platform/engine/Engine.h"

namespace depot {

void RewardedVideos::PlayRV(std::function<void()> grant) {
    // Both reward callbacks look up firingMethod only when the reward comes, so it has to be set
    // before either Show.
    manager_.firingMethod = std::move(grant);
    MediationFullScreenAds& mediation = manager_.engine().ads().mediation().rewarded();
    if (manager_.rewardBasedVideo1 && manager_.rewardBasedVideo1->CanShowAd()) {
        // The show is marked before Show is called. A failure reported from within Show then
        // clears isShowingAds last; marking afterwards would leave it set with no ad on screen.
        BeginFullScreen(manager_, kRewardedFormat);
        manager_.rewardBasedVideo1->Show(
            Guarded(manager_, &RewardedVideos::OnDirectUserEarnedReward));
        AdAttribution(manager_).OnSaveAdsCount();
    } else if (mediation.IsReady(manager_.rvAdUnit)) {
        BeginFullScreen(manager_, kRewardedFormat);
        mediation.Show(manager_.rvAdUnit);
        AdAttribution(manager_).OnSaveAdsCount();
    }
}

void RewardedVideos::Initialize() {
    MediationFullScreenAds& mediation = manager_.engine().ads().mediation().rewarded();
    SubscriptionSet& subscriptions = manager_.subscriptions_;
    // The subscriptions live in the manager's set, so they outlast this object, and they are made
    // before the first load so that its result finds its handlers.
    subscriptions.Add(mediation.onAdLoaded.Subscribe(
        Guarded(manager_, &RewardedVideos::OnRewardedAdLoadedEvent)));
    subscriptions.Add(mediation.onAdLoadFailed.Subscribe(
        Guarded(manager_, &RewardedVideos::OnRewardedAdLoadFailedEvent)));
    subscriptions.Add(mediation.onAdHidden.Subscribe(
        Guarded(manager_, &RewardedVideos::OnRewardedAdHiddenEvent)));
    subscriptions.Add(mediation.onAdDisplayFailed.Subscribe(
        Guarded(manager_, &RewardedVideos::OnRewardedAdFailedToDisplayEvent)));
    subscriptions.Add(mediation.onAdReceivedReward.Subscribe(
        Guarded(manager_, &RewardedVideos::OnRewardedAdReceivedRewardEvent)));
    LoadRewardedAd();
}

void RewardedVideos::LoadRewardedAd() {
    manager_.engine().ads().mediation().rewarded().Load(manager_.rvAdUnit);
}

// The grant may call PlayRV and replace itself: a copy runs.
void RewardedVideos::Grant() {
    // Calling an empty std::function throws, so a missing grant is skipped. The stored function is
    // not cleared after it runs: a second reward report calls it again, and it is GrantOnce that
    // makes such a repeat harmless.
    if (manager_.firingMethod) {
        const FiringDelegate grant = manager_.firingMethod;
        grant();
    }
}

void RewardedVideos::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/,
                                             const AdInfo& /*adInfo*/) {
    manager_.retryAttempt = 0;
}

void RewardedVideos::OnRewardedAdLoadFailedEvent(const std::string& /*adUnitId*/,
                                                 const AdError& /*error*/) {
    // The count rises before the delay is worked out, so the first failure passes 1 and the second
    // 2; OnRewardedAdLoadedEvent sets it back to 0.
    ++manager_.retryAttempt;
    StartAfter(manager_, BackOffSeconds(manager_.retryAttempt), &RewardedVideos::LoadRewardedAd);
}

void RewardedVideos::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                      const AdError& /*error*/,
                                                      const AdInfo& /*adInfo*/) {
    // A video that failed to display may send no hidden event, so the flag is cleared here as
    // well, or the manager would go on counting an ad as on screen.
    manager_.isShowingAds = false;
    LoadRewardedAd();
}

void RewardedVideos::OnRewardedAdHiddenEvent(const std::string& /*adUnitId*/,
                                             const AdInfo& /*adInfo*/) {
    manager_.isShowingAds = false;
    LoadRewardedAd();
}

void RewardedVideos::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                     const Reward& reward,
                                                     const AdInfo& /*adInfo*/) {
    Log::Info("reward done {}", reward.ToText());
    Grant();
    AdAttribution(manager_).OnSaveAdsCount();
    manager_.StartRoutine(
        AdAttribution::SendToServiceB(manager_, "OnRewardedAdReceivedRewardEvent"));
}

void RewardedVideos::OnDirectUserEarnedReward(const Reward& /*reward*/) {
    // The show was already counted in PlayRV, so only the grant is left to run.
    Grant();
}

void RewardedVideos::CreateAndLoadRewardedAd() {
    // The old ad is released before the new one is requested. Until that load succeeds
    // rewardBasedVideo1 is null and PlayRV turns to the mediation SDK.
    if (manager_.rewardBasedVideo1) {
        manager_.rewardBasedVideo1->Destroy();
        manager_.rewardBasedVideo1.reset();
    }
    manager_.engine().ads().directNetwork().LoadRewarded(
        manager_.rewardDirectIdT1, DirectAdRequest{},
        Guarded(manager_, &RewardedVideos::OnDirectRewardedLoaded));
}

void RewardedVideos::RequestDirectVideoSoon() {
    manager_.StartRoutine(RequestDirectReward(manager_, MyAdsManager::kDirectRequestDelay));
}

// Static, with the manager as a parameter, because the RewardedVideos that started the wait may be
// gone when it ends; a fresh one is built after the delay.
Routine RewardedVideos::RequestDirectReward(MyAdsManager& manager, double delay) {
    co_await Wait(delay);
    RewardedVideos(manager).CreateAndLoadRewardedAd();
}

void RewardedVideos::OnDirectRewardedLoaded(std::shared_ptr<DirectRewardedAd> ad,
                                            std::optional<AdError> error) {
    // A null ad is a failure even without an error, hence the "no ad" text when there is no
    // message to log.
    if (!ad || error) {
        Log::Error("Rewarded ad failed to load an ad with error : {}",
                   error ? error->message : "no ad");
        manager_.StartRoutine(RequestDirectReward(manager_, MyAdsManager::kDirectRewardRetry));
        return;
    }
    Log::Info("Rewarded ad loaded with response : {}", ad->GetResponseInfo());
    // The handlers are attached before the ad is stored, so PlayRV cannot show it without them,
    // and before the move, which leaves `ad` null.
    RegisterReloadHandler(*ad);
    manager_.rewardBasedVideo1 = std::move(ad);
}

void RewardedVideos::RegisterReloadHandler(DirectRewardedAd& ad) {
    ad.onAdFullScreenContentClosed = Guarded(manager_, &RewardedVideos::OnDirectRewardedClosed);
    ad.onAdFullScreenContentFailed =
        Guarded(manager_, &RewardedVideos::OnDirectRewardedFailedToOpen);
}

void RewardedVideos::OnDirectRewardedClosed() {
    Log::Info("Rewarded Ad full screen content closed.");
    manager_.isShowingAds = false;
    // The shown ad stays in rewardBasedVideo1 until the delayed request replaces it; meanwhile
    // PlayRV relies on CanShowAd to choose the source.
    RequestDirectVideoSoon();
}

void RewardedVideos::OnDirectRewardedFailedToOpen(const AdError& error) {
    manager_.isShowingAds = false;
    Log::Error("Rewarded ad failed to open full screen content with error : {}", error.message);
    RequestDirectVideoSoon();
}

}  // namespace depot
