// The autopilot on small depots built in code: it carries packages from a machine's table to a
// parked car and the wallet grows; it pays into the zone the wallet covers and leaves a dearer
// one alone, and a zone whose display is hidden; it leaves a zone it cannot get on toward for
// another; it steps off and on a car capacity station for each of its steps; it moves the
// courier only through the joystick, never faster than he walks. On level 1 it taps refill on the
// fuel popup, and a new player of any seed meets no full-screen ad and no fuel or welcome-back
// popup in the first three minutes.
#include "app/Autopilot.h"

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/ads/MyAdsManager.h"
#include "game/cars/CarManager.h"
#include "game/cars/UpgradeCar.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageController.h"
#include "game/production/PackageMaker.h"
#include "game/production/StockTableManager.h"
#include "game/progression/DailyRewards.h"
#include "game/progression/RewardEntry.h"
#include "game/progression/RewardsDatabase.h"
#include "game/progression/SingleTask.h"
#include "game/progression/TasksManager.h"
#include "game/unlocks/UnlockMachine.h"
#include "game/workers/WelcomeBack.h"
#include "platform/events/GameEvents.h"
#include "platform/scene/Animator.h"
#include "platform/scenenav/NavSurface.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "support/LevelOneFixture.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class AutopilotTest : public testing::SceneFixture {
  protected:
    static constexpr int kFirstStartMoney = GameManager::kFirstStartMoney;

    void BuildCourier(glm::vec3 at) {
        gameManager = &ObjectWith<GameManager>("Game Manager");
        gameManager->machinesMaxCapacity = 10;
        auto& stick = ObjectWith<Joystick>("Joystick");
        GameObject& body = Object("Courier", at);
        body.tag = "Player";
        AddBox(body, glm::vec3{1.0f});
        courier = &body.AddComponent<PlayerController>();
        courier->joystick = &stick;
        courier->holdPlace = &Object("Hold Place", at + glm::vec3{0, 1, 0}, &body);
        courier->maxHold = 5;
    }
    // A machine at `at` whose belt runs 2 along +x into its stock table.
    void BuildMachine(glm::vec3 at) {
        GameObject& packageTemplate = scene().CreateTemplate("Orange");
        packageTemplate.tag = "New Orange Package";
        AddBox(packageTemplate, glm::vec3{0.5f});
        packageTemplate.AddComponent<PackageController>().moveInsidePackagingMachine = true;
        GameObject& table = Object("Table", at + glm::vec3{3, 0, 0});
        table.tag = "Packages Stock Table";
        AddBox(table, glm::vec3{2.0f}, true);
        table.AddComponent<StockTableManager>();
        auto& machine = ObjectWith<PackageMaker>("Machine", at + glm::vec3{0, 0.7f, 0});
        machine.packageMakerAnimator = &machine.gameObject().AddComponent<Animator>();
        machine.packageTemplate = &packageTemplate;
        machine.stockTable = &table;
    }
    void BuildParkedCar(glm::vec3 at) {
        GameObject& body = Object("Car", at);
        AddBox(body, glm::vec3{2.0f}, true);
        car = &body.AddComponent<CarManager>();
        car->carLoadPlace = &Object("Load Place", at, &body);
        car->maxCapacity = 500;
        car->packagesPositions.assign(500, glm::vec3{0.0f});
        car->isReadyToLoad = true;
    }
    UnlockMachine& BuildZone(const std::string& name, glm::vec3 at, int price) {
        GameObject& zone = Object(name, at);
        AddBox(zone, glm::vec3{2.0f, 1.0f, 2.0f}, true);
        auto& unlock = zone.AddComponent<UnlockMachine>();
        unlock.machineName = name;
        unlock.price = price;
        unlock.gameManager = gameManager;
        return unlock;
    }

    // Runs the autopilot for `seconds` and returns the longest distance the courier moved in a
    // single frame.
    float Fly(double seconds) {
        Load();
        float longestStep = 0.0f;
        const int frames = static_cast<int>(seconds / kFrameSeconds);
        for (int i = 0; i < frames; ++i) {
            const glm::vec3 before = courier->transform().position();
            EXPECT_TRUE(autopilot.BeforeFrame(engine()));
            RunFrame(kFrameSeconds);
            longestStep =
                std::max(longestStep, glm::distance(before, courier->transform().position()));
        }
        return longestStep;
    }

    std::ostringstream log;
    Autopilot autopilot{log, kFrameSeconds};
    GameManager* gameManager = nullptr;
    PlayerController* courier = nullptr;
    CarManager* car = nullptr;
};

