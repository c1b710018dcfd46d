// WorkersManager: the hired workers of a level. It keeps the roster of their TargetSetters, the
// two cyclic counters over the open machines and ports that all workers share (so consecutive
// requests go to consecutive places), and the stack size and walking speed of every worker.
// Depends on: platform/scene, GameManager, TargetSetter.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"

namespace depot {

class TargetSetter;

class WorkersManager : public ComponentOf<WorkersManager> {
  public:
    static constexpr std::string_view kTypeName = "WorkersManager";

    int machineIndex = 0;  // the machine index handed out last
    int portIndex = 0;     // the port index handed out last
    Ref<GameManager> gameManager;
    std::vector<Ref<TargetSetter>> workersSetters;  // every worker, in the order they came
    int maxHold = 0;                                // packages one worker carries
    float workerSpeed = 0.0f;                       // metres per second, every worker's agent

    void describe(Fields& f) override;

    void Start() override;

    // The next index into GameManager.activeMachines: one up, or back to 0 after the last entry.
    // Always 0 for a list of one entry or none; the caller checks the list before indexing it.
    int SetNextMachine();
    // The same over GameManager.activePorts.
    int SetNextPort();
    // The car at `selectedPort` is full: every worker walking to that stop position turns to the
    // next port one frame later. Other workers go on unchanged.
    void SetNextCar(const ObjectRef& selectedPort);
    // Gives every registered worker's agent `workerSpeed`.
    void UpdateWorkersSpeed();
};

// One step of a counter over a list of `count` entries: up by one while below the last index,
// otherwise 0 (also for an index below 0).
int NextCyclicIndex(int index, std::size_t count);

}  // namespace depot
