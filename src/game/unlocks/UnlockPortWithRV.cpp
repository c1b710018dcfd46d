// UnlockPortWithRV: restore, the fill, the video request and the grant.
#include "game/unlocks/UnlockPortWithRV.h"

#include "game/ads/MyAdsManager.h"
#include "game/core/SaveKeys.h"
#include "game/production/PackageKinds.h"
#include "game/unlocks/PortOpening.h"
#include "game/unlocks/Reveal.h"
#include "game/unlocks/RewardPadFill.h"
#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

void UnlockPortWithRV::describe(Fields& f) {
    f.scene("unlockUI", unlockUI);
    f.scene("portWorkerPosition", portWorkerPosition);
    f.scene("gameManager", gameManager);
    f.scene("portNumber", portNumber);
    f.scene("upgradeUI", upgradeUI);
    f.scene("nextPort", nextPort);
    f.scene("waitTime", waitTime);
    f.state("elapsed", elapsed);
    f.scene("progressBar", progressBar);
    f.state("playerInside", playerInside);
    f.scene("boxCollider", boxCollider);
    f.scene("nextPortAvailable", nextPortAvailable);
}

void UnlockPortWithRV::Start() {
    if (!gameManager) {
        Log::Error("The video pad '{}' has no gameManager; it does not fill", gameObject().Path());
    }
    const int last = engine().store().GetInt(keys::kUnlockedPort, kLastPortWhenNoneStored);
    if (last < portNumber) {
        UnregisterPort(gameManager.get(), portWorkerPosition);
    } else {
        ActivatePort();
    }
    if (SaturatingAdd(last, 1) == portNumber) {
        SetShown(unlockUI, true);
    }
}

void UnlockPortWithRV::Update() {
    const GameManager* manager = gameManager.get();
    if (!playerInside || !manager || manager->isClicked) {
        return;
    }
    if (AdvancePadFill(elapsed, waitTime, DeltaTime(), progressBar.get())) {
        StartRewardAd();
        ShowEmptyFill(progressBar.get());
    }
}

void UnlockPortWithRV::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tags::kCenterPlayer)) {
        playerInside = true;
    }
}

void UnlockPortWithRV::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kCenterPlayer)) {
        playerInside = false;
        ResetPadFill(elapsed, progressBar.get());
    }
}

// The grant is bound to a handle: it may arrive after the pad's scene has gone.
void UnlockPortWithRV::StartRewardAd() {
    playerInside = false;
    MyAdsManager* ads = MyAdsManager::instance.get();
    if (!ads) {
        Log::Error("The video pad '{}' finds no MyAdsManager", gameObject().Path());
        return;
    }
    ads->ResetAdInterval();
    ads->PlayRV([self = Ref<UnlockPortWithRV>(this)] {
        if (UnlockPortWithRV* pad = self.get()) {
            pad->GrantReward();
        }
    });
}

void UnlockPortWithRV::GrantReward() {
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ResetAdTimer();
    }
    SetShown(unlockUI, false);
    CallFirstCar(*this, portNumber);
    engine().store().SetInt(keys::kUnlockedPort, portNumber);
    RegisterPort(*this, gameManager.get(), portWorkerPosition);
    SetShown(upgradeUI, true);
    if (nextPortAvailable) {
        SetShown(nextPort, true);
    }
    StartRoutine(DisableUnlockObject());
    if (Collider* trigger = boxCollider.get()) {
        trigger->enabled = false;
    }
}

void UnlockPortWithRV::ActivatePort() {
    SetShown(unlockUI, false);
    SetShown(upgradeUI, true);
    if (nextPortAvailable) {
        SetShown(nextPort, true);
    }
    StartRoutine(DisableUnlockObject());
}

Routine UnlockPortWithRV::DisableUnlockObject() {
    co_await Wait(kHideAfterOpeningSeconds);
    gameObject().SetActive(false);
}

}  // namespace depot
