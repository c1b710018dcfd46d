// TargetSetter: registration, the machine and port sequences, the target watch and the poses.
#include "game/workers/TargetSetter.h"

#include <algorithm>

#include "game/workers/WorkerController.h"
#include "game/workers/WorkersManager.h"
#include "platform/GroundMaths.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavigationSystem.h"

namespace depot {

namespace {

bool Lists(const std::vector<ObjectRef>& places, const GameObject& place) {
    return std::find(places.begin(), places.end(), ObjectRef(&place)) != places.end();
}

}  // namespace

void TargetSetter::describe(Fields& f) {
    f.scene("animator", animator);
    f.scene("pathAgent", pathAgent);
    f.scene("workerController", workerController);
    f.state("gameManager", gameManager);
    f.state("workersManager", workersManager);
    f.scene("holdPlace", holdPlace);
    f.state("targetPort", targetPort);
    f.scene("secondWorker", secondWorker);
    f.state("_machineIndex", _machineIndex);
    f.state("_portIndex", _portIndex);
    f.state("isMovingToPort", isMovingToPort);
    f.state("waitTime", waitTime);
    f.state("_staticWaitTime", _staticWaitTime);
    f.state("_destinationObject", _destinationObject);
    f.state("_stalledSeconds", _stalledSeconds);
    f.state("_retryPending", _retryPending);
}

void TargetSetter::Start() {
    // SetNextMachine waits on this value, so it is set before the sequence starts; with the
    // default the first trip begins after half a second.
    waitTime = _staticWaitTime;
    gameManager = scene().FindObjectOfType<GameManager>();
    workersManager = scene().FindObjectOfType<WorkersManager>();
    navigation_ = NavigationSystem::Find(scene());
    stallAnchor_ = transform().position();
    if (WorkersManager* manager = workersManager.get()) {
        manager->workersSetters.emplace_back(this);
        if (NavAgent* agent = pathAgent.get()) {
            agent->speed = manager->workerSpeed;
        }
    }
    // A new worker stands until its first trip, which so draws from the shared counter and
    // spreads the workers over the machines.
    if (NavAgent* agent = pathAgent.get()) {
        agent->isStopped = true;
    }
    UpdateAnimation();
    if (CheckReferences()) {
        StartRoutine(SetNextMachine());
    }
}

bool TargetSetter::CheckReferences() {
    if (pathAgent && holdPlace && workerController && gameManager && workersManager) {
        return true;
    }
    // SendToNext repeats this check on every dispatch, so the flag keeps the log to one message.
    if (!warned_) {
        warned_ = true;
        Log::Error(
            "The worker '{}' needs a pathAgent, a holdPlace, a workerController, and a "
            "GameManager and a WorkersManager in the scene; it stands still",
            gameObject().Path());
    }
    return false;
}

void TargetSetter::FixedUpdate() {
    WatchTarget();
}

Routine TargetSetter::SetNextMachine() {
    co_await Wait(waitTime);
    SendToNext(false);
}

Routine TargetSetter::SetNextPort() {
    co_await Wait(waitTime);
    SendToNext(true);
}

// What either sequence does once its wait is over. A standing worker draws the next index from
// the shared counter; one already walking keeps its own. Only a worker with empty hands goes to
// a machine, and only one that carries packages goes to a port.
void TargetSetter::SendToNext(bool toPort) {
    // The wait goes back to the default here, so a different waitTime set from outside holds for
    // one sequence only.
    waitTime = _staticWaitTime;
    if (!CheckReferences()) {
        return;
    }
    NavAgent& agent = *pathAgent;
    // A reference, so that the indices ChooseTarget draws while it passes over closed places stay
    // with the worker.
    int& index = toPort ? _portIndex : _machineIndex;
    if (agent.isStopped) {
        index = toPort ? workersManager->SetNextPort() : workersManager->SetNextMachine();
    }
    isMovingToPort = toPort;
    // Goes ahead when purpose and hands agree: a port with packages or a machine without. A port
    // sequence that finds 0 packages compares true with false, so the agent keeps its course or
    // its stand and just the pose is refreshed.
    if (toPort == (carriedCount() > 0)) {
        if (GameObject* place = ChooseTarget(toPort, index)) {
            agent.SetDestination(place->transform.position());
            if (toPort) {
                targetPort = place;
            } else {
                workerController->nextMachineTable = place;
            }
            agent.isStopped = false;
            _destinationObject = place;
            // The stall watch times the way to this destination, not the standing before it.
            _stalledSeconds = 0.0f;
            stallAnchor_ = transform().position();
        } else {
            agent.isStopped = true;
            StartRoutine(RetryLater());
        }
    }
    UpdateAnimation();
}

// Tests at most as many indices as there are places and draws a new one after each failure. With
// three machines and index 1 closed, two draws are tested; if they fail too, a third is left in
// index and null is returned. An empty list returns null without a draw.
GameObject* TargetSetter::ChooseTarget(bool port, int& index) {
    const std::vector<ObjectRef>& places =
        port ? gameManager->activePorts : gameManager->activeMachines;
    for (std::size_t tried = 0; tried < places.size(); ++tried) {
        // An index kept from an earlier trip can lie past the end of a list that has shrunk: 2 is
        // no entry in a list of two.
        if (index >= 0 && static_cast<std::size_t>(index) < places.size()) {
            GameObject* place = places[static_cast<std::size_t>(index)].get();
            if (place && IsOpen(*place) && Reachable(*place)) {
                return place;
            }
        }
        index = port ? workersManager->SetNextPort() : workersManager->SetNextMachine();
    }
    return nullptr;
}

// Being in either list is enough, so WatchTarget can ask about its target without knowing whether
// it is a machine or a port.
bool TargetSetter::IsOpen(const GameObject& place) const {
    const GameManager* places = gameManager.get();
    return place.activeInHierarchy() && places &&
           (Lists(places->activeMachines, place) || Lists(places->activePorts, place));
}

bool TargetSetter::Reachable(const GameObject& place) {
    NavigationSystem* navigation = navigation_.get();
    // An empty path means no way there; without a navigation system every place counts as
    // reachable.
    return !navigation ||
           !navigation->FindPath(transform().position(), place.transform.position()).empty();
}

// With nothing open to go to, the worker stands and asks again a little later, once.
Routine TargetSetter::RetryLater() {
    if (_retryPending) {
        co_return;
    }
    _retryPending = true;
    co_await Wait(kRetrySeconds);
    // Cleared before the redispatch, so that another failed search can queue the next retry. The
    // worker may have set off or begun loading during the wait, so both are tested first.
    _retryPending = false;
    const NavAgent* agent = pathAgent.get();
    const WorkerController* loader = workerController.get();
    const bool loading = loader && (loader->_insideReadyPackagesStock || loader->_isLoading);
    if (agent && agent->isStopped && !loading) {
        Redispatch();
    }
}

void TargetSetter::Redispatch() {
    if (NavAgent* agent = pathAgent.get()) {
        // Stopping is what makes SendToNext draw a new index; a worker still walking would keep
        // its index and could be sent back to the place it is giving up.
        agent->isStopped = true;
    }
    _stalledSeconds = 0.0f;
    StartRoutine(carriedCount() > 0 ? SetNextPort() : SetNextMachine());
}

// A walking worker whose target closed, or who has been stuck short of it, takes the next one.
void TargetSetter::WatchTarget() {
    const NavAgent* agent = pathAgent.get();
    const glm::vec3 position = transform().position();
    if (!agent || agent->isStopped) {
        _stalledSeconds = 0.0f;
        stallAnchor_ = position;
        return;
    }
    const GameObject* target = _destinationObject.get();
    if (target && !IsOpen(*target)) {
        Log::Info("The worker '{}' finds '{}' closed and takes the next target",
                  gameObject().Path(), target->Path());
        Redispatch();
        return;
    }
    // Progress is measured from the anchor, not step by step, so a slow but steady walk resets the
    // timer with each 0.1 metres while jitter on the spot lets it run.
    if (HorizontalDistance(position, stallAnchor_) >= kStallDistance) {
        stallAnchor_ = position;
        _stalledSeconds = 0.0f;
        return;
    }
    _stalledSeconds += FixedDeltaTime();
    // After 3 seconds without progress, a worker 5 metres from its destination is redispatched,
    // but one at 1.5 metres is not, since within 2 metres it counts as arrived.
    if (_stalledSeconds >= kStallSeconds &&
        HorizontalDistance(position, agent->destination()) > kArrivedDistance) {
        Log::Info("The worker '{}' cannot get on toward its target and takes the next one",
                  gameObject().Path());
        Redispatch();
    }
}

void TargetSetter::UpdateAnimation() {
    Animator* pose = animator.get();
    const NavAgent* agent = pathAgent.get();
    if (!pose || !agent) {
        return;
    }
    const bool carrying = carriedCount() > 0;
    const bool walking = !agent->isStopped;
    // Exactly one of the four is true: a walking worker with two packages gets runHold and false
    // for the rest.
    pose->SetBool(kRun, walking && !carrying);
    pose->SetBool(kStand, !walking && !carrying);
    pose->SetBool(kRunHold, walking && carrying);
    pose->SetBool(kStandHold, !walking && carrying);
}

int TargetSetter::carriedCount() const {
    const GameObject* hold = holdPlace.get();
    return hold ? hold->transform.childCount() : 0;
}

}  // namespace depot
