// PortOpening: what opening a port does to the scene, shared by the port pay zone and the
// rewarded-video port pad: calling the port's first car, registering its stop position for the
// workers and drones, and taking a closed port's stop position off that list.
// Depends on: CarsFactoryManager, GameManager.
#pragma once

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"

namespace depot {

// Starts the first car for `portNumber` at once, as a timed sequence owned by `caller`.
void CallFirstCar(Behaviour& caller, int portNumber);
// Appends the port's stop position to GameManager.activePorts.
void RegisterPort(Behaviour& caller, GameManager* gameManager, const ObjectRef& portWorkerPosition);
// Removes the first listing of a closed port's stop position, if any.
void UnregisterPort(GameManager* gameManager, const ObjectRef& portWorkerPosition);

}  // namespace depot
