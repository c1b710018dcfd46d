// UnlockMachine: restore, completion and the opening sequence.
#include "game/unlocks/UnlockMachine.h"

#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/core/StoredValues.h"
#include "game/progression/TasksManager.h"
#include "game/unlocks/OpeningEffects.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

void UnlockMachine::describe(Fields& f) {
    f.scene("price", price);
    f.scene("targetMachine", targetMachine);
    f.scene("unlockUI", unlockUI);
    f.scene("workerPosition", workerPosition);
    f.scene("stockTable", stockTable);
    f.scene("mover", mover);
    f.scene("nextMachine", nextMachine);
    f.scene("nextArea", nextArea);
    f.scene("seperationObject", seperationObject);
    f.scene("newSeperator", newSeperator);
    f.scene("gameManager", gameManager);
    f.scene("unlockPriceText", unlockPriceText);
    f.state("_isInside", _isInside);
    f.state("_unlocked", _unlocked);
    f.scene("machineName", machineName);
    f.scene("vipMachine", vipMachine);
    f.scene("nextMachineAvailable", nextMachineAvailable);
    f.scene("expand", expand);
    f.scene("newSeperatorAvailable", newSeperatorAvailable);
    f.scene("player", player);
    f.scene("unlockMoneyTemplate", unlockMoneyTemplate);
    f.scene("unlockFill", unlockFill);
    f.state("_fullPrice", _fullPrice);
}

// An opened zone re-opens at once and leaves its price label alone; a locked one shows what is
// left to pay. Its visibility stays as the scene or the previous zone made it.
void UnlockMachine::Start() {
    CheckReferences();
    const Store& store = engine().store();
    if (store.GetString(machineName, "") == keys::kUnlocked) {
        StartRoutine(ActivateMachine(0.0));
        return;
    }
    price = ReadRemainingPrice(store, PriceKey(), price, gameObject().Path());
    ShowPrice();
    // The display starts hidden in the scene, so that a zone bought earlier never shows it.
    SetShown(unlockUI, true);
}

std::string UnlockMachine::PriceKey() const {
    return keys::MachinePrice(machineName);
}

glm::vec3 UnlockMachine::BillTarget() const {
    return transform().position();
}

void UnlockMachine::OnPricePaid() {
    PostGameEvent(*this, GameEventKind::zoneOpened, gameObject().Path(), _fullPrice);
    StartRoutine(ActivateMachine(kMachineDelaySeconds));
    TasksManager::OnAddGameExp(kUnlockExperience);
}

Routine UnlockMachine::ActivateMachine(double time) {
    _unlocked = true;
    SetShown(mover, true);
    SetShown(unlockUI, false);
    co_await Wait(time);
    // The display and the mover changed at the payment already.
    OpenMachine(*this, gameManager.get(),
                MachineOpening{.targetMachine = targetMachine,
                               .stockTable = stockTable,
                               .workerPosition = workerPosition,
                               .nextMachine = nextMachine,
                               .machineName = machineName,
                               .vipMachine = vipMachine,
                               .nextMachineAvailable = nextMachineAvailable});
    if (expand) {
        SetShown(seperationObject, false);
        SetShown(nextArea, true);
        if (newSeperatorAvailable) {
            SetShown(newSeperator, true);
        }
    }
}

}  // namespace depot
