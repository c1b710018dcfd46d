// UnlockMachineWithRV: the fill, the video request and the grant.
#include "game/unlocks/UnlockMachineWithRV.h"

#include "game/ads/MyAdsManager.h"
#include "game/core/GameEventPost.h"
#include "game/core/SaveKeys.h"
#include "game/production/PackageKinds.h"
#include "game/progression/TasksManager.h"
#include "game/unlocks/OpeningEffects.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"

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
    // This override replaces the base Start, so the check for a missing gameManager runs only
    // through this explicit call.
    RewardPad::Start();
    // The restore goes straight to ActivateMachine, past SetMachineAsPurchased; otherwise each
    // start with an opened pad would post the event and add 5 experience again.
    if (engine().store().GetString(machineName, "") == keys::kUnlocked) {
        ActivateMachine();
    }
}

void UnlockMachineWithRV::SetMachineAsPurchased() {
    // The amount is 0 because a video, not money, paid for the machine.
    PostGameEvent(*this, GameEventKind::zoneOpened, gameObject().Path(), 0);
    // The ads manager is optional here: without it the timer reset is skipped, but the machine
    // still opens and the experience is granted.
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ResetAdTimer();
    }
    ActivateMachine();
    TasksManager::OnAddGameExp(kUnlockExperience);
}

void UnlockMachineWithRV::ActivateMachine() {
    // Makes CanFill false, so Update stops filling the pad and no second video is requested for an
    // open machine.
    _unlocked = true;
    // Unlike UnlockMachine, which changes its display and mover at the payment, this pad passes
    // both along for OpenMachine to handle. OpenMachine also stores the mark that Start reads.
    // completesTutorial is true for "Machine 1" and false for "Machine 2", and it is passed on a
    // restore as well.
    OpenMachine(*this, gameManager.get(),
                MachineOpening{.unlockUI = unlockUI,
                               .targetMachine = targetMachine,
                               .stockTable = stockTable,
                               .workerPosition = workerPosition,
                               .mover = mover,
                               .nextMachine = nextMachine,
                               .machineName = machineName,
                               .vipMachine = vipMachine,
                               .nextMachineAvailable = nextMachineAvailable,
                               .completesTutorial = machineName == kTutorialMachine});
}

}  // namespace depot
