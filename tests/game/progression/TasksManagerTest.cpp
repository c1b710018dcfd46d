// The player's level and experience: the level table, level-ups, storing, loading and the HUD.
#include <gtest/gtest.h>

#include "QuickAds.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/LevelTable.h"
#include "game/progression/TasksManager.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Level and experience are static and outlive a scene, so they are reset before and after each
// test. Tests that start from saved progress call StoreProgress before Load, which reads it; once
// loaded, they set the static fields directly.
class TasksManagerTest : public testing::SceneFixture {
  protected:
    TasksManagerTest() { TasksManager::ResetClassState(); }
    ~TasksManagerTest() override { TasksManager::ResetClassState(); }

    // A TasksManager with its HUD and a hidden popup object; not yet loaded.
    TasksManager& MakeManager() {
        TasksManager& manager = ObjectWith<TasksManager>("Tasks Manager");
        manager.label_exp = &ObjectWith<Text>("Exp Label");
        manager.label_level = &ObjectWith<Text>("Level Label");
        manager.slider_exp = &ObjectWith<Slider>("Exp Slider");
        manager.slider_level = &ObjectWith<Slider>("Level Slider");
        GameObject& popup = Object("Level Up Popup");
        // The popup is a bare object without a LevelUpComponent: its active flag tells whether a
        // level-up opened it, and nothing here pays a reward.
        popup.SetActive(false);
        manager.levelUpComponent = &popup;
        return manager;
    }
    void StoreProgress(int level, int exp) {
        store().SetInt(keys::kPlayLevel, level);
        store().SetInt(keys::kPlayExp, exp);
    }
};

TEST(LevelTable, holdsTheHundredTwentyTwoRowsWithTheirQuirks) {
    const auto& table = TasksManager::TotalLevelTable();
    ASSERT_EQ(table.size(), 122u);
    EXPECT_EQ(table.begin()->first, 0);
    EXPECT_EQ(table.rbegin()->first, 121);
    struct Row {
        int key, lv, exp, bonus;
    };
    // The key and lv are different things: keys 0 and 1 both carry lv 1, and keys 100 to 121 stay
    // at lv 100. The need is not steadily rising either, falling from 4880 at key 105 to 4800 at
    // 106, so do not sort or search the table by it.
    const Row rows[] = {{0, 1, 3, 10},         {1, 1, 6, 15},         {2, 2, 9, 20},
                        {51, 51, 950, 300},    {99, 99, 4620, 500},   {100, 100, 4800, 500},
                        {105, 100, 4880, 500}, {106, 100, 4800, 500}, {120, 100, 8800, 500},
                        {121, 100, 88800, 500}};
    for (const Row& row : rows) {
        const LevelExpClass& entry = table.at(row.key);
        EXPECT_EQ(entry.lv, row.lv) << row.key;
        EXPECT_EQ(static_cast<int>(entry.upgrade_exp), row.exp) << row.key;
        EXPECT_EQ(static_cast<int>(entry.Bonus()), row.bonus) << row.key;
    }
}

TEST_F(TasksManagerTest, aSceneWithoutAdsManagerOrPopupIsToldOnceNotAtEveryLevelUp) {
    testing::LogCapture log;
    TasksManager& manager = MakeManager();
    manager.levelUpComponent = nullptr;
    Load();
    for (int levelUp = 0; levelUp < 3; ++levelUp) {
        // The need is asked for again each time because it grows with the level: 3, then 6, then
        // 9.
        TasksManager::OnAddGameExp(TasksManager::GetLevelUpExpNeed());
    }
    EXPECT_EQ(TasksManager::currentPlayLv, 3);
    // Three level-ups, one message of each kind. The level still rises to 3, so neither missing
    // object stops the progress.
    EXPECT_EQ(log.Count("without a MyAdsManager"), 1);
    EXPECT_EQ(log.Count("has no levelUpComponent"), 1);
}

TEST_F(TasksManagerTest, levelUpReachesTheAdsManagersLevelRecord) {
    // The fixture resets only TasksManager, so this test has to clear the static state of
    // MyAdsManager itself, here and at its end.
    MyAdsManager::ResetClassState();
    testing::ConfigureQuickAds(engine());
    ObjectWith<MyAdsManager>("Ads Manager");
    MakeManager();
    StoreProgress(9, 0);
    Load();
    TasksManager::OnAddGameExp(TasksManager::GetLevelUpExpNeed());
    ASSERT_EQ(TasksManager::currentPlayLv, 10);
    // The record is looked for after 2.1 s rather than straight after the level-up.
    RunSeconds(2.1);
    const auto& events = SimulatedAdServices::Of(engine().ads()).attributionBEvents().events();
    // Exactly one event: loading the saved level 9 records nothing, only the rise to 10 does.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "L_USER_V10");
    MyAdsManager::ResetClassState();
}

TEST_F(TasksManagerTest, levelRisesAtExactlyTheNeedAndStoresBoth) {
    MakeManager();
    Load();
    TasksManager::OnAddGameExp(2);
    EXPECT_EQ(TasksManager::CurrentPlayLv(), 0);
    // The default -1 tells a missing key from a stored 0, which matters for the experience checked
    // at the end.
    EXPECT_EQ(store().GetInt(keys::kPlayExp, -1), 2);
    // 2 + 1 meets the need of 3 exactly, so the comparison must include equality.
    TasksManager::OnAddGameExp(1);
    EXPECT_EQ(TasksManager::CurrentPlayLv(), 1);
    EXPECT_EQ(TasksManager::CurrentPlayExp(), 0);
    EXPECT_EQ(store().GetInt(keys::kPlayLevel, -1), 1);
    EXPECT_EQ(store().GetInt(keys::kPlayExp, -1), 0);
}

