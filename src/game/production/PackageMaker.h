// PackageMaker: a machine that makes packages of one kind on a fixed rhythm while its stock
// table has room. The first package comes 1 second after the machine becomes active, then one
// every 2.5 seconds (a vip machine: every 10 seconds, its table holding at most 4). Packages
// still sliding along the belt do not count toward the table's limit.
// Depends on: platform/scene, GameManager (the normal machines' table capacity).
#pragma once

#include <string_view>

#include "game/core/GameManager.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Component.h"

namespace depot {

class PackageMaker : public ComponentOf<PackageMaker> {
  public:
    static constexpr std::string_view kTypeName = "PackageMaker";
    static constexpr std::string_view kAnimateTrigger = "animate";
    static constexpr float kNormalPassSeconds = 2.5f;
    static constexpr float kVipPassSeconds = 10.0f;
    static constexpr int kVipTableLimit = 4;
    static constexpr float kDropBelowMachine = 0.7f;  // new packages appear this far below it

    Ref<Animator> packageMakerAnimator;
    ObjectRef packageTemplate;
    ObjectRef stockTable;
    Ref<GameManager> _gameManager;
    bool vipMachine = false;
    float _waitTime = 1.0f;  // seconds the next pass waits

    void describe(Fields& f) override;

    void Start() override;

  private:
    Routine Produce();
    int TableLimit() const;
    void MakePackage();
};

}  // namespace depot