// A button on a new object under `parent`, bound to `method` of `component` on `target`.
Button& BoundButton(GameObject& object, GameObject& target, const char* component,
                    const char* method) {
    Button& button = object.AddComponent<Button>();
    button.bindings.push_back({&target, component, method});
    return button;
}

// A task that stands claimable with its badge shown, and a daily reward that waits: it opens
// each panel, claims, and closes the task panel again.
TEST_F(AutopilotTest, claimsATaskWhenTheBadgeShowsAndTheDailyRewardWhenItWaits) {
    TasksManager::ResetClassState();
    BuildCourier({0.0f, 0.0f, 0.0f});
    TasksManager& manager = ObjectWith<TasksManager>("Tasks Manager");
    manager.gameManager = gameManager;
    GameObject& panel = Object("Tasks Panel");
    manager.tasksUI = &panel;
    GameObject& open = Object("Tasks Button");
    BoundButton(open, manager.gameObject(), "TasksManager", "OpenTaskUI");
    manager.openTaskButton = &open;
    manager.notificationUI = &Object("Badge", {}, &open);
    BoundButton(Object("Close", {}, &panel), manager.gameObject(), "TasksManager", "CloseTaskUI");
    GameObject& row = Object("Row", {}, &panel);
    SingleTask& task = row.AddComponent<SingleTask>();
    task.taskName = "Deliver Oranges";
    task.targetCount = 2;
    task.rewardCount = 30;
    GameObject& claim = Object("Claim", {}, &row);
    BoundButton(claim, row, "SingleTask", "CollectReward");
    task.claimButton = &claim;
    store().SetInt(keys::TaskProgress("Deliver Oranges"), 2);
    panel.SetActive(false);

    DailyRewards& daily = ObjectWith<DailyRewards>("Daily Rewards");
    daily.gameManager = gameManager;
    daily.rewardsCanvas = &Object("Daily Panel");
    daily.rewardsCanvas->SetActive(false);
    daily.openButton = &ObjectWith<Button>("Daily Button");
    daily.rewardsNotification = &Object("Badge", {}, &daily.openButton->gameObject());
    daily.claimButton = &ObjectWith<Button>("Claim", {}, daily.rewardsCanvas.get());
    daily.closeButton = &ObjectWith<Button>("Close", {}, daily.rewardsCanvas.get());
    RewardEntry& entry = ObjectWith<RewardEntry>("Entry");
    entry.Amount = 10;
    RewardsDatabase& list = ObjectWith<RewardsDatabase>("List");
    list.rewards.emplace_back(&entry);
    daily.rewardsDB = &list;
    store().SetString(keys::kRewardClaimDatetime, StartTime().AddSeconds(-23 * 3600).ToText());

    Fly(3.0);
    EXPECT_THAT(log.str(), HasSubstr("s] task \"Deliver Oranges\" claimed: 30 paid"));
    EXPECT_THAT(log.str(), HasSubstr("s] daily reward claimed: 10 Coins"));
    EXPECT_EQ(gameManager->currentMoney, kFirstStartMoney + 30 + 10);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(daily.rewardsCanvas->activeSelf());
    EXPECT_FALSE(gameManager->opnedUI);
    TasksManager::ResetClassState();
}

TEST_F(AutopilotTest, carriesPackagesFromTheTableToTheParkedCarAndEarns) {
    BuildCourier({-2.0f, 0.0f, 0.0f});
    BuildMachine({0.0f, 0.0f, 0.0f});
    BuildParkedCar({-6.0f, 0.0f, 2.0f});
    const float longestStep = Fly(90.0);
    EXPECT_GE(car->_currentPackagesCount, 10);
    EXPECT_GT(gameManager->currentMoney, kFirstStartMoney);
    EXPECT_EQ(gameManager->currentMoney, kFirstStartMoney + car->_currentPackagesCount);
    // One physics step at most per frame of 1/60 s, each at most the courier's step.
    EXPECT_LE(longestStep, courier->speed + 1e-4f);
}

