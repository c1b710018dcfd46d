// GameManager: the one scene-wide state holder of a level. It keeps the wallet and its label,
// the level's build index, the pointer state, whether a full-screen panel is open, the open
// ports and machines that workers and drones cycle through, and the stock-table capacity of
// normal machines. All income enters through AddMoney; GetPayAmount tells how much a pay zone
// takes in one payment step, and Spend takes the whole price of an upgrade station's step. Money
// earned with a floating text tells both upgrade stations, which then show whether they have
// something the wallet covers.
// Depends on: WalletWatcher (how it tells the stations), platform/scene, platform/ui.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/WalletWatcher.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot {

class GameManager : public ComponentOf<GameManager> {
  public:
    static constexpr std::string_view kTypeName = "GameManager";
    static constexpr int kFirstStartMoney = 150;
    static constexpr int kDoubleIncomeLevel = 2;       // build index whose income counts twice
    static constexpr double kRewardTextSeconds = 2.0;  // how long a floating money text lives
    static constexpr float kRewardTextHeight = 2.0f;   // above the courier

    Ref<Text> moneyText;
    int currentMoney = 0;
    ObjectRef player;
    ObjectRef inGamePlayScreen;
    ObjectRef rewardTextTemplate;
    ObjectRef bonusTemplate;
    int machinesMaxCapacity = 0;
    std::vector<ObjectRef> activePorts;
    std::vector<ObjectRef> activeMachines;
    bool isClicked = false;
    bool opnedUI = false;
    int _levelIndex = 0;
    float moneyForwardForce = 0;
    float moneyUpForce = 0;
    Ref<WalletWatcher> upgradeWorkers;  // the workers' upgrade station
    Ref<WalletWatcher> upgradePlayer;   // the courier's upgrade station
    float x = 0.1f;

    void describe(Fields& f) override;

    void Awake() override;
    void Update() override;

    // Adds income (doubled on the double-income level), stores the wallet, and shows a floating
    // text over the courier when `showEarnedCoins`. The wallet saturates at the largest int.
    void AddMoney(int newMoney, bool showEarnedCoins);
    // Takes a whole price from the wallet and stores the wallet at once; false, and nothing
    // taken, when the wallet does not cover it.
    bool Spend(int price);
    // The amount one payment step takes from the wallet for a remaining price.
    int GetPayAmount(int price) const;
    // Shows the wallet on the HUD label.
    void ShowMoney();

  private:
    void ShowMoneyReward(int amount);
};

// Adds two amounts of money, staying at the int range's ends instead of overflowing.
int SaturatingAdd(int a, int b);

}  // namespace depot
