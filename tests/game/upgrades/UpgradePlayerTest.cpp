// The courier's upgrade station: the steps put in place at start, buying at exactly the price,
// the wallet stored with the step, the last step's "MAX", rewarded steps continuing from the
// stored step after a restart, stored steps outside the lists, the panel through the courier's
// centre, and the attention animation on both stations with its log line for every affordable
// upgrade at every shown gain.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/MyAdsManager.h"
#include "game/progression/QuickAds.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "game/upgrades/UpgradePlayer.h"
#include "game/upgrades/UpgradeWorkers.h"
#include "support/LogCapture.h"

namespace depot {
namespace {

using testing::MakeObject;

// Drives the courier's upgrade station through its public methods and through the courier's
// position, then compares the values in play with those in the store. Each upgrade is a step index
// into a list of values and a list of prices. A test writes stored steps first and then calls
// Open, which saves a wallet and builds the scene from the store. The station, the worker station
// and the game manager point at one another, so a gain in the wallet can reach the stations and an
// opened panel can quiet both. The tests go from start and buying to rewarded videos, the panel
// and the attention animation.
constexpr glm::vec3 kStationPosition{0.0f};

// Resets the ads manager's class state before and after each test, because state held by the class
// outlives the scene and would reach the next test.
class UpgradePlayerTest : public testing::PayZoneFixture {
  protected:
    UpgradePlayerTest() {
        MyAdsManager::ResetClassState();
        testing::ConfigureQuickAds(engine());
    }
    ~UpgradePlayerTest() override { MyAdsManager::ResetClassState(); }

    // Makes the whole scene anew and refills the fixture's pointers, so it serves the first start
    // and every later restart. Ready-made pointers from before a restart must not be used after
    // it.
    void Build(Scene& scene) {
        basics_ = testing::MakeBasics(scene);
        MakeObject(scene, "Ads Manager").AddComponent<MyAdsManager>();
        courier_ = &basics_.courier->AddComponent<PlayerController>();
        courier_->maxUI = &MakeObject(scene, "Max Label");
        GameObject& object = MakeObject(scene, "Courier Station", kStationPosition);
        testing::AddTriggerBox(object, {2.0f, 1.0f, 2.0f});
        station_ = &object.AddComponent<UpgradePlayer>();
        station_->animator = &object.AddComponent<Animator>();
        station_->gameManager = basics_.gameManager;
        station_->playerController = courier_;
        station_->currentMoneyText = basics_.gameManager->moneyText;
        station_->upgradeUI = &MakeObject(scene, "Panel", kStationPosition, nullptr, false);
        // Values and prices share an index, and the price at an index buys the step after it: at
        // step 0 the courier holds 4, and 50 raises that to 6. The last price, 999, has no further
        // step to buy, but the readiness check still reads it. Keep each pair of lists the same
        // length.
        station_->playerCapacityList = {4, 6, 8};
        station_->playerCapacityPriceList = {50, 120, 999};
        station_->playerSpeedList = {0.06f, 0.07f};
        station_->playerSpeedPriceList = {80, 999};
        station_->machinesCapacityList = {10, 14};
        station_->machinesCapacityPriceList = {100, 999};
        auto label = [&](const std::string& name) {
            return &MakeObject(scene, name, kStationPosition, nullptr).AddComponent<Text>();
        };
        station_->playerCapacityPriceText = label("Capacity Price");
        station_->playerSpeedPriceText = label("Speed Price");
        station_->machinesCapacityPriceText = label("Machines Price");
        auto button = [&](const std::string& name) {
            return &MakeObject(scene, name).AddComponent<Button>();
        };
        station_->playerCapacityButton = button("Capacity Button");
        station_->playerSpeedButton = button("Speed Button");
        station_->machinesCapacityButton = button("Machines Button");
        // The video buttons are plain objects, so the tests read whether they are active, while
        // the paid buttons are read through interactable.
        station_->rvCapacityButton = &MakeObject(scene, "Capacity Video");
        station_->rvSpeedButton = &MakeObject(scene, "Speed Video");
        station_->rvMachineCapacityButton = &MakeObject(scene, "Machines Video");
        // This station gets only an animator and its links, without a trigger box or price lists,
        // as it is here to show that opening the courier's panel stops its animation too.
        GameObject& workers = MakeObject(scene, "Worker Station", {20, 0, 0});
        workerStation_ = &workers.AddComponent<UpgradeWorkers>();
        workerStation_->animator = &workers.AddComponent<Animator>();
        workerStation_->upgradePlayer = station_;
        workerStation_->gameManager = basics_.gameManager;
        station_->upgradeWorkers = workerStation_;
        basics_.gameManager->upgradePlayer = station_;
        basics_.gameManager->upgradeWorkers = workerStation_;
    }
    // Writes the wallet and then starts the scene, so stored steps have to be set before this call
    // to be read at start. Calling it a second time would replace the saved wallet; a test that
    // checks what was kept calls Restart directly.
    void Open(int money) {
        store().SetString(keys::kUserStatus, "old");
        store().SetInt(keys::kCurrentMoney, money);
        Restart([&](Scene& s) { Build(s); });
    }
    // The amount in play. storedMoney reads the saved one, and a purchase has to change both.
    int wallet() const { return basics_.gameManager->currentMoney; }
    // Level and experience are compared together, since a grant that raises the level may not show
    // in the experience alone.
    static std::pair<int, int> progress() {
        return {TasksManager::CurrentPlayLv(), TasksManager::CurrentPlayExp()};
    }
    // Taken while the fixture is constructed, before the test body runs, as the baseline for
    // telling whether experience was granted.
    const std::pair<int, int> kNewPlayer = progress();
    bool animated(const UpgradeStation& station) const {
        return station.animator->GetBool(UpgradeStation::kAnimate);
    }