TEST_F(AutopilotTest, paysIntoTheZoneTheWalletCoversAndLeavesTheDearerOneAlone) {
    BuildCourier({0.0f, 0.0f, 0.0f});
    BuildParkedCar({-20.0f, 0.0f, 0.0f});  // cars can come: no paying for want of work
    UnlockMachine& dear = BuildZone("Dear Zone", {-4.0f, 0.0f, 0.0f}, 1000);
    UnlockMachine& cheap = BuildZone("Cheap Zone", {5.0f, 0.0f, 3.0f}, 120);
    Fly(20.0);
    EXPECT_TRUE(cheap._unlocked);
    EXPECT_EQ(gameManager->currentMoney, kFirstStartMoney - 120);
    EXPECT_EQ(dear.price, 1000);
    EXPECT_THAT(log.str(), HasSubstr("s] zone \"Cheap Zone\" opened"));
    EXPECT_THAT(log.str(), Not(HasSubstr("Dear Zone")));
}

// A zone whose display is hidden is not on offer (as the next port's zone before its turn): it is
// left alone until its display shows.
TEST_F(AutopilotTest, leavesAZoneAloneWhileItsDisplayIsHidden) {
    BuildCourier({0.0f, 0.0f, 0.0f});
    BuildParkedCar({-20.0f, 0.0f, 0.0f});
    UnlockMachine& zone = BuildZone("Zone", {4.0f, 0.0f, 0.0f}, 50);
    GameObject& display = Object("Zone Display", {4.0f, 1.0f, 0.0f});
    zone.unlockUI = &display;
    Step();  // the zone shows its display as it starts
    display.SetActive(false);
    Fly(10.0);
    EXPECT_FALSE(zone._unlocked);
    display.SetActive(true);
    Fly(10.0);
    EXPECT_TRUE(zone._unlocked);
}

TEST_F(AutopilotTest, stepsOffAndOnACarCapacityStationToBuyEachOfItsSteps) {
    BuildCourier({0.0f, 0.0f, 0.0f});
    BuildParkedCar({-20.0f, 0.0f, 0.0f});
    GameObject& pad = Object("Station", {4.0f, 0.0f, 0.0f});
    AddBox(pad, glm::vec3{1.8f, 1.0f, 1.8f}, true);
    auto& station = pad.AddComponent<UpgradeCar>();
    station.gameManager = gameManager;
    station.upgradePriceList = {30, 40};
    station.carCapacityList = {10, 14, 18};
    station.portNumber = 1;
    Fly(6.0);  // leaving and coming back later would take far longer
    EXPECT_EQ(station.carUpgradeIndex, 2);
    EXPECT_EQ(gameManager->currentMoney, kFirstStartMoney - 70);
    EXPECT_THAT(log.str(), HasSubstr("station \"Station\" step 2 bought"));
}

TEST_F(AutopilotTest, walksRoundAWallOnTheNavigationMeshToReachAZone) {
    // A 20 x 20 m floor with a 12 m wall across it at x = 2: the way is round either end.
    GameObject& floor = Object("Floor", {0.0f, -0.25f, 0.0f});
    auto& slab = floor.AddComponent<NavSurface>();
    slab.kind = NavSurfaceKind::Walkable;
    slab.size = {20.0f, 0.5f, 20.0f};
    floor.AddComponent<NavigationSystem>();
    Object("Wall", {2.0f, 0.5f, 0.0f}).AddComponent<NavSurface>().size = {0.4f, 1.0f, 12.0f};
    BuildCourier({-3.0f, 0.0f, 0.0f});
    BuildParkedCar({-8.0f, 0.0f, 8.0f});
    UnlockMachine& zone = BuildZone("Zone", {6.0f, 0.0f, 0.0f}, 50);
    Fly(20.0);
    EXPECT_TRUE(zone._unlocked);
    EXPECT_GT(courier->transform().position().x, 4.0f);
}

