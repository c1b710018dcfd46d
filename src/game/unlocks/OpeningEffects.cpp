// OpeningEffects: see the header.
#include "game/unlocks/OpeningEffects.h"

#include <algorithm>

#include "game/cars/CarsFactoryManager.h"
#include "platform/Log.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {
constexpr double kFirstCarWaitSeconds = 0.0;
}

void PlayBoughtFeedback(GameObject& opened) {
    if (auto* burst = opened.GetComponent<ParticleEffect>()) {
        burst->Play();
    }
    if (auto* sound = opened.GetComponent<AudioSource>()) {
        sound->Play();
    }
}

void CallFirstCar(Behaviour& caller, int portNumber) {
    CarsFactoryManager* factory = caller.scene().FindObjectOfType<CarsFactoryManager>();
    if (!factory) {
        Log::Error("'{}' opened port {} in a scene without a CarsFactoryManager; no car comes",
                   caller.gameObject().Path(), portNumber);
        return;
    }
    caller.StartRoutine(factory->CreateNewCar(portNumber, kFirstCarWaitSeconds));
}

void RegisterPort(Behaviour& caller, GameManager* gameManager,
                  const ObjectRef& portWorkerPosition) {
    if (!gameManager || !portWorkerPosition) {
        Log::Error("'{}' has no gameManager or portWorkerPosition; workers do not serve its port",
                   caller.gameObject().Path());
        return;
    }
    gameManager->activePorts.push_back(portWorkerPosition);
}

void RegisterMachine(Behaviour& caller, GameManager* gameManager, const ObjectRef& workerPosition) {
    if (!gameManager || !workerPosition) {
        Log::Error("'{}' has no gameManager or workerPosition; workers do not serve its machine",
                   caller.gameObject().Path());
        return;
    }
    gameManager->activeMachines.push_back(workerPosition);
}

void UnregisterPort(GameManager* gameManager, const ObjectRef& portWorkerPosition) {
    if (!gameManager || !portWorkerPosition) {
        return;
    }
    std::vector<ObjectRef>& ports = gameManager->activePorts;
    const auto listed = std::find(ports.begin(), ports.end(), portWorkerPosition);
    if (listed != ports.end()) {
        ports.erase(listed);
    }
}

}  // namespace depot
