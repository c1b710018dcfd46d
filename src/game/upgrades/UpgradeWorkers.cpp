// UpgradeWorkers: hiring, the workers' two ladders, and bringing hired workers back.
#include "game/upgrades/UpgradeWorkers.h"

#include <span>
#include <string>

#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/upgrades/UpgradePlayer.h"
#include "game/workers/TargetSetter.h"
#include "game/workers/WorkersManager.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {

// Picks the list that has one delay for each hired worker, so LoadData starts as many routines as
// workers return: 3 gives 0.5, 2.0 and 4.0 seconds. A count without a case, such as 0, gives an
// empty span and starts none.
std::span<const double> ReturnTimes(int hired) {
    switch (hired) {
        case 1:
            return UpgradeWorkers::kReturnAfterOne;
        case 2:
            return UpgradeWorkers::kReturnAfterTwo;
        case 3:
            return UpgradeWorkers::kReturnAfterThree;
        case 4:
            return UpgradeWorkers::kReturnAfterFour;
        default:
            return {};
    }
}

}  // namespace

void UpgradeWorkers::describe(Fields& f) {
    f.scene("workersManager", workersManager);
    f.scene("upgradeUI", upgradeUI);
    f.scene("workerTemplate", workerTemplate);
    f.scene("workerStartPosition", workerStartPosition);
    f.scene("currentMoneyText", currentMoneyText);
    f.scene("hirePriceText", hirePriceText);
    f.scene("workerCapacityPriceText", workerCapacityPriceText);
    f.scene("workerSpeedPriceText", workerSpeedPriceText);
    f.scene("workerCapacityList", workerCapacityList);
    f.scene("workerCapacityPriceList", workerCapacityPriceList);
    f.scene("workerSpeedList", workerSpeedList);
    f.scene("workerSpeedPriceList", workerSpeedPriceList);
    f.scene("hireList", hireList);
    f.scene("hirePriceList", hirePriceList);
    f.scene("gameManager", gameManager);
    f.scene("playerController", playerController);
    f.state("_hireWorkerIndex", _hireWorkerIndex);
    f.state("_workerCapacityIndex", _workerCapacityIndex);
    f.state("_workerSpeedIndex", _workerSpeedIndex);
    f.scene("hireButton", hireButton);
    f.scene("workerCapacityButton", workerCapacityButton);
    f.scene("workerSpeedButton", workerSpeedButton);
    f.state("_secondWorker", _secondWorker);
    f.scene("animator", animator);
    f.scene("upgradePlayer", upgradePlayer);
    f.scene("rvCapacityButton", rvCapacityButton);
    f.scene("rvSpeedButton", rvSpeedButton);
    f.scene("rvHireButton", rvHireButton);
    f.scene("hireValueText", hireValueText);
    f.scene("workerCapacityValueText", workerCapacityValueText);
    f.scene("workerSpeedValueText", workerSpeedValueText);
    f.scene("workerCapacityRow", workerCapacityRow);
    f.scene("workerSpeedRow", workerSpeedRow);
    f.method("HireWorker", [this] { HireWorker(); });
    f.method("UpgradeWorkerCapacity", [this] { UpgradeWorkerCapacity(); });
    f.method("UpgradeWorkerSpeed", [this] { UpgradeWorkerSpeed(); });
    f.method("StartHireWorkerReward", [this] { StartHireWorkerReward(); });
    f.method("StartUpgradeWorkerCapacityReward", [this] { StartUpgradeWorkerCapacityReward(); });
    f.method("StartUpgradeWorkerSpeedReward", [this] { StartUpgradeWorkerSpeedReward(); });
    f.method("CloseUpgradeUI", [this] { CloseUpgradeUI(); });
}

// A missing reference is logged but does not end the start: LoadData runs all the same, and the
// code below tests workersManager, workerTemplate and workerStartPosition again before using them.
void UpgradeWorkers::Start() {
    if (!gameManager || !workersManager || !workerTemplate || !workerStartPosition) {
        Log::Error(
            "The workers' upgrade station '{}' needs a gameManager, a workersManager, a "
            "workerTemplate and a workerStartPosition",
            gameObject().Path());
    }
    LoadData();
}

// The hire ladder comes first because its step decides both how many workers return and, in
// CheckUpgradeAvailability, whether the other two rows are shown. That check comes last, when all
// three steps are loaded.
void UpgradeWorkers::LoadData() {
    LoadStep(hire());
    for (double seconds : ReturnTimes(_hireWorkerIndex)) {
        // Each routine counts its delay from now, not from the previous worker: with two hired
        // they arrive at 0.5 and 4.5 seconds, not at 0.5 and 5.0.
        StartRoutine(CallHiredWorkers(seconds));
    }
    LoadStep(capacity());
    LoadStep(speed());
    if (WorkersManager* workers = workersManager.get()) {
        workers->UpdateWorkersSpeed();
    }
    CheckUpgradeAvailability();
}

// The hire's step is the number of workers hired; putting it in place creates nobody, since the
// workers already hired come back by CallHiredWorkers.
UpgradeStation::Ladder UpgradeWorkers::hire() {
    // Here hireList gives only its length. With five entries a next step exists while step + 1 <
    // 5, so the fourth hire, from step 3 to 4 at hirePriceList entry 3, is the last.
    return {keys::kHireWorkerIndex,
            _hireWorkerIndex,
            hireList.size(),
            hirePriceList,
            hirePriceText,
            hireButton,
            rvHireButton,
            hireValueText,
            [](int step) { return std::to_string(step); },
            [] {}};
}

