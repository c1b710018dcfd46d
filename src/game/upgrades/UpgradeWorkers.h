// UpgradeWorkers: the workers' upgrade station. Its panel hires the next worker and raises the
// workers' stack size and walking speed; each step for money or for a rewarded video. The
// stack-size and speed rows are on offer only once the first worker is hired: before that there
// is nobody they would make better. At start it puts the stored stack size and speed in place
// and brings the hired workers back, a few seconds apart.
// Depends on: UpgradeStation, UpgradePlayer (whose animation it also stops), WorkersManager,
// TargetSetter, GameManager, SaveKeys.
#pragma once

#include <string_view>
#include <vector>

#include "game/upgrades/UpgradeStation.h"

namespace depot {

class UpgradePlayer;
class WorkersManager;

class UpgradeWorkers : public ComponentOf<UpgradeWorkers, UpgradeStation> {
  public:
    static constexpr std::string_view kTypeName = "UpgradeWorkers";
    // Seconds after start at which the hired workers come back, by how many were hired.
    static constexpr double kReturnAfterOne[] = {2.0};
    static constexpr double kReturnAfterTwo[] = {0.5, 4.5};
    static constexpr double kReturnAfterThree[] = {0.5, 2.0, 4.0};
    static constexpr double kReturnAfterFour[] = {0.5, 2.0, 3.5, 4.5};

    Ref<WorkersManager> workersManager;
    ObjectRef workerTemplate;
    ObjectRef workerStartPosition;
    Ref<Text> hirePriceText;
    Ref<Text> workerCapacityPriceText;
    Ref<Text> workerSpeedPriceText;
    std::vector<int> workerCapacityList;       // packages a worker carries per step
    std::vector<int> workerCapacityPriceList;  // entry i: the price of leaving step i
    std::vector<float> workerSpeedList;        // a worker's walking speed per step, m/s
    std::vector<int> workerSpeedPriceList;
    std::vector<float> hireList;  // one entry more than the workers that can be hired
    std::vector<int> hirePriceList;
    int _hireWorkerIndex = 0;  // workers hired so far
    int _workerCapacityIndex = 0;
    int _workerSpeedIndex = 0;
    Ref<Button> hireButton;
    Ref<Button> workerCapacityButton;
    Ref<Button> workerSpeedButton;
    bool _secondWorker = false;
    Ref<UpgradePlayer> upgradePlayer;
    ObjectRef rvCapacityButton;
    ObjectRef rvSpeedButton;
    ObjectRef rvHireButton;

    // The panel's value labels: the value now and after the next step.
    Ref<Text> hireValueText;
    Ref<Text> workerCapacityValueText;
    Ref<Text> workerSpeedValueText;
    // The panel's stack-size and speed rows, shown once a worker is hired.
    ObjectRef workerCapacityRow;
    ObjectRef workerSpeedRow;

    void describe(Fields& f) override;

    void Start() override;

    void HireWorker();
    void UpgradeWorkerCapacity();
    void UpgradeWorkerSpeed();
    void StartHireWorkerReward();
    void StartUpgradeWorkerCapacityReward();
    void StartUpgradeWorkerSpeedReward();
    void HireWorkerWithReward();
    void UpgradeWorkerCapacityWithReward();
    void UpgradeWorkerSpeedWithReward();

    void CheckUpgradeAvailability() override;
    // Starts this station's animation when the wallet covers a price on offer, else stops both.
    void CheckIfReady() override;
    // The hire, and the stack-size and speed steps once a worker is hired.
    std::vector<Offer> Offers() override;
    // Whether the stack-size and speed rows are on offer: a worker has been hired.
    bool WorkerRowsOnOffer() const { return _hireWorkerIndex > 0; }

  protected:
    UpgradeStation* partner() const override;

  private:
    void LoadData();
    Ladder hire();
    Ladder capacity();
    Ladder speed();
    void CreateWorker();
    Routine CallHiredWorkers(double waitTime);
};

}  // namespace depot
