// OpeningEffects: what opening a port or a machine does to the rest of the scene, shared by the
// pay zones and the video pads: calling a port's first car, registering its stop position for the
// workers and drones (and taking a closed port's off that list), and giving a normal machine's
// stock table to the workers; and the burst and sound of something bought.
// Depends on: CarsFactoryManager, GameManager, platform/scene (ParticleEffect, AudioSource).
#pragma once

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"

namespace depot {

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
