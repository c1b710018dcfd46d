// WorkersManager: the shared counters, the roster and the workers' speed.
#include "game/workers/WorkersManager.h"

#include "game/workers/TargetSetter.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scenenav/NavAgent.h"

namespace depot {

int NextCyclicIndex(int index, std::size_t count) {
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // Adding one to the index, not subtracting one from count, keeps an empty list from wrapping.
    // With three entries 0, 1, 2 lead to 1, 2, 0; an index left beyond a shortened list also
    // returns to 0.
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= count) {
        return 0;
    }
    return index + 1;
}

void WorkersManager::describe(Fields& f) {
    f.scene("machineIndex", machineIndex);
    f.scene("portIndex", portIndex);
    f.scene("gameManager", gameManager);
    f.state("workersSetters", workersSetters);
    f.state("maxHold", maxHold);
    f.state("workerSpeed", workerSpeed);
}

void WorkersManager::Start() {
    if (!gameManager) {
        Log::Error("The workers manager '{}' has no gameManager; workers find no machines or ports",
                   gameObject().Path());
    }
}

// The counter moves before it is returned, so from 0 with several machines open the first request
// gets 1. A missing gameManager counts as an empty list and resets the counter to 0.
int WorkersManager::SetNextMachine() {
    const GameManager* places = gameManager.get();
    machineIndex = NextCyclicIndex(machineIndex, places ? places->activeMachines.size() : 0);
    return machineIndex;
}

int WorkersManager::SetNextPort() {
    const GameManager* places = gameManager.get();
    portIndex = NextCyclicIndex(portIndex, places ? places->activePorts.size() : 0);
    return portIndex;
}

void WorkersManager::SetNextCar(const ObjectRef& selectedPort) {
    // Without this check an empty port could match workers whose targetPort is not set.
    if (!selectedPort) {
        return;
    }
    for (const Ref<TargetSetter>& ref : workersSetters) {
        TargetSetter* worker = ref.get();
        if (!worker || !worker->isMovingToPort || !(worker->targetPort == selectedPort)) {
            continue;
        }
        worker->waitTime = 0.0f;
        if (NavAgent* agent = worker->pathAgent.get()) {
            agent->isStopped = true;
        }
        // Run by the worker itself, so the sequence never outlives the worker it steers.
        worker->StartRoutine(worker->SetNextPort());
    }
}

// Agents receive a copy of workerSpeed at the time of the call, so a later change to it needs
// another call.
void WorkersManager::UpdateWorkersSpeed() {
    for (const Ref<TargetSetter>& ref : workersSetters) {
        const TargetSetter* worker = ref.get();
        if (NavAgent* agent = worker ? worker->pathAgent.get() : nullptr) {
            agent->speed = workerSpeed;
        }
    }
}

}  // namespace depot
