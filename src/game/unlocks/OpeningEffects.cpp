// OpeningEffects: see the header.
#include "game/unlocks/OpeningEffects.h"

#include <algorithm>

#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/core/TutorialManager.h"
#include "game/unlocks/CarCaller.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {
constexpr double kFirstCarWaitSeconds = 0.0;
}

void OpenMachine(Behaviour& zone, GameManager* gameManager, const MachineOpening& machine) {
    SetShown(machine.unlockUI, false);
    SetShown(machine.targetMachine, true);
    // The routine waits on its own; the rest of the opening goes on without the stock table.
    zone.StartRoutine(ActivateStockTable(zone, machine.stockTable));
    // Stored under the machine's name, so names must differ or two machines share one unlocked
    // state.
    zone.engine().store().SetString(machine.machineName, keys::kUnlocked);
    if (machine.completesTutorial) {
        CompleteTutorial(zone);
    }
    // A VIP machine stays out of activeMachines, so neither the workers nor the guide arrow are
    // sent to it.
    if (!machine.vipMachine) {
        RegisterMachine(zone, gameManager, machine.workerPosition);
    }
    SetShown(machine.mover, true);
    if (machine.nextMachineAvailable) {
        SetShown(machine.nextMachine, true);
    }
}

// The table handle is taken by value because the routine outlives the call that made it; a
// reference could dangle after the wait. The zone is a reference and must still exist when the
// wait ends.
Routine ActivateStockTable(Behaviour& zone, ObjectRef stockTable) {
    co_await Wait(kStockTableDelaySeconds);
    SetShown(stockTable, true);
    zone.enabled = false;
}

void OpenPort(Behaviour& zone, GameManager* gameManager, const PortOpening& port, bool bought) {
    SetShown(port.unlockUI, false);
    // Only a purchase calls a car and writes the store; a port opened again without one does
    // neither, and is listed for workers only if listedAgainAtStart is set.
    if (bought) {
        CallFirstCar(zone, port.portNumber);
        // One number serves all ports, so each purchase replaces the last: after buying port 2 and
        // then port 3 the store holds 3.
        zone.engine().store().SetInt(keys::kUnlockedPort, port.portNumber);
    }
    if (bought || port.listedAgainAtStart) {
        RegisterPort(zone, gameManager, port.portWorkerPosition);
    }
    SetShown(port.upgradeUI, true);
    if (port.nextPortAvailable) {
        SetShown(port.nextPort, true);
    }
    if (port.nextMachineAvailable) {
        SetShown(port.nextMachine, true);
    }
    if (port.completesTutorial) {
        CompleteTutorial(zone);
    }
    zone.StartRoutine(DisableUnlockObject(zone));
}

// Hides the zone's whole object, where the machine's routine only disables the behaviour.
Routine DisableUnlockObject(Behaviour& zone) {
    co_await Wait(kHideAfterOpeningSeconds);
    zone.gameObject().SetActive(false);
}

// Stores the flag first, so the tutorial counts as done even in a scene without a TutorialManager.
// The guide arrow waits for this value. A repeated call writes the same value again.
void CompleteTutorial(Behaviour& caller) {
    caller.engine().store().SetString(keys::kTutorial, keys::kCompleted);
    if (TutorialManager* tutorial = caller.scene().FindObjectOfType<TutorialManager>()) {
        SetShown(tutorial->tutorialObject, false);
    }
}

// Both effects are optional and independent: an object with only a sound plays just that.
void PlayBoughtFeedback(GameObject& opened) {
    if (auto* burst = opened.GetComponent<ParticleEffect>()) {
        burst->Play();
    }
    if (auto* sound = opened.GetComponent<AudioSource>()) {
        sound->Play();
    }
}

// Without a factory only the car is missing; the caller still goes on to list and show the port.
void CallFirstCar(Behaviour& caller, int portNumber) {
    CarCaller* factory = caller.scene().FindObjectOfType<CarCaller>();
    if (!factory) {
        Log::Error("'{}' opened port {} in a scene without a CarsFactoryManager; no car comes",
                   caller.gameObject().Path(), portNumber);
        return;
    }
    // CreateNewCar only hands back the sequence; starting it on the caller is what makes it run.
    caller.StartRoutine(factory->CreateNewCar(portNumber, kFirstCarWaitSeconds));
}

void RegisterPort(Behaviour& caller, GameManager* gameManager,
                  const ObjectRef& portWorkerPosition) {
    if (!gameManager || !portWorkerPosition) {
        Log::Error("'{}' has no gameManager or portWorkerPosition; workers do not serve its port",
                   caller.gameObject().Path());
        return;
    }
    // No check for duplicates: registering a port twice lists it twice, and UnregisterPort takes
    // out one entry per call.
    gameManager->activePorts.push_back(portWorkerPosition);
}

void RegisterMachine(Behaviour& caller, GameManager* gameManager, const ObjectRef& workerPosition) {
    if (!gameManager || !workerPosition) {
        Log::Error("'{}' has no gameManager or workerPosition; workers do not serve its machine",
                   caller.gameObject().Path());
        return;
    }
    // The worker position stands for the machine in this list; the guide arrow points at it and
    // looks for packages among its children.
    gameManager->activeMachines.push_back(workerPosition);
}

void UnregisterPort(GameManager* gameManager, const ObjectRef& portWorkerPosition) {
    // Quiet, unlike RegisterPort, which refuses the same missing references, so there is nothing
    // to take out.
    if (!gameManager || !portWorkerPosition) {
        return;
    }
    std::vector<ObjectRef>& ports = gameManager->activePorts;
    const auto listed = std::find(ports.begin(), ports.end(), portWorkerPosition);
    // Erasing end() would be undefined behaviour, so a port that was never listed is passed over.
    // The other ports keep their order.
    if (listed != ports.end()) {
        ports.erase(listed);
    }
}

}  // namespace depot
