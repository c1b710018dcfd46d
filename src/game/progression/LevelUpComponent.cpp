// LevelUpComponent: opening, the delayed MREC and close control, and the two ways out.
#include "game/progression/LevelUpComponent.h"

#include <fmt/format.h>

#include "game/ads/MyAdsManager.h"
#include "game/progression/TasksManager.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

void LevelUpComponent::describe(Fields& f) {
    f.scene("label_count", label_count);
    f.scene("_closeButton", _closeButton);
    f.state("rewardCount", rewardCount);
    f.method("OnTapClose", [this] { OnTapClose(); });
    f.method("OnTapClaimReward", [this] { OnTapClaimReward(); });
}

void LevelUpComponent::Awake() {
    gameManager_ = scene().FindObjectOfType<GameManager>();
    if (!gameManager_) {
        Log::Error("The level-up popup '{}' finds no GameManager; it pays nothing",
                   gameObject().Path());
    }
}

void LevelUpComponent::OnEnable() {
    if (GameObject* close = _closeButton.get()) {
        // Hidden again at each opening, since the routine of an earlier opening may have left it
        // showing.
        close->SetActive(false);
    }
    // Fixed for this opening: the label, the plain payment and the tripled one all use this value.
    rewardCount = TasksManager::GetLevelUpRewardCount();
    if (Text* label = label_count.get()) {
        label->text = std::to_string(rewardCount);
    }
    StartRoutine(OnDelayShowMREC());
}

// Undoes what OnDelayShowMREC started. Stopping the routine matters when the popup closes within
// its first second; otherwise the MREC would still come up with no popup around it.
void LevelUpComponent::OnDisable() {
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->HideMRecAds();
    }
    StopAllRoutines();
}

Routine LevelUpComponent::OnDelayShowMREC() {
    co_await Wait(kMRecDelaySeconds);
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ShowMRecAds(false);
    }
    // Counted from the end of the first wait, so the close control appears 1.0 + 1.5 = 2.5 seconds
    // after opening, whether or not there is an ads manager.
    co_await Wait(kCloseControlDelaySeconds);
    if (GameObject* close = _closeButton.get()) {
        close->SetActive(true);
    }
}

void LevelUpComponent::OnTapClose() {
    if (GameManager* wallet = gameManager_.get()) {
        wallet->AddMoney(rewardCount, false);
    }
    // Payment and closing come before the interstitial, so neither depends on the ad. Leaving at
    // level 3 asks for no ad, at level 4 it does.
    gameObject().SetActive(false);
    if (TasksManager::CurrentPlayLv() >= kFirstInterstitialLevel) {
        if (MyAdsManager* ads = MyAdsManager::instance.get()) {
            ads->ShowInterstitialAds();
        }
    }
}

// The grant may come after the popup's scene has gone: it is bound to a handle, not to `this`.
void LevelUpComponent::OnTapClaimReward() {
    MyAdsManager* ads = MyAdsManager::instance.get();
    if (!ads) {
        LogMissingReference(
            "MyAdsManager",
            fmt::format("The level-up popup '{}' finds no MyAdsManager for its video",
                        gameObject().Path()));
        return;
    }
    // Nothing is paid here and the popup stays open; both payment and closing wait for the
    // callback.
    ads->PlayRV([self = Ref<LevelUpComponent>(this)] {
        if (LevelUpComponent* popup = self.get()) {
            popup->GrantClaim();
        }
    });
}

// Pays the tripled sum in place of the plain one, not on top of it: a reward of 100 brings 300 in
// all. This way out asks for no interstitial.
void LevelUpComponent::GrantClaim() {
    if (GameManager* wallet = gameManager_.get()) {
        wallet->AddMoney(kClaimMultiplier * rewardCount, false);
    }
    gameObject().SetActive(false);
}

}  // namespace depot
