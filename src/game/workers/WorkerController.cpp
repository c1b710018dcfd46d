// WorkerController: arriving at a stock table, loading from it, and stopping at a port.
#include "game/workers/WorkerController.h"

#include <algorithm>

#include "game/production/IntervalTimer.h"
#include "game/production/PackageController.h"
#include "game/production/PackageKinds.h"
#include "game/workers/TargetSetter.h"
#include "game/workers/WorkersManager.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavAgent.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

void WorkerController::describe(Fields& f) {
    f.state("_waitTime", _waitTime);
    f.state("_elapsed", _elapsed);
    f.scene("holdPlace", holdPlace);
    f.state("nextMachineTable", nextMachineTable);
    f.state("_selectedStockTable", _selectedStockTable);
    f.state("_insideReadyPackagesStock", _insideReadyPackagesStock);
    f.scene("yAxisUp", yAxisUp);
    f.state("gameManager", gameManager);
    f.state("workersManager", workersManager);
    f.scene("targetSetter", targetSetter);
    f.state("_isLoading", _isLoading);
    f.state("selectedStopPosition", selectedStopPosition);
}

// A missing reference is only reported here: the component keeps running, so the other methods
// check each reference again before using it.
void WorkerController::Start() {
    gameManager = scene().FindObjectOfType<GameManager>();
    workersManager = scene().FindObjectOfType<WorkersManager>();
    if (!holdPlace || !targetSetter || !workersManager) {
        Log::Error(
            "The worker '{}' needs a holdPlace, a targetSetter and a WorkersManager in the "
            "scene; it loads nothing",
            gameObject().Path());
    }
}

void WorkerController::FixedUpdate() {
    // The order of the two conditions matters: away from a table TickInterval is not called at
    // all, so _elapsed stands still between visits.
    if (_insideReadyPackagesStock && TickInterval(_elapsed, _waitTime, FixedDeltaTime())) {
        LoadReadyPackages();
    }
}

// Works on lasting contact rather than on entry, so a worker already standing in a table's trigger
// when nextMachineTable changes to that table still starts loading. Other tables, a worker with
// packages in hand and a load already under way are passed over.
void WorkerController::OnTriggerStay(Collider& other) {
    GameObject& table = other.gameObject();
    if (!table.CompareTag(tags::kPackagesStockTable) || !(nextMachineTable == ObjectRef(&table)) ||
        carriedCount() > 0 || _isLoading) {
        return;
    }
    // Set before the routine starts: the trigger keeps reporting during the half-second wait, and
    // each report would otherwise start another ActivateLoading.
    _isLoading = true;
    StartRoutine(ActivateLoading(&table));
}

void WorkerController::OnTriggerEnter(Collider& other) {
    GameObject& place = other.gameObject();
    if (place.CompareTag(tags::kCentralPosition)) {
        _isLoading = false;
        return;
    }
    // The stop remembered in selectedStopPosition is ignored until FinishLoading clears it, so
    // touching the same trigger again does not halt a worker that is leaving it.
    if (!place.CompareTag(tags::kPortStopPosition) || selectedStopPosition == ObjectRef(&place)) {
        return;
    }
    // The stop position of a port that is not open gets no car: stopping there would be for good.
    const GameManager* places = gameManager.get();
    if (!places || std::find(places->activePorts.begin(), places->activePorts.end(),
                             ObjectRef(&place)) == places->activePorts.end()) {
        return;
    }
    selectedStopPosition = &place;
    TargetSetter* steering = targetSetter.get();
    if (NavAgent* agent = steering ? steering->pathAgent.get() : nullptr) {
        agent->isStopped = true;
    }
    if (steering) {
        steering->UpdateAnimation();
    }
}

// The table is passed by value because the coroutine goes on after OnTriggerStay has returned.
// Nothing here halts the agent until the wait is over; _insideReadyPackagesStock then lets
// FixedUpdate begin the loading steps.
Routine WorkerController::ActivateLoading(ObjectRef targetTable) {
    co_await Wait(kLoadingStartSeconds);
    _selectedStockTable = targetTable;
    _insideReadyPackagesStock = true;
    TargetSetter* steering = targetSetter.get();
    if (NavAgent* agent = steering ? steering->pathAgent.get() : nullptr) {
        agent->isStopped = true;
    }
    if (steering) {
        steering->UpdateAnimation();
    }
}

// Takes one package at most per call. When the table is empty or its top package is not ready, the
// worker stays and the next interval tries again; packages further down are not tried.
void WorkerController::LoadReadyPackages() {
    GameObject* table = _selectedStockTable.get();
    GameObject* hold = holdPlace.get();
    const WorkersManager* manager = workersManager.get();
    if (!hold || !manager) {
        return;
    }
    if (!table || !table->activeInHierarchy()) {
        // The table is gone: the worker goes on with what it has instead of waiting for good.
        FinishLoading();
        return;
    }
    // A stack size below one would send the worker to a port with empty hands, where it stays.
    const int limit = std::max(manager->maxHold, 1);
    const int held = carriedCount();
    Transform& stack = table->transform;
    if (stack.childCount() > 0 && held < limit) {
        // The last child counts as the top of the stack, so packages leave in the reverse of their
        // child order.
        GameObject& package = *stack.GetChild(stack.childCount() - 1);
        auto* motion = package.GetComponent<PackageController>();
        if (motion && motion->isReady) {
            // The height comes from the count before this package: with yAxisUp 0.5 and two
            // already held, the third goes to 1.0 above holdPlace.
            HandOverPackage(package, *hold,
                            glm::vec3{0.0f, yAxisUp * static_cast<float>(held), 0.0f},
                            HandOverPath::straight);
        }
    }
    // Counted afresh, since held dates from before the hand-over.
    if (carriedCount() >= limit) {
        FinishLoading();
    }
    if (TargetSetter* steering = targetSetter.get()) {
        steering->UpdateAnimation();
    }
}

// Both loading flags and the remembered stop are cleared first, even without a targetSetter, so
// the worker can load again and can stop again at the port it used last.
void WorkerController::FinishLoading() {
    selectedStopPosition = ObjectRef();
    _insideReadyPackagesStock = false;
    _isLoading = false;
    TargetSetter* steering = targetSetter.get();
    if (!steering) {
        return;
    }
    // Empty hands occur only when the table vanished before the first package, as a full stack
    // holds at least one.
    if (carriedCount() > 0) {
        steering->StartRoutine(steering->SetNextPort());
    } else {
        steering->StartRoutine(steering->SetNextMachine());
    }
}

// The children of holdPlace are the only record of the load, so whatever adds or removes a child
// there changes the count. A missing holdPlace counts as empty.
int WorkerController::carriedCount() const {
    const GameObject* hold = holdPlace.get();
    return hold ? hold->transform.childCount() : 0;
}

}  // namespace depot
