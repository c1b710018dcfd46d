// UpgradePlayer: the courier's three ladders and their panel buttons.
#include "game/upgrades/UpgradePlayer.h"

#include <string>

#include "game/core/SaveKeys.h"
#include "game/upgrades/UpgradeWorkers.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"

namespace depot {

// The methods bound by name are the purchases, the video requests and the closing of the panel.
// The WithReward methods are not bound, since they are meant to run as a video's grant through
// StartReward. The lambdas capture this, so they must not be called after the component is gone.
void UpgradePlayer::describe(Fields& f) {
    f.scene("upgradeUI", upgradeUI);
    f.scene("currentMoneyText", currentMoneyText);
    f.scene("playerCapacityPriceText", playerCapacityPriceText);
    f.scene("playerSpeedPriceText", playerSpeedPriceText);
    f.scene("machinesCapacityPriceText", machinesCapacityPriceText);
    f.scene("playerCapacityList", playerCapacityList);
    f.scene("playerCapacityPriceList", playerCapacityPriceList);
    f.scene("playerSpeedPriceList", playerSpeedPriceList);
    f.scene("playerSpeedList", playerSpeedList);
    f.scene("machinesCapacityList", machinesCapacityList);
    f.scene("machinesCapacityPriceList", machinesCapacityPriceList);
    f.scene("gameManager", gameManager);
    f.state("_machinesCapacityIndex", _machinesCapacityIndex);
    f.scene("playerCapacityButton", playerCapacityButton);
    f.scene("playerSpeedButton", playerSpeedButton);
    f.scene("machinesCapacityButton", machinesCapacityButton);
    f.scene("playerController", playerController);
    f.state("_playerSpeedIndex", _playerSpeedIndex);
    f.state("_playerCapacityIndex", _playerCapacityIndex);
    f.scene("animator", animator);
    f.scene("upgradeWorkers", upgradeWorkers);
    f.scene("rvCapacityButton", rvCapacityButton);
    f.scene("rvSpeedButton", rvSpeedButton);
    f.scene("rvMachineCapacityButton", rvMachineCapacityButton);
    f.scene("playerCapacityValueText", playerCapacityValueText);
    f.scene("playerSpeedValueText", playerSpeedValueText);
    f.scene("machinesCapacityValueText", machinesCapacityValueText);
    f.method("UpgradePlayerCapacity", [this] { UpgradePlayerCapacity(); });
    f.method("UpgradePlayerSpeed", [this] { UpgradePlayerSpeed(); });
    f.method("UpgradeMachinesCapacity", [this] { UpgradeMachinesCapacity(); });
    f.method("StartPlayerCapacityReward", [this] { StartPlayerCapacityReward(); });
    f.method("StartPlayerSpeedReward", [this] { StartPlayerSpeedReward(); });
    f.method("StartUpgradeMachinesCapacityReward",
             [this] { StartUpgradeMachinesCapacityReward(); });
    f.method("CloseUpgradeUI", [this] { CloseUpgradeUI(); });
}

void UpgradePlayer::Start() {
    // Missing references are only logged. The ladders below check both for null before applying a
    // value, so the steps still load.
    if (!gameManager || !playerController) {
        Log::Error("The courier's upgrade station '{}' needs a gameManager and a playerController",
                   gameObject().Path());
    }
    LoadData();
    CheckUpgradeAvailability();
}

// Steps are loaded before availability is checked, because the check reads them. The order also
// matters for labels: LoadStep writes a price, and the check replaces it with the maximum label
// when the ladder is at its last step.
void UpgradePlayer::LoadData() {
    LoadStep(machinesCapacity());
    LoadStep(speed());
    LoadStep(capacity());
    CheckUpgradeAvailability();
}

// Builds the ladder anew at each call: store key, current step, number of steps, prices, widgets
// and two callbacks. The first callback gives the text for a step, the second puts the current
// step into effect. That second one reads _playerCapacityIndex and not a step passed in, so a
// change of the ladder's step must have reached this field before it runs.
UpgradeStation::Ladder UpgradePlayer::capacity() {
    return {keys::kPlayerCapacityIndex,
            _playerCapacityIndex,
            playerCapacityList.size(),
            playerCapacityPriceList,
            playerCapacityPriceText,
            playerCapacityButton,
            rvCapacityButton,
            playerCapacityValueText,
            [this](int step) {
                return std::to_string(EntryAt(playerCapacityList, step, "playerCapacityList"));
            },
            [this] {
                // Without a courier the step is still counted and stored; its value is applied at
                // a later load that finds one.
                if (PlayerController* courier = playerController.get()) {
                    courier->maxHold =
                        EntryAt(playerCapacityList, _playerCapacityIndex, "playerCapacityList");
                }
            }};
}

// The label shows each speed as a percentage of the first entry, while the courier receives the
// raw list value.
UpgradeStation::Ladder UpgradePlayer::speed() {
    return {keys::kPlayerSpeedIndex,
            _playerSpeedIndex,
            playerSpeedList.size(),
            playerSpeedPriceList,
            playerSpeedPriceText,
            playerSpeedButton,
            rvSpeedButton,
            playerSpeedValueText,
            [this](int step) { return SpeedShare(playerSpeedList, step); },
            [this] {
                if (PlayerController* courier = playerController.get()) {
                    courier->speed = EntryAt(playerSpeedList, _playerSpeedIndex, "playerSpeedList");
                }
            }};
}

// This ladder acts on the GameManager instead of the courier: one machinesMaxCapacity is set
// there, so a step is not tied to a single machine.
UpgradeStation::Ladder UpgradePlayer::machinesCapacity() {
    return {keys::kMachinesCapacityIndex,
            _machinesCapacityIndex,
            machinesCapacityList.size(),
            machinesCapacityPriceList,
            machinesCapacityPriceText,
            machinesCapacityButton,
            rvMachineCapacityButton,
            machinesCapacityValueText,
            [this](int step) {
                return std::to_string(EntryAt(machinesCapacityList, step, "machinesCapacityList"));
            },
            [this] {
                if (GameManager* manager = gameManager.get()) {
                    manager->machinesMaxCapacity = EntryAt(
                        machinesCapacityList, _machinesCapacityIndex, "machinesCapacityList");
                }
            }};
}

// The purchase methods differ only in their ladder. BuyStep checks for a next step, takes the
// money and refreshes the panel.
void UpgradePlayer::UpgradePlayerCapacity() {
    BuyStep(capacity());
}
void UpgradePlayer::UpgradePlayerSpeed() {
    BuyStep(speed());
}
void UpgradePlayer::UpgradeMachinesCapacity() {
    BuyStep(machinesCapacity());
}

// Passes the grant as a member function to be called later, so no step is taken at the button
// press itself.
void UpgradePlayer::StartPlayerCapacityReward() {
    StartReward(&UpgradePlayer::UpgradePlayerCapacityWithReward);
}
void UpgradePlayer::StartPlayerSpeedReward() {
    StartReward(&UpgradePlayer::UpgradePlayerSpeedWithReward);
}
void UpgradePlayer::StartUpgradeMachinesCapacityReward() {
    StartReward(&UpgradePlayer::UpgradeMachinesCapacityWithReward);
}

// The grant builds its ladder when it runs, not when the video was requested, so it works on the
// step and widgets of that moment.
void UpgradePlayer::UpgradePlayerCapacityWithReward() {
    GrantStep(capacity());
}
void UpgradePlayer::UpgradePlayerSpeedWithReward() {
    GrantStep(speed());
}
void UpgradePlayer::UpgradeMachinesCapacityWithReward() {
    GrantStep(machinesCapacity());
}

// Refreshes the buttons and labels of the three ladders, then stops the attention animation here
// and at the partner station. BuyStep and GrantStep end with this call, so the panel follows the
// new step and wallet.
void UpgradePlayer::CheckUpgradeAvailability() {
    ShowAvailability(machinesCapacity());
    ShowAvailability(capacity());
    ShowAvailability(speed());
    DisableAnimation();
}

void UpgradePlayer::CheckIfReady() {
    AnimateIfAffordable(capacity(), "_playerCapacityIndex");
    AnimateIfAffordable(speed(), "_playerSpeedIndex");
    AnimateIfAffordable(machinesCapacity(), "_machinesCapacityIndex");
}

// A ladder that is too expensive returns without clearing the flag. CheckIfReady can therefore
// test the ladders in any order: one affordable ladder is enough, and a later one cannot undo it.
void UpgradePlayer::AnimateIfAffordable(const Ladder& ladder, std::string_view stepName) {
    if (!CanAfford(ladder)) {
        return;
    }
    Log::Info("Upgrade at : {} {}", stepName, ladder.step);
    if (Animator* own = animator.get()) {
        own->SetBool(kAnimate, true);
    }
}

// The offers are a snapshot of the current steps and prices. They carry plain button pointers, so
// they should be used at once and not kept.
std::vector<UpgradeStation::Offer> UpgradePlayer::Offers() {
    return {OfferOf(capacity()), OfferOf(speed()), OfferOf(machinesCapacity())};
}

// May be null when no upgradeWorkers is set; DisableAnimation checks for that.
UpgradeStation* UpgradePlayer::partner() const {
    return upgradeWorkers.get();
}

}  // namespace depot
