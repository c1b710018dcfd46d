// The guide on the shipped level 1, after the tutorial's zone: it points at the stock table while
// the courier's hands are empty, at the car once he carries, at a zone as soon as the wallet can
// pay one, and not at all before the tutorial is done or from the level it stops at.
#include <gtest/gtest.h>

#include "game/core/SaveKeys.h"
#include "game/progression/TasksManager.h"
#include "game/unlocks/GuideArrow.h"
#include "support/LevelOneFixture.h"

namespace depot {
namespace {

class Guide : public testing::LevelOneFixture {
  protected:
    void OpenAfterTheTutorial(int wallet) {
        store().SetString(keys::kUserStatus, keys::kOld);
        store().SetString(keys::kTutorial, keys::kCompleted);
        store().SetInt(keys::kUnlockedPort, 1);
        store().SetInt(keys::kCurrentMoney, wallet);
        ASSERT_NO_FATAL_FAILURE(Open());
        guide_ = scene_->FindObjectOfType<GuideArrow>();
        ASSERT_NE(guide_, nullptr);
        Frame();
    }
    std::string Target() const {
        const GameObject* target = guide_->target().get();
        return target ? target->Path() : "";
    }
    bool PointerShown() { return Shown("Guide/Pointer"); }

    GuideArrow* guide_ = nullptr;
};

TEST_F(Guide, leadsFromTheTableToTheCarAndThenToTheZoneTheWalletCanPay) {
    ASSERT_NO_FATAL_FAILURE(OpenAfterTheTutorial(0));
    EXPECT_EQ(Target(), "Orange Line/Stock Table") << "empty hands: to the packages";
    EXPECT_TRUE(PointerShown());

    ASSERT_TRUE(WalkTo({-5.9f, 0.0f, 4.0f}));
    ASSERT_TRUE(WaitFor([&] { return courier_->carriedCount() > 0; }, 20.0));
    Frame();
    EXPECT_EQ(Target(), "Port 1/Stop Position") << "carrying: to the car";

    gameManager_->currentMoney = 60;  // the egg machine's zone
    Frame();
    EXPECT_EQ(Target(), "Egg Zone");
    const glm::vec3 over = Find("Egg Zone").transform.position();
    EXPECT_FLOAT_EQ(Find("Guide/Pointer").transform.position().x, over.x);
    EXPECT_FLOAT_EQ(Find("Guide/Pointer").transform.position().y,
                    over.y + GuideArrow::kPointerHeight);
    gameManager_->currentMoney = 59;
    Frame();
    EXPECT_EQ(Target(), "Port 1/Stop Position") << "a zone the wallet cannot pay is no target";
}

TEST_F(Guide, leavesTheFirstZoneToTheTutorial) {
    ASSERT_NO_FATAL_FAILURE(Open());
    guide_ = scene_->FindObjectOfType<GuideArrow>();
    ASSERT_NE(guide_, nullptr);
    Run(1.0);
    EXPECT_EQ(Target(), "");
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(Shown("Tutorial/Pointer"));
}

TEST_F(Guide, endsAtItsLevel) {
    store().SetInt(TasksManager::PLAY_LEVEL_KEY, 4);
    ASSERT_NO_FATAL_FAILURE(OpenAfterTheTutorial(500));
    EXPECT_EQ(Target(), "");
    EXPECT_FALSE(PointerShown());
}

}  // namespace
}  // namespace depot