// Caught on the way (here a courier who cannot walk; in a depot, a step of the navigation mesh's
// edge), it leaves the cheaper zone for a while and pays the one it stands in.
TEST_F(AutopilotTest, leavesAZoneItCannotGetOnTowardAndPaysAnother) {
    BuildCourier({0.0f, 0.0f, 0.0f});
    courier->speed = 0.0f;
    BuildParkedCar({-20.0f, 0.0f, 0.0f});
    UnlockMachine& away = BuildZone("Away Zone", {6.0f, 0.0f, 0.0f}, 50);
    UnlockMachine& here = BuildZone("Here Zone", {0.0f, 0.0f, 0.0f}, 60);
    Fly(Autopilot::kCaughtSeconds + 5.0);
    EXPECT_FALSE(away._unlocked);
    EXPECT_TRUE(here._unlocked);
}

TEST_F(AutopilotTest, standsStillWithTheFingerLiftedWhenThereIsNothingToDo) {
    BuildCourier({1.0f, 0.0f, 1.0f});
    Fly(2.0);
    EXPECT_EQ(autopilot.task(), Autopilot::Task::idle);
    EXPECT_EQ(courier->transform().position(), glm::vec3(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(input().pointerHeld());
}

class AutopilotOnLevelOne : public testing::LevelOneFixture {};

TEST_F(AutopilotOnLevelOne, tapsRefillOnTheOutOfFuelPopup) {
    store().SetInt(keys::kUnlockedPort, 1);
    Open();
    std::ostringstream out;
    Autopilot autopilot(out, kFrame);
    auto play = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            autopilot.BeforeFrame(engine_);
            Frame();
        }
    };
    play(0.5);
    MyAdsManager* ads = scene_->FindObjectOfType<MyAdsManager>();
    ASSERT_NE(ads, nullptr);
    Find("HUD/Refill Fuel").SetActive(true);  // as the gauge does when it runs out
    ads->active = false;
    ASSERT_TRUE(Shown("HUD/Refill Fuel"));
    play(0.5);
    EXPECT_FALSE(Shown("HUD/Refill Fuel"));
    EXPECT_TRUE(ads->active) << "the fuel gauge runs again";
}

// A new player of each seed, on a fresh save. The level-up popup is left out: level 0 needs 3
// experience and the first paid station step grants 3, so the rules bring it with the first
// purchase; the new player takes its plain reward, which shows nothing full-screen.
class NewPlayerOnLevelOne : public testing::LevelOneFixture,
                            public ::testing::WithParamInterface<std::uint64_t> {
  protected:
    NewPlayerOnLevelOne() {
        TasksManager::ResetClassState();
        MyAdsManager::ResetClassState();
    }
    ~NewPlayerOnLevelOne() override {
        TasksManager::ResetClassState();
        MyAdsManager::ResetClassState();
    }
};

TEST_P(NewPlayerOnLevelOne, meetsNoFullScreenAdAndNoFuelOrWelcomePopupInTheFirstThreeMinutes) {
    constexpr double kFirstMinutes = 180.0;
    ASSERT_NO_FATAL_FAILURE(Open());
    std::ostringstream out;
    Autopilot autopilot(out, kFrame, GetParam());
    const WelcomeBack* welcome = scene_->FindObjectOfType<WelcomeBack>();
    ASSERT_NE(welcome, nullptr);
    for (int frame = 0; frame < static_cast<int>(kFirstMinutes / kFrame); ++frame) {
        autopilot.BeforeFrame(engine_);
        Frame();
        ASSERT_FALSE(Shown("HUD/Refill Fuel")) << "frame " << frame;
        ASSERT_FALSE(welcome->welcomeBackUI->activeInHierarchy()) << "frame " << frame;
    }
    int purchases = 0;
    for (const GameEvent& event : engine_.events().events()) {
        EXPECT_NE(event.kind, GameEventKind::adShown) << event.name << " at " << event.time;
        purchases += event.kind == GameEventKind::upgradeStep ? 1 : 0;
    }
    EXPECT_GT(purchases, 0) << "the player played";
}

INSTANTIATE_TEST_SUITE_P(Seeds, NewPlayerOnLevelOne, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace depot