TEST_F(TasksManagerTest, experienceAboveTheNeedIsDroppedAndOneGrantRaisesOneLevel) {
    struct Case {
        int level, exp, grant, levelAfter;
    };
    // At level 1 the need is 6: 5 + 3 = 8 raises to level 2 and the surplus 2 is lost. From level
    // 0, 1000 would cover many levels but still gives only one.
    const Case cases[] = {{1, 5, 3, 2}, {0, 0, 5, 1}, {0, 0, 1000, 1}};
    TasksManager& manager = MakeManager();
    Load();
    for (const Case& c : cases) {
        TasksManager::currentPlayLv = c.level;
        TasksManager::currentPlayExp = c.exp;
        TasksManager::OnAddGameExp(c.grant);
        EXPECT_EQ(TasksManager::CurrentPlayLv(), c.levelAfter) << c.level << "+" << c.grant;
        EXPECT_EQ(TasksManager::CurrentPlayExp(), 0) << c.level << "+" << c.grant;
    }
    EXPECT_TRUE(manager.levelUpComponent->activeSelf());
}

TEST_F(TasksManagerTest, nothingChangesAtTheEndOfTheTable) {
    // The last key of the table is 121, so level 122 has no row and lookups must fall back instead
    // of failing.
    StoreProgress(122, 7);
    TasksManager& manager = MakeManager();
    Load();
    store().SetInt(keys::kPlayExp, 99);  // a rewrite would show here
    // 5000 is well above the 1000 shown as the need, so the grant is refused because the table has
    // ended and not because it is too small.
    TasksManager::OnAddGameExp(5000);
    EXPECT_EQ(TasksManager::CurrentPlayLv(), 122);
    EXPECT_EQ(TasksManager::CurrentPlayExp(), 7);
    EXPECT_EQ(store().GetInt(keys::kPlayExp, 0), 99);
    EXPECT_FALSE(manager.levelUpComponent->activeSelf());
    EXPECT_EQ(manager.label_exp->text, "7/1000");
    // The level slider is the level over the 122 rows, and 122/122 fills it.
    EXPECT_FLOAT_EQ(manager.slider_level->value, 1.0f);
    // With no row to read, the reward is a fixed 100 rather than the 500 of the last row.
    EXPECT_EQ(TasksManager::GetLevelUpRewardCount(), 100);
}

TEST_F(TasksManagerTest, hudShowsExperienceAgainstTheNeedAndTheLevelItself) {
    StoreProgress(2, 4);
    TasksManager& manager = MakeManager();
    Load();
    EXPECT_EQ(manager.label_exp->text, "4/9");
    EXPECT_EQ(manager.label_level->text, "2");
    EXPECT_FLOAT_EQ(manager.slider_exp->value, 4.0f / 9.0f);
    // 2/122 is about 0.016, so the slider shows its minimum of 0.05.
    EXPECT_FLOAT_EQ(manager.slider_level->value, 0.05f);  // 2/122 is below the floor
    TasksManager::currentPlayLv = 61;
    // Writing the static level does not redraw the HUD, so the refresh is called by hand; 61/122
    // then gives 0.5.
    manager.OnRefreshExp();
    EXPECT_FLOAT_EQ(manager.slider_level->value, 0.5f);
}

TEST_F(TasksManagerTest, newPlayerSeesLevelZeroWithTheSliderFloor) {
    TasksManager& manager = MakeManager();
    Load();
    EXPECT_EQ(manager.label_exp->text, "0/3");
    EXPECT_EQ(manager.label_level->text, "0");
    EXPECT_FLOAT_EQ(manager.slider_level->value, 0.05f);
}

TEST_F(TasksManagerTest, levelUpOpensThePopupAndTheRewardIsTheNewLevels) {
    TasksManager& manager = MakeManager();
    Load();
    TasksManager::OnAddGameExp(3);
    EXPECT_TRUE(manager.levelUpComponent->activeSelf());
    // Level 0 carries a reward of 10 and level 1 one of 15, so 15 shows that the level is raised
    // before the reward is looked up. The label's new need of 6 follows from the same order.
    EXPECT_EQ(TasksManager::GetLevelUpRewardCount(), 15);
    EXPECT_EQ(manager.label_exp->text, "0/6");
    EXPECT_EQ(manager.label_level->text, "1");
}

TEST_F(TasksManagerTest, storedLevelBelowZeroStartsFromZero) {
    StoreProgress(-4, 2);
    TasksManager& manager = MakeManager();
    Load();
    // Only the level is corrected: -4 would have no row in the table, while the stored experience
    // of 2 is kept and shown against the need of level 0.
    EXPECT_EQ(TasksManager::CurrentPlayLv(), 0);
    EXPECT_EQ(manager.label_exp->text, "2/3");
}

TEST_F(TasksManagerTest, grantWithoutATasksManagerInTheSceneChangesNothing) {
    Load();
    // 3 would be enough for a level-up, so the unchanged values show that the grant is dropped
    // whole: neither the static fields nor the store keep it for later.
    TasksManager::OnAddGameExp(3);
    EXPECT_EQ(TasksManager::CurrentPlayLv(), 0);
    EXPECT_EQ(TasksManager::CurrentPlayExp(), 0);
    EXPECT_FALSE(store().HasKey(keys::kPlayExp));
}

}  // namespace
}  // namespace depot