    testing::Basics basics_;
    PlayerController* courier_ = nullptr;
    UpgradePlayer* station_ = nullptr;
    UpgradeWorkers* workerStation_ = nullptr;
};

// With no stored index each upgrade takes entry 0 of its lists. A wallet of 10 is below the price
// of 50, so the capacity button is off.
TEST_F(UpgradePlayerTest, freshStoreStartsEveryUpgradeAtItsFirstEntry) {
    Open(10);
    EXPECT_EQ(courier_->maxHold, 4);
    EXPECT_FLOAT_EQ(courier_->speed, 0.06f);
    EXPECT_EQ(basics_.gameManager->machinesMaxCapacity, 10);
    EXPECT_EQ(station_->playerCapacityPriceText->text, "50");
    EXPECT_EQ(station_->playerSpeedPriceText->text, "80");
    EXPECT_EQ(station_->machinesCapacityPriceText->text, "100");
    EXPECT_FALSE(station_->playerCapacityButton->interactable);
}

// Pays 50 from a wallet of exactly 50, so a strict comparison would fail here. The step goes from
// 0 to 1, which gives a hold of 6 and a next price of 120.
TEST_F(UpgradePlayerTest, aBalanceEqualToThePriceBuysAndStoresWalletAndStepTogether) {
    Open(50);
    EXPECT_TRUE(station_->playerCapacityButton->interactable);
    station_->UpgradePlayerCapacity();
    EXPECT_EQ(wallet(), 0);
    EXPECT_EQ(courier_->maxHold, 6);
    EXPECT_EQ(station_->playerCapacityPriceText->text, "120");
    EXPECT_NE(progress(), kNewPlayer) << "a paid step grants experience";
    EXPECT_EQ(storedMoney(), 0);
    EXPECT_EQ(store().GetInt(keys::kPlayerCapacityIndex, -1), 1);
    const auto& events = engine().events().events();
    // Looks the event up by kind, not by position, so other events posted by the same purchase do
    // not matter.
    const auto bought = std::find_if(events.begin(), events.end(), [](const GameEvent& event) {
        return event.kind == GameEventKind::upgradeStep;
    });
    ASSERT_NE(bought, events.end());
    EXPECT_EQ(bought->price, 50) << "the price paid, not the next step's";
    EXPECT_EQ(bought->count, 1);

    // Restart and not Open, because Open would write a new wallet over the one being checked.
    Restart([&](Scene& s) { Build(s); });
    EXPECT_EQ(wallet(), 0);
    EXPECT_EQ(courier_->maxHold, 6);
}

// One coin short of the price of 80. The default of -1 shows that no step was stored at all, not
// even a 0.
TEST_F(UpgradePlayerTest, aShortBalanceChangesNothingButTheButtons) {
    Open(79);
    station_->UpgradePlayerSpeed();
    EXPECT_EQ(wallet(), 79);
    EXPECT_FLOAT_EQ(courier_->speed, 0.06f);
    EXPECT_EQ(store().GetInt(keys::kPlayerSpeedIndex, -1), -1);
    EXPECT_FALSE(station_->playerSpeedButton->interactable);
}

// The machines list has two entries, so a single purchase reaches its end. The video button for
// machines goes away with it, while the one for capacity stays because that upgrade still has
// steps left.
TEST_F(UpgradePlayerTest, theLastStepShowsMaxAndCannotBeBoughtAgain) {
    Open(5000);
    station_->UpgradeMachinesCapacity();
    EXPECT_EQ(basics_.gameManager->machinesMaxCapacity, 14);
    EXPECT_EQ(station_->machinesCapacityPriceText->text, "MAX");
    EXPECT_FALSE(station_->machinesCapacityButton->interactable);
    EXPECT_FALSE(station_->rvMachineCapacityButton->activeSelf());
    EXPECT_TRUE(station_->rvCapacityButton->activeSelf());

    station_->UpgradeMachinesCapacity();  // a press that reaches the station all the same
    // 5000 - 100 = 4900. The wallet could also cover the last price of 999, so it is the end of
    // the list that stops the second press, not a lack of money.
    EXPECT_EQ(wallet(), 4900);
    EXPECT_EQ(store().GetInt(keys::kMachinesCapacityIndex, -1), 1);
}

// Starts at stored step 1, a hold of 6, and the video moves it to step 2, a hold of 8. Wallet and
// progress stay as they were: unlike a paid step, a rewarded one grants no experience.
TEST_F(UpgradePlayerTest, aRewardedStepContinuesFromTheStoredStepForNoMoney) {
    store().SetInt(keys::kPlayerCapacityIndex, 1);
    Open(500);
    // Gives the ads time to become ready before a video is asked for.
    RunSeconds(testing::kAdsReadySeconds);
    station_->StartPlayerCapacityReward();
    EXPECT_EQ(courier_->maxHold, 6) << "nothing happens before the video grants its reward";
    RunSeconds(testing::kVideoSeconds + 0.5);
    EXPECT_EQ(courier_->maxHold, 8);
    EXPECT_EQ(store().GetInt(keys::kPlayerCapacityIndex, -1), 2);
    EXPECT_EQ(station_->playerCapacityPriceText->text, "MAX");
    EXPECT_EQ(wallet(), 500);
    EXPECT_EQ(progress(), kNewPlayer);

    // Step 2 is the last, so a second grant from there could not show. Put back to 0, the stored
    // step would become 1 if the repeated report granted anything.
    store().SetInt(keys::kPlayerCapacityIndex, 0);  // as if the step had never been granted
    MyAdsManager::instance->firingMethod();         // the same reward reported again
    EXPECT_EQ(store().GetInt(keys::kPlayerCapacityIndex, -1), 0) << "one video, one step";
}

// 99 falls back to the last capacity entry, 8 with "MAX", and -3 rises to the first speed entry,
// 0.06 with its price of 80.
TEST_F(UpgradePlayerTest, storedStepsOutsideTheListsAreClampedIntoThem) {
    store().SetInt(keys::kPlayerCapacityIndex, 99);
    store().SetInt(keys::kPlayerSpeedIndex, -3);
    Open(0);
    EXPECT_EQ(courier_->maxHold, 8);
    EXPECT_EQ(station_->playerCapacityPriceText->text, "MAX");
    EXPECT_FLOAT_EQ(courier_->speed, 0.06f);
    EXPECT_EQ(station_->playerSpeedPriceText->text, "80");
}

TEST_F(UpgradePlayerTest, theCourierStandingOnTheStationOpensItsPanel) {
    Open(0);
    // Shown first, so that finding it hidden later proves that the opening panel hid it.
    courier_->maxUI->SetActive(true);
    Walk(*basics_.courier, kStationPosition);
    Step(2);
    EXPECT_TRUE(station_->upgradeUI->activeSelf());
    EXPECT_TRUE(basics_.gameManager->opnedUI);
    EXPECT_FALSE(courier_->maxUI->activeSelf());

    Walk(*basics_.courier, testing::kAway);
    Step(2);
    EXPECT_FALSE(station_->upgradeUI->activeSelf());
    EXPECT_FALSE(basics_.gameManager->opnedUI);
}

// 200 covers the first price of every upgrade, so the shown gain starts the animation. The second
// argument of AddMoney decides whether a gain is shown, and only a shown one wakes the station
// again.
TEST_F(UpgradePlayerTest, openingThePanelStopsBothAnimationsUntilTheNextShownGain) {
    Open(200);
    basics_.gameManager->AddMoney(1, true);
    EXPECT_TRUE(animated(*station_));
    // Set by hand, so the later false can only come from opening the courier's panel.
    workerStation_->animator->SetBool(UpgradeStation::kAnimate, true);

    station_->OpenUpgradeUI();
    EXPECT_FALSE(animated(*station_));
    EXPECT_FALSE(animated(*workerStation_));

    basics_.gameManager->AddMoney(1, false);
    EXPECT_FALSE(animated(*station_)) << "a gain without a floating text tells no station";
    basics_.gameManager->AddMoney(1, true);
    EXPECT_TRUE(animated(*station_));
}

// Speed stands at its last step with a price of 999, so a wallet of 100 reaches only capacity and
// machines, the latter exactly. Each shown gain logs both again, with the step held now and not
// the one on offer: two gains make four lines.
TEST_F(UpgradePlayerTest, everyShownGainLogsEachAffordableUpgradeWithItsStep) {
    store().SetInt(keys::kPlayerSpeedIndex, 1);
    Open(99);
    // Starts after Open, so lines logged while the scene starts are not counted.
    const testing::LogCapture log;
    basics_.gameManager->AddMoney(1, true);  // 100: capacity (50) and machines (100), not speed
    basics_.gameManager->AddMoney(1, true);
    EXPECT_EQ(log.Count("Upgrade at : _playerCapacityIndex 0"), 2);
    EXPECT_EQ(log.Count("Upgrade at : _machinesCapacityIndex 0"), 2);
    EXPECT_EQ(log.Count("Upgrade at : _playerSpeedIndex"), 0) << "its price is 999";
    basics_.gameManager->AddMoney(1, false);
    EXPECT_EQ(log.Count("Upgrade at : "), 4) << "a gain without a floating text logs nothing";
}

// All three upgrades are at their last step. The gain brings the wallet from 998 to 999, equal to
// the last price, and the station animates although no step is left to buy.
TEST_F(UpgradePlayerTest, theReadinessCheckComparesWithTheLastPriceToo) {
    store().SetInt(keys::kPlayerSpeedIndex, 1);
    store().SetInt(keys::kPlayerCapacityIndex, 2);
    store().SetInt(keys::kMachinesCapacityIndex, 1);
    Open(998);
    basics_.gameManager->AddMoney(1, true);
    EXPECT_TRUE(animated(*station_));
}

}  // namespace
}  // namespace depot
