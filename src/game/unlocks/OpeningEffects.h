// OpeningEffects: what opening a port or a machine does to the rest of the scene, shared by the
// pay zones and the video pads: the opening of a machine and of a port, calling a port's first
// car, registering its stop position for the workers and drones (and taking a closed port's off
// that list), giving a normal machine's stock table to the workers, completing the tutorial; and
// the burst and sound of something bought.
// Depends on: CarCaller (the car factory), GameManager, TutorialManager, SaveKeys, platform/scene
// (ParticleEffect, AudioSource).
#pragma once

#include <string_view>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace depot {

inline constexpr double kStockTableDelaySeconds = 0.2;   // after the machine
inline constexpr double kHideAfterOpeningSeconds = 5.0;  // a port's zone or pad, once open

// The parts of a machine that its pay zone or video pad opens.
struct MachineOpening {
    ObjectRef unlockUI{};
    ObjectRef targetMachine{};
    ObjectRef stockTable{};
    ObjectRef workerPosition{};
    ObjectRef mover{};
    ObjectRef nextMachine{};
    std::string_view machineName{};
    bool vipMachine = false;
    bool nextMachineAvailable = false;
    bool completesTutorial = false;
};

// Opens a machine, in this order: hides the zone's display, shows the machine, starts
// ActivateStockTable, stores the machine as open, completes the tutorial when asked, gives the
// stock table to the workers unless the machine is VIP, shows the mover, and shows the next
// machine's zone when there is one.
void OpenMachine(Behaviour& zone, GameManager* gameManager, const MachineOpening& machine);
// Waits 0.2 s, shows the stock table and switches the zone's component off.
Routine ActivateStockTable(Behaviour& zone, ObjectRef stockTable);

// The parts of a port that its pay zone or video pad opens.
struct PortOpening {
    ObjectRef unlockUI{};
    ObjectRef portWorkerPosition{};
    ObjectRef upgradeUI{};
    ObjectRef nextPort{};
    ObjectRef nextMachine{};
    int portNumber = 0;
    bool nextPortAvailable = false;
    bool nextMachineAvailable = false;
    bool completesTutorial = false;
    // Whether a port re-opened at start gives its stop position to the workers again (the pay
    // zone does; the video pad leaves the list as the scene has it).
    bool listedAgainAtStart = false;
};

// Opens a port, in this order: hides the zone's display; when just `bought`, calls the first car
// and stores the port as the last one opened; gives the stop position to the workers (see
// PortOpening); shows the upgrade display, the next port's and next machine's zones when there
// are ones; completes the tutorial when asked; and starts DisableUnlockObject.
void OpenPort(Behaviour& zone, GameManager* gameManager, const PortOpening& port, bool bought);
// Waits 5 s and hides the zone's own object.
Routine DisableUnlockObject(Behaviour& zone);

// Stores the tutorial as completed and hides the scene's tutorial display.
void CompleteTutorial(Behaviour& caller);

// Starts the first car for `portNumber` at once, as a timed sequence owned by `caller`.
void CallFirstCar(Behaviour& caller, int portNumber);
// Appends the port's stop position to GameManager.activePorts.
void RegisterPort(Behaviour& caller, GameManager* gameManager, const ObjectRef& portWorkerPosition);
// Appends a normal machine's stock table to GameManager.activeMachines.
void RegisterMachine(Behaviour& caller, GameManager* gameManager, const ObjectRef& workerPosition);
// Removes the first listing of a closed port's stop position, if any.
void UnregisterPort(GameManager* gameManager, const ObjectRef& portWorkerPosition);
// Plays the particle bursts and sounds on the object of what was just bought or opened (the
// scene gives a zone or pad its own, or none).
void PlayBoughtFeedback(GameObject& opened);

}  // namespace depot
