// PackageMaker: the production sequence of a machine.
#include "game/production/PackageMaker.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

void PackageMaker::describe(Fields& f) {
    f.scene("packageMakerAnimator", packageMakerAnimator);
    f.scene("packageTemplate", packageTemplate);
    f.scene("stockTable", stockTable);
    f.state("_gameManager", _gameManager);
    f.scene("vipMachine", vipMachine);
    f.state("_waitTime", _waitTime);
}

// The references are tested before the routine starts, so a machine lacking one stays idle for
// good. A missing animator is only logged, because MakePackage tests for it again.
void PackageMaker::Start() {
    _gameManager = scene().FindObjectOfType<GameManager>();
    if (!_gameManager || !packageTemplate || !stockTable) {
        Log::Error(
            "The machine '{}' needs a GameManager in the scene, a packageTemplate and a "
            "stockTable; it makes nothing",
            gameObject().Path());
        return;
    }
    if (!packageMakerAnimator) {
        Log::Error("The machine '{}' has no packageMakerAnimator; it makes packages unanimated",
                   gameObject().Path());
    }
    StartRoutine(Produce());
}

Routine PackageMaker::Produce() {
    while (true) {
        // The wait comes before the work, so the first pass runs after the initial _waitTime; from
        // then on the value set on the next line applies.
        co_await Wait(_waitTime);
        // Read again on each pass, so a change of vipMachine shows from the next wait on. A pass
        // that finds the table full is skipped, and the next try comes a whole period later.
        _waitTime = vipMachine ? kVipPassSeconds : kNormalPassSeconds;
        GameObject* table = stockTable.get();
        if (table && table->transform.childCount() < TableLimit()) {
            MakePackage();
        }
    }
}

int PackageMaker::TableLimit() const {
    if (vipMachine) {
        return kVipTableLimit;
    }
    const GameManager* gameManager = _gameManager.get();
    // Without a GameManager the limit is 0, and since no child count is below 0, Produce then
    // makes nothing.
    return gameManager ? gameManager->machinesMaxCapacity : 0;
}

void PackageMaker::MakePackage() {
    GameObject* original = packageTemplate.get();
    if (!original) {
        return;
    }
    const glm::vec3 position = transform().position() - glm::vec3{0.0f, kDropBelowMachine, 0.0f};
    // The copy goes under the machine's own parent, not the table, so it enters the table's child
    // count only when StockTableManager takes it over. The quaternion is the identity, w first.
    scene().Instantiate(*original, position, glm::quat{1.0f, 0.0f, 0.0f, 0.0f},
                        transform().parent());
    if (Animator* animator = packageMakerAnimator.get()) {
        animator->SetTrigger(kAnimateTrigger);
    }
}

}  // namespace depot
