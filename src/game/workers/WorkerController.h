// WorkerController: the loading half of a hired worker. When the worker has walked into the
// stock table it was sent to with empty hands, it stops there after half a second and takes one
// ready package every 0.15 seconds onto its stack until it holds WorkersManager.maxHold, then
// sends the worker on to a port; it stops the worker at the first open port's stop position it
// walks into after loading. The car loading place unloads it and sends it on (CarManager).
// Depends on: platform/scene, GameManager, WorkersManager, TargetSetter, PackageController.
#pragma once

#include <string_view>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"

namespace depot {

class TargetSetter;
class WorkersManager;

class WorkerController : public ComponentOf<WorkerController> {
  public:
    static constexpr std::string_view kTypeName = "WorkerController";
    static constexpr double kLoadingStartSeconds = 0.5;

    float _waitTime = 0.15f;  // seconds between two packages taken
    float _elapsed = 0.0f;
    ObjectRef holdPlace;         // the carry point, the same as TargetSetter.holdPlace
    ObjectRef nextMachineTable;  // the stock table the worker was last sent to
    ObjectRef _selectedStockTable;
    bool _insideReadyPackagesStock = false;
    float yAxisUp = 0.5f;  // vertical spacing of the carried stack, in holdPlace's space
    Ref<GameManager> gameManager;
    Ref<WorkersManager> workersManager;
    Ref<TargetSetter> targetSetter;
    bool _isLoading = false;
    ObjectRef selectedStopPosition;  // the port stop position the worker last stopped at

    void describe(Fields& f) override;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // Starts loading from `targetTable` half a second from now.
    Routine ActivateLoading(ObjectRef targetTable);
    // One loading step: the table's top package if it is ready and the stack has room; a full
    // stack sends the worker to a port.
    void LoadReadyPackages();

  private:
    int carriedCount() const;
    void FinishLoading();
};

}  // namespace depot
