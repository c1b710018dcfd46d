// UpgradePlayer: the courier's upgrade station. Its panel sells the courier's capacity (how many
// packages he carries), his speed, and the capacity of the normal machines' stock tables; each
// step for money or for a rewarded video. Steps are stored and put back in place at start.
// Depends on: UpgradeStation, UpgradeWorkers (whose animation it also stops), GameManager,
// PlayerController, SaveKeys.
#pragma once

#include <string_view>
#include <vector>

#include "game/upgrades/UpgradeStation.h"

namespace depot {

class UpgradeWorkers;

class UpgradePlayer : public ComponentOf<UpgradePlayer, UpgradeStation> {
  public:
    static constexpr std::string_view kTypeName = "UpgradePlayer";

    Ref<Text> playerCapacityPriceText;
    Ref<Text> playerSpeedPriceText;
    Ref<Text> machinesCapacityPriceText;
    std::vector<int> playerCapacityList;       // packages carried per step
    std::vector<int> playerCapacityPriceList;  // entry i: the price of leaving step i
    std::vector<int> playerSpeedPriceList;
    std::vector<float> playerSpeedList;  // the courier's step factor per step
    std::vector<int> machinesCapacityList;
    std::vector<int> machinesCapacityPriceList;
    int _machinesCapacityIndex = 0;
    Ref<Button> playerCapacityButton;
    Ref<Button> playerSpeedButton;
    Ref<Button> machinesCapacityButton;
    int _playerSpeedIndex = 0;
    int _playerCapacityIndex = 0;
    Ref<UpgradeWorkers> upgradeWorkers;
    ObjectRef rvCapacityButton;
    ObjectRef rvSpeedButton;
    ObjectRef rvMachineCapacityButton;

    // The panel's value labels: the value now and after the next step.
    Ref<Text> playerCapacityValueText;
    Ref<Text> playerSpeedValueText;
    Ref<Text> machinesCapacityValueText;

    void describe(Fields& f) override;

    void Start() override;

    void UpgradePlayerCapacity();
    void UpgradePlayerSpeed();
    void UpgradeMachinesCapacity();
    void StartPlayerCapacityReward();
    void StartPlayerSpeedReward();
    void StartUpgradeMachinesCapacityReward();
    void UpgradePlayerCapacityWithReward();
    void UpgradePlayerSpeedWithReward();
    void UpgradeMachinesCapacityWithReward();

    void CheckUpgradeAvailability() override;
    // Only ever starts the animation; the availability check stops it.
    void CheckIfReady() override;
    std::vector<Offer> Offers() override;

  protected:
    UpgradeStation* partner() const override;

  private:
    void LoadData();
    Ladder capacity();
    Ladder speed();
    Ladder machinesCapacity();
    // Starts the animation when the wallet covers the ladder's price, and logs which step.
    void AnimateIfAffordable(const Ladder& ladder, std::string_view stepName);
};

}  // namespace depot
