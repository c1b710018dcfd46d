// UnlockMachineWithRV: the fill, the video request and the grant.
#include "game/unlocks/UnlockMachineWithRV.h"

#include "game/ads/MyAdsManager.h"
#include "game/core/SaveKeys.h"
#include "game/core/TutorialManager.h"
#include "game/production/PackageKinds.h"
#include "game/progression/TasksManager.h"
#include "game/unlocks/Reveal.h"
#include "game/unlocks/RewardPadFill.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

void UnlockMachineWithRV::describe(Fields& f) {
    f.scene("targetMachine", targetMachine);
    f.scene("unlockUI", unlockUI);
    f.scene("workerPosition", workerPosition);
    f.scene("stockTable", stockTable);
    f.scene("mover", mover);
    f.scene("nextMachine", nextMachine);
    f.scene("gameManager", gameManager);
    f.state("_unlocked", _unlocked);
    f.scene("machineName", machineName);
    f.scene("vipMachine", vipMachine);
    f.scene("waitTime", waitTime);
    f.state("elapsed", elapsed);
    f.scene("progressBar", progressBar);
    f.state("playerInside", playerInside);
    f.scene("nextMachineAvailable", nextMachineAvailable);
}

void UnlockMachineWithRV::Start() {
    if (!gameManager) {
        Log::Error("The video pad '{}' has no gameManager; it does not fill", gameObject().Path());
    }
    if (engine().store().GetString(machineName, "") == keys::kUnlocked) {
        ActivateMachine();
    }
}

void UnlockMachineWithRV::Update() {
    const GameManager* manager = gameManager.get();
    if (!playerInside || !manager || manager->isClicked || _unlocked) {
        return;
    }
    if (AdvancePadFill(elapsed, waitTime, DeltaTime(), progressBar.get())) {
        StartRewardAd();
        ShowEmptyFill(progressBar.get());
    }
}

void UnlockMachineWithRV::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tags::kCenterPlayer)) {
        playerInside = true;
    }
}

void UnlockMachineWithRV::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kCenterPlayer)) {
        playerInside = false;
        ResetPadFill(elapsed, progressBar.get());
    }
}

// The grant is bound to a handle: it may arrive after the pad's scene has gone.
void UnlockMachineWithRV::StartRewardAd() {
    playerInside = false;
    MyAdsManager* ads = MyAdsManager::instance.get();
    if (!ads) {
        Log::Error("The video pad '{}' finds no MyAdsManager", gameObject().Path());
        return;
    }
    ads->ResetAdInterval();
    ads->PlayRV([self = Ref<UnlockMachineWithRV>(this)] {
        if (UnlockMachineWithRV* pad = self.get()) {
            pad->SetMachineAsPurchased();
        }
    });
}

void UnlockMachineWithRV::SetMachineAsPurchased() {
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ResetAdTimer();
    }
    ActivateMachine();
    TasksManager::OnAddGameExp(kUnlockExperience);
}

void UnlockMachineWithRV::ActivateMachine() {
    _unlocked = true;
    SetShown(unlockUI, false);
    SetShown(targetMachine, true);
    StartRoutine(ActivateStockTable());
    engine().store().SetString(machineName, keys::kUnlocked);
    if (machineName == kTutorialMachine) {
        engine().store().SetString(keys::kTutorial, keys::kCompleted);
        if (TutorialManager* tutorial = scene().FindObjectOfType<TutorialManager>()) {
            SetShown(tutorial->tutorialObject, false);
        }
    }
    if (!vipMachine) {
        GiveToWorkers();
    }
    SetShown(mover, true);
    if (nextMachineAvailable) {
        SetShown(nextMachine, true);
    }
}

void UnlockMachineWithRV::GiveToWorkers() {
    GameManager* manager = gameManager.get();
    if (!manager || !workerPosition) {
        Log::Error(
            "The video pad '{}' has no gameManager or workerPosition; workers do not serve "
            "its machine",
            gameObject().Path());
        return;
    }
    manager->activeMachines.push_back(workerPosition);
}

Routine UnlockMachineWithRV::ActivateStockTable() {
    co_await Wait(kStockTableDelaySeconds);
    SetShown(stockTable, true);
    enabled = false;
}

}  // namespace depot
