/*
 * Turns time spent standing on a pad into a request for a rewarded video, then passes the grant to
 * the concrete pad. Update feeds frame time to AdvanceFill, and a complete fill leads to
 * StartRewardAd. That clears playerInside, so filling stops until the trigger is entered again.
 * GrantVideo is handed over as the callback and plays the feedback before OnVideoGranted.
 */
#include "game/unlocks/RewardPad.h"

#include <cmath>

#include <fmt/format.h>

#include "game/ads/GrantOnce.h"
#include "game/production/PackageKinds.h"
#include "game/unlocks/OpeningEffects.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

void RewardPad::Start() {
    if (!gameManager) {
        Log::Error("The video pad '{}' has no gameManager; it does not fill", gameObject().Path());
    }
}

void RewardPad::Update() {
    const GameManager* manager = gameManager.get();
    // A finger on the screen only pauses the fill: elapsed is kept, whereas stepping off clears
    // it.
    if (!playerInside || !manager || manager->isClicked || !CanFill()) {
        return;
    }
    if (AdvanceFill(DeltaTime())) {
        StartRewardAd();
        ShowFill(0.0f);
    }
}

void RewardPad::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tags::kCenterPlayer)) {
        playerInside = true;
    }
}

void RewardPad::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kCenterPlayer)) {
        playerInside = false;
        elapsed = 0.0f;
        ShowFill(0.0f);
    }
}

void RewardPad::StartRewardAd() {
    // Cleared before the manager is looked up, so a missing one is also reported once per stay,
    // not after each refill.
    playerInside = false;
    MyAdsManager* ads = MyAdsManager::instance.get();
    if (!ads) {
        LogMissingReference("MyAdsManager", fmt::format("The video pad '{}' finds no MyAdsManager",
                                                        gameObject().Path()));
        return;
    }
    ads->ResetAdInterval();
    ads->PlayRV(GrantOnce(*this, &RewardPad::GrantVideo));
}

void RewardPad::GrantVideo() {
    PlayBoughtFeedback(gameObject());
    OnVideoGranted();
}

bool RewardPad::AdvanceFill(float frameSeconds) {
    elapsed += frameSeconds;
    ShowFill(waitTime > 0.0f ? elapsed / waitTime : 1.0f);
    if (elapsed < waitTime) {
        return false;
    }
    // With waitTime 2 and elapsed 2.03, about 0.03 s carries over. The zero case is split off
    // because fmod by 0 gives NaN.
    elapsed = waitTime > 0.0f ? std::fmod(elapsed, waitTime) : 0.0f;
    return true;
}

void RewardPad::ShowFill(float amount) {
    if (Image* bar = progressBar.get()) {
        bar->fillAmount = amount;
    }
}

}  // namespace depot
