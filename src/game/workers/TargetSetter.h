// TargetSetter: the steering half of a hired worker. It registers the worker with the
// WorkersManager before its first frame, sends the worker to the stock table of an open machine
// while its hands are empty and to the stop position of an open port while it carries, on its
// NavAgent, and sets the worker's four poses. A target that is no longer open or cannot be
// reached on the navigation mesh is passed over for the next one.
// Depends on: platform/scene, platform/nav (NavAgent, NavigationSystem), GameManager,
// WorkersManager, WorkerController.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "game/core/GameManager.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scenenav/NavAgent.h"

namespace depot {

class NavigationSystem;
class WorkerController;
class WorkersManager;

class TargetSetter : public ComponentOf<TargetSetter> {
  public:
    static constexpr std::string_view kTypeName = "TargetSetter";
    static constexpr std::string_view kRun = "run";
    static constexpr std::string_view kStand = "stand";
    static constexpr std::string_view kRunHold = "runHold";
    static constexpr std::string_view kStandHold = "standHold";
    // With no open target to go to, the worker asks again after this many seconds.
    static constexpr double kRetrySeconds = 1.0;
    // A walking worker that moved less than kStallDistance metres in kStallSeconds while still
    // farther than kArrivedDistance from its destination is stuck and takes the next target.
    static constexpr float kStallSeconds = 3.0f;
    static constexpr float kStallDistance = 0.1f;
    static constexpr float kArrivedDistance = 2.0f;

    Ref<Animator> animator;
    Ref<NavAgent> pathAgent;
    Ref<WorkerController> workerController;
    Ref<GameManager> gameManager;
    Ref<WorkersManager> workersManager;
    ObjectRef holdPlace;   // carried packages are its children
    ObjectRef targetPort;  // the port stop position the worker was last sent to
    bool secondWorker = false;
    int _machineIndex = 0;
    int _portIndex = 0;
    bool isMovingToPort = false;
    float waitTime = 0.0f;  // seconds before the next sequence acts
    float _staticWaitTime = 0.5f;
    // What the agent walks to and how long it has not moved (the stall watch), and whether a
    // retry after finding nothing open is already waiting.
    ObjectRef _destinationObject;
    float _stalledSeconds = 0.0f;
    bool _retryPending = false;

    void describe(Fields& f) override;

    void Start() override;
    void FixedUpdate() override;

    // Timed sequences: send the worker to a machine (empty hands only) or to a port (while it
    // carries); each acts `waitTime` seconds after it starts.
    Routine SetNextMachine();
    Routine SetNextPort();
    // Sets the four poses from whether the worker carries and whether it walks.
    void UpdateAnimation();

    int carriedCount() const;

  private:
    // The open, reachable entry of the machines (or ports) at `index`; each entry that is not is
    // passed over for the next index of the shared counter. Null when none is.
    void SendToNext(bool toPort);
    GameObject* ChooseTarget(bool port, int& index);
    bool IsOpen(const GameObject& place) const;
    bool Reachable(const GameObject& place);
    // Stops the worker and starts the sequence that fits its hands; it draws the next index.
    void Redispatch();
    void WatchTarget();
    Routine RetryLater();
    bool CheckReferences();

    Ref<NavigationSystem> navigation_;
    glm::vec3 stallAnchor_{0.0f};  // where the worker stood when the stall watch last reset
    bool warned_ = false;
};

}  // namespace depot
