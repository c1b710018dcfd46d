// The task panel and the daily-reward panel of the shipped level-1 scene, driven by taps on
// their buttons: oranges loaded into a car count the orange task, its claim pays once, stays
// collected after a restart and hands the panel to the next task of the chain; a zone counts when
// paid, not when a restart reopens it; a daily reward 23 hours after the last claim is shown,
// claimed and replaced by the "no more rewards" state.
#include <string>

#include <gtest/gtest.h>

#include "game/core/SaveKeys.h"
#include "game/progression/DailyRewards.h"
#include "game/progression/SingleTask.h"
#include "game/progression/TasksManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "support/LevelOneFixture.h"

namespace depot {
namespace {

constexpr long long kDay = 23 * 3600;

class LevelOneProgression : public testing::LevelOneFixture {
  protected:
    void Tap(const std::string& path) {
        Button* button = Find(path).GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->interactable && button->isActiveAndEnabled()) << path;
        button->Click();
    }
};

TEST_F(LevelOneProgression, orangesLoadedIntoACarCountTheOrangeTaskAndItsClaimPaysOnce) {
    store().SetInt(keys::kUnlockedPort, 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    Frame();
    const TasksManager* manager = scene_->FindObjectOfType<TasksManager>();
    ASSERT_NE(manager, nullptr);
    SingleTask* oranges = manager->orangesTask.get();
    ASSERT_NE(oranges, nullptr);
    EXPECT_GE(scene_->FindObjectsOfType<SingleTask>().size(), 4u);
    EXPECT_FALSE(Shown("Tasks Panel"));
    ASSERT_TRUE(WaitFor([&] { return CarAtPort(1) != nullptr; }, 20.0));
    CarManager* car = CarAtPort(1);

    for (int i = 0; i < oranges->targetCount; ++i) {
        car->EarnedMoney("Orange Ready Package", false);
        car->EarnedMoney("Egg Ready Package", false);  // the eggs have a task of their own
    }
    EXPECT_EQ(store().GetInt(keys::TaskProgress(oranges->taskName), 0), oranges->targetCount);
    EXPECT_TRUE(Shown("Tasks Button/Badge"));

    Tap("Tasks Button");
    EXPECT_TRUE(Shown("Tasks Panel"));
    EXPECT_FALSE(Shown("Tasks Button"));
    EXPECT_TRUE(gameManager_->opnedUI);
    EXPECT_EQ(oranges->currentProgress, oranges->targetCount);
    const std::string row = "Tasks Panel/" + oranges->gameObject().name;
    ASSERT_NE(oranges->nextTask.get(), nullptr) << "the orange task opens the depot's chain";
    const std::string next = "Tasks Panel/" + oranges->nextTask->gameObject().name;
    EXPECT_FALSE(Shown(next));
    const int wallet = gameManager_->currentMoney;
    Tap(row + "/Claim Button");
    EXPECT_EQ(gameManager_->currentMoney, wallet + oranges->rewardCount);
    // Collected, the task gives its place to the next of the chain.
    EXPECT_TRUE(Find(row + "/Collected").activeSelf());
    EXPECT_FALSE(Find(row + "/Claim Button").activeSelf());
    EXPECT_FALSE(Shown(row));
    EXPECT_TRUE(Shown(next));
    EXPECT_TRUE(Shown(next + "/In Progress"));
    Tap("Tasks Panel/Close Button");
    EXPECT_FALSE(Shown("Tasks Panel"));
    EXPECT_FALSE(gameManager_->opnedUI);

    ASSERT_NO_FATAL_FAILURE(Open());
    Frame();
    Tap("Tasks Button");
    Frame();
    EXPECT_TRUE(Find(row + "/Collected").activeSelf());
    EXPECT_FALSE(Find(row + "/Claim Button").activeSelf());
    EXPECT_FALSE(Find(row + "/In Progress").activeSelf());
    EXPECT_FALSE(Shown(row));
    EXPECT_TRUE(Shown(next));
}

TEST_F(LevelOneProgression, aZoneOpenedByPayingCountsOnceAndItsReopeningAfterARestartDoesNot) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Frame();
    const std::string key = keys::TaskProgress("Open Zones");
    courier_->transform().SetPosition(Find("Port 1 Zone").transform.position());
    engine_.input().ReleasePointer();
    ASSERT_TRUE(WaitFor([&] { return store().GetInt(keys::kUnlockedPort, 0) == 1; }, 20.0));
    EXPECT_EQ(store().GetInt(key, 0), 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    Run(2.0);
    EXPECT_EQ(store().GetInt(key, 0), 1);
}

TEST_F(LevelOneProgression, aDailyRewardDueIsShownClaimedAndFollowedByNoMoreRewards) {
    const LocalDateTime now = engine_.clock().Now();
    store().SetString(keys::kRewardClaimDatetime, now.AddSeconds(-kDay).ToText());
    ASSERT_NO_FATAL_FAILURE(Open());
    Frame();
    EXPECT_TRUE(Shown("Daily Button/Badge"));
    Tap("Daily Button");
    EXPECT_TRUE(Shown("Daily Panel"));
    EXPECT_FALSE(Shown("Daily Panel/No More Rewards"));
    EXPECT_EQ(Label("Daily Panel/Reward/Amount"), "+50");
    const int wallet = gameManager_->currentMoney;
    Tap("Daily Panel/Reward/Claim Button");
    EXPECT_EQ(gameManager_->currentMoney, wallet + 50);
    EXPECT_EQ(Label("Daily Panel/Totals/Coins/Value"), "50");
    EXPECT_EQ(Label("Daily Panel/Totals/Gems/Value"), "0");
    EXPECT_FALSE(Shown("Daily Panel"));
    EXPECT_FALSE(Shown("Daily Button/Badge"));

    Tap("Daily Button");
    EXPECT_TRUE(Shown("Daily Panel/No More Rewards"));
    Tap("Daily Panel/Close Button");
    EXPECT_FALSE(Shown("Daily Panel"));
}

}  // namespace
}  // namespace depot
