// The level-up popup: its reward, the delayed MREC and close control, closing (with an
// interstitial from level 4) and claiming three times the reward after a video.
#include <gtest/gtest.h>

#include "game/ads/MyAdsManager.h"
#include "game/core/GameManager.h"
#include "game/progression/LevelUpComponent.h"
#include "game/progression/QuickAds.h"
#include "game/progression/TasksManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Levels are reached through TasksManager::OnAddGameExp, which activates the popup object as the
// game does; the tests then move time on with RunSeconds and call the popup's tap handlers
// directly.
class LevelUpComponentTest : public testing::SceneFixture {
  protected:
    LevelUpComponentTest() {
        // The level and experience are static members of TasksManager, so without the reset a
        // level reached in one test would be the starting level of the next.
        TasksManager::ResetClassState();
        MyAdsManager::ResetClassState();
        testing::ConfigureQuickAds(engine());
        gameManager_ = &ObjectWith<GameManager>("Game Manager");
        ObjectWith<MyAdsManager>("Ads Manager");
        tasks_ = &ObjectWith<TasksManager>("Tasks Manager");
        GameObject& popup = Object("Level Up Popup");
        popup_ = &popup.AddComponent<LevelUpComponent>();
        popup_->label_count = &ObjectWith<Text>("Reward Label", {}, &popup);
        close_ = &Object("Close Button", {}, &popup);
        popup_->_closeButton = close_;
        // The popup has to start hidden, since its delays run from the moment a level-up activates
        // it.
        popup.SetActive(false);
        tasks_->levelUpComponent = &popup;
    }
    ~LevelUpComponentTest() override {
        TasksManager::ResetClassState();
        MyAdsManager::ResetClassState();
    }

    // Loads the scene, lets the ads load, then raises the player from `level` - 1 to `level`.
    void ReachLevel(int level) {
        // The level is stored before RunSeconds because loading the scene reads it; storing it
        // later would leave the class at its reset level.
        store().SetInt("PLAY_LEVEL_KEY", level - 1);
        RunSeconds(testing::kAdsReadySeconds);
        // A grant of exactly the need raises one level and leaves no experience over.
        TasksManager::OnAddGameExp(TasksManager::GetLevelUpExpNeed());
        ASSERT_EQ(TasksManager::CurrentPlayLv(), level);
    }
    bool popupOpen() const { return popup_->gameObject().activeSelf(); }

    GameManager* gameManager_ = nullptr;
    TasksManager* tasks_ = nullptr;
    LevelUpComponent* popup_ = nullptr;
    GameObject* close_ = nullptr;
};

TEST_F(LevelUpComponentTest, opensWithTheNewLevelsRewardAndTheCloseControlAfterTwoAndAHalfSeconds) {
    ReachLevel(1);
    EXPECT_TRUE(popupOpen());
    // The reward belongs to the level just reached: the table gives 15 for level 1, against 10 for
    // level 0.
    EXPECT_EQ(popup_->rewardCount, 15);
    EXPECT_EQ(popup_->label_count->text, "15");
    EXPECT_FALSE(close_->activeSelf());
    RunSeconds(0.9);
    // The MREC is due at 1 s, so it is absent at 0.9 s and requested once by 1.1 s.
    EXPECT_EQ(testing::ShowsOf(engine(), testing::kMRecAltUnit), 0);
    RunSeconds(0.2);
    EXPECT_EQ(testing::ShowsOf(engine(), testing::kMRecAltUnit), 1);
    // The close control comes in the first frame at or after 2.5 s, and not a frame sooner.
    RunSeconds(2.5 - 1.1 - 2 * kFrameSeconds);
    EXPECT_FALSE(close_->activeSelf());
    RunSeconds(2 * kFrameSeconds);
    EXPECT_TRUE(close_->activeSelf());
}

TEST_F(LevelUpComponentTest, closingPaysThePlainRewardWithAnInterstitialOnlyFromLevelFour) {
    struct Case {
        int level;
        long interstitials;
    };
    for (const Case c : {Case{3, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.level);
        // Only the first case can go through the store. For level 4 the scene is already loaded
        // and would not read a stored level again, so the static level is set to 3 instead.
        if (!loaded()) {
            ReachLevel(c.level);
        } else {
            TasksManager::currentPlayLv = c.level - 1;
            TasksManager::OnAddGameExp(TasksManager::GetLevelUpExpNeed());
        }
        // Read after the level-up and before the close, so the difference is what closing alone
        // pays.
        const int before = gameManager_->currentMoney;
        RunSeconds(2.6);
        popup_->OnTapClose();
        EXPECT_FALSE(popupOpen());
        EXPECT_EQ(gameManager_->currentMoney, before + popup_->rewardCount);
        // ShowsOf counts requests since the test began, so the expected numbers are running
        // totals: 0 after level 3, then 1 after level 4.
        EXPECT_EQ(testing::ShowsOf(engine(), testing::kInterstitialUnit), c.interstitials);
        RunSeconds(6.0);  // the interstitial ends
    }
}

TEST_F(LevelUpComponentTest, claimAfterAVideoPaysThreeTimesAndClosesWithoutInterstitial) {
    ReachLevel(5);
    const int before = gameManager_->currentMoney;
    popup_->OnTapClaimReward();
    EXPECT_TRUE(popupOpen());
    // The reward is reported at 1.0 s and the video closes itself at 1.5 s; at 1.1 s the popup
    // must already have paid and closed.
    RunSeconds(testing::kVideoSeconds + 0.1);
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(popup_->rewardCount, 25);
    // Three times the level 5 reward: 3 * 25 = 75. Level 5 is also high enough for an interstitial
    // on a plain close, which makes the zero below meaningful.
    EXPECT_EQ(gameManager_->currentMoney, before + 75);
    EXPECT_EQ(testing::ShowsOf(engine(), testing::kInterstitialUnit), 0);
}

TEST_F(LevelUpComponentTest, claimWithoutAReadyVideoLeavesThePopupOpen) {
    store().SetInt("PLAY_LEVEL_KEY", 0);
    Step();  // the ads have not loaded yet
    // Level 0 needs 3 experience, so this opens the popup while no video is loaded.
    TasksManager::OnAddGameExp(3);
    const int before = gameManager_->currentMoney;
    popup_->OnTapClaimReward();
    // The ads finish loading during these seconds; the popup staying open shows that the earlier
    // tap is not kept and played later.
    RunSeconds(3.0);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(gameManager_->currentMoney, before);
}

TEST_F(LevelUpComponentTest, hidingBeforeOneSecondDropsTheMRecAndEveryReopeningHidesCloseAgain) {
    ReachLevel(1);
    RunSeconds(0.5);
    popup_->gameObject().SetActive(false);
    // This passes the 1 s mark counted from the opening, so a delay that outlived the hiding would
    // show its MREC here.
    RunSeconds(3.0);
    EXPECT_EQ(testing::ShowsOf(engine(), testing::kMRecAltUnit), 0);
    TasksManager::OnAddGameExp(TasksManager::GetLevelUpExpNeed());
    // It is 3.5 s since the first opening, yet the control is hidden: the 2.5 s start anew with
    // each opening.
    EXPECT_FALSE(close_->activeSelf());
    EXPECT_EQ(popup_->rewardCount, 20);
    RunSeconds(2.6);
    EXPECT_TRUE(close_->activeSelf());
}

}  // namespace
}  // namespace depot