// The ladder refers to this station's own fields, so a step moved by the shared rules changes
// _workerCapacityIndex itself, and the ladder must not outlive the station.
UpgradeStation::Ladder UpgradeWorkers::capacity() {
    return {keys::kWorkerCapacityIndex,
            _workerCapacityIndex,
            workerCapacityList.size(),
            workerCapacityPriceList,
            workerCapacityPriceText,
            workerCapacityButton,
            rvCapacityButton,
            workerCapacityValueText,
            [this](int step) {
                return std::to_string(EntryAt(workerCapacityList, step, "workerCapacityList"));
            },
            [this] {
                if (WorkersManager* workers = workersManager.get()) {
                    workers->maxHold =
                        EntryAt(workerCapacityList, _workerCapacityIndex, "workerCapacityList");
                }
            }};
}

// The label shows a share of the first step's speed: with 2.0 first, a step of 2.5 stands at 125
// percent, while workerSpeed gets the 2.5 itself.
UpgradeStation::Ladder UpgradeWorkers::speed() {
    return {keys::kWorkerSpeedIndex,
            _workerSpeedIndex,
            workerSpeedList.size(),
            workerSpeedPriceList,
            workerSpeedPriceText,
            workerSpeedButton,
            rvSpeedButton,
            workerSpeedValueText,
            [this](int step) { return SpeedShare(workerSpeedList, step); },
            [this] {
                if (WorkersManager* workers = workersManager.get()) {
                    // Stored before the update call below; workerSpeed is also what
                    // TargetSetter::Start copies to a worker created later.
                    workers->workerSpeed =
                        EntryAt(workerSpeedList, _workerSpeedIndex, "workerSpeedList");
                    workers->UpdateWorkersSpeed();
                }
            }};
}

void UpgradeWorkers::HireWorker() {
    // BuyStep returns nothing, so a purchase is recognised by the count: 1 before and 2 after
    // creates one worker, while a refused step leaves both equal and creates nobody.
    const int before = _hireWorkerIndex;
    BuyStep(hire());
    if (_hireWorkerIndex > before) {
        CreateWorker();
    }
}

void UpgradeWorkers::UpgradeWorkerCapacity() {
    BuyStep(capacity());
}
void UpgradeWorkers::UpgradeWorkerSpeed() {
    BuyStep(speed());
}

void UpgradeWorkers::StartHireWorkerReward() {
    StartReward(&UpgradeWorkers::HireWorkerWithReward);
}
void UpgradeWorkers::StartUpgradeWorkerCapacityReward() {
    StartReward(&UpgradeWorkers::UpgradeWorkerCapacityWithReward);
}
void UpgradeWorkers::StartUpgradeWorkerSpeedReward() {
    StartReward(&UpgradeWorkers::UpgradeWorkerSpeedWithReward);
}

void UpgradeWorkers::HireWorkerWithReward() {
    // Compares with the stored count, not the field, because GrantStep moves up from the stored
    // one. A stored 4 on a five-entry hireList has no next step, so 4 > 4 fails and nobody is
    // created.
    const int before = engine().store().GetInt(keys::kHireWorkerIndex, 0);
    GrantStep(hire());
    if (_hireWorkerIndex > before) {
        CreateWorker();
    }
}

void UpgradeWorkers::UpgradeWorkerCapacityWithReward() {
    GrantStep(capacity());
}
void UpgradeWorkers::UpgradeWorkerSpeedWithReward() {
    GrantStep(speed());
}

void UpgradeWorkers::CheckUpgradeAvailability() {
    ShowAvailability(hire());
    ShowAvailability(capacity());
    ShowAvailability(speed());
    SetShown(workerCapacityRow, WorkerRowsOnOffer());
    SetShown(workerSpeedRow, WorkerRowsOnOffer());
    DisableAnimation();
}

void UpgradeWorkers::CheckIfReady() {
    // The two rows count only while they are on offer; otherwise, before the first hire, money
    // enough for a speed step alone would start the animation with nothing the panel could sell.
    const bool rowsAffordable =
        WorkerRowsOnOffer() && (CanAfford(capacity()) || CanAfford(speed()));
    if (!rowsAffordable && !CanAfford(hire())) {
        DisableAnimation();
        return;
    }
    if (Animator* own = animator.get()) {
        own->SetBool(kAnimate, true);
    }
}

void UpgradeWorkers::CreateWorker() {
    const GameObject* original = workerTemplate.get();
    const GameObject* start = workerStartPosition.get();
    if (!original || !start) {
        Log::Error(
            "The workers' upgrade station '{}' cannot create a worker without its "
            "workerTemplate and workerStartPosition",
            gameObject().Path());
        return;
    }
    // The worker takes the start object's position but not its rotation; the quaternion is the
    // identity, w first.
    GameObject& worker =
        scene().Instantiate(*original, start->transform.position(), glm::quat{1, 0, 0, 0});
    // The first worker this station creates keeps its flag as it is; each later one, the third as
    // well as the second, is marked. The TargetSetter sits on the first child, hence the count
    // test before GetChild(0).
    if (_secondWorker && worker.transform.childCount() > 0) {
        if (auto* setter = worker.transform.GetChild(0)->GetComponent<TargetSetter>()) {
            setter->secondWorker = true;
        }
    }
    _secondWorker = true;
}

// Brings back a worker who is already counted, so neither the step nor the wallet is touched here.
Routine UpgradeWorkers::CallHiredWorkers(double waitTime) {
    co_await Wait(waitTime);
    CreateWorker();
}

std::vector<UpgradeStation::Offer> UpgradeWorkers::Offers() {
    if (!WorkerRowsOnOffer()) {
        return {OfferOf(hire())};
    }
    return {OfferOf(hire()), OfferOf(capacity()), OfferOf(speed())};
}

UpgradeStation* UpgradeWorkers::partner() const {
    return upgradePlayer.get();
}

}  // namespace depot
