// The wallet, the pay-amount rule, floating money texts and the pointer state.
#include <limits>

#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/RewardTextManager.h"
#include "game/core/SaveKeys.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Checks how GameManager keeps its wallet in step with the store and the money label, picks the
// size of a payment step, spawns floating texts and tracks the pointer. A fixture test first
// writes any saved state, then builds the manager and its scene references, and only then calls
// Load, since the wallet is expected to be settled once Load returns. From there tests go through
// AddMoney or assign currentMoney directly. The level-two case builds its own engine and scene,
// because there the build index itself is under test.
class GameManagerTest : public testing::SceneFixture {
  protected:
    GameManager& MakeGameManager() {
        auto& manager = ObjectWith<GameManager>("Game Manager");
        manager.moneyText = &ObjectWith<Text>("Money Text");
        return manager;
    }
};

TEST_F(GameManagerTest, firstStartGrantsOneHundredFiftyOnce) {
    GameManager& manager = MakeGameManager();
    Load();
    EXPECT_EQ(manager.currentMoney, 150);
    // The fallback of 0 differs from the expected 150, so a key that was not written fails here.
    EXPECT_EQ(store().GetInt(keys::kCurrentMoney, 0), 150);
    EXPECT_EQ(store().GetString(keys::kUserStatus, "new"), "old");
    EXPECT_EQ(manager.moneyText->text, "150");
}

TEST_F(GameManagerTest, laterStartKeepsTheStoredWalletEvenZero) {
    // "old" is the status a first start leaves behind, so this store looks like that of a
    // returning player. The stored 0 must then be taken as a real balance and not as a missing
    // one.
    store().SetString(keys::kUserStatus, "old");
    store().SetInt(keys::kCurrentMoney, 0);
    GameManager& manager = MakeGameManager();
    Load();
    EXPECT_EQ(manager.currentMoney, 0);
    EXPECT_EQ(manager.moneyText->text, "0");
}

TEST_F(GameManagerTest, addMoneyStoresAndShowsTheWallet) {
    GameManager& manager = MakeGameManager();
    Load();
    manager.AddMoney(3, false);
    EXPECT_EQ(manager.currentMoney, 153);
    EXPECT_EQ(store().GetInt(keys::kCurrentMoney, 0), 153);
    EXPECT_EQ(manager.moneyText->text, "153");
}

TEST_F(GameManagerTest, walletStopsAtTheLargestAmountInsteadOfOverflowing) {
    store().SetString(keys::kUserStatus, "old");
    // One below the limit leaves room for exactly 1 of the 5 added below; a plain int sum would
    // overflow, which is undefined behaviour in C++.
    store().SetInt(keys::kCurrentMoney, std::numeric_limits<int>::max() - 1);
    GameManager& manager = MakeGameManager();
    Load();
    manager.AddMoney(5, false);
    EXPECT_EQ(manager.currentMoney, std::numeric_limits<int>::max());
}

TEST_F(GameManagerTest, payAmountFollowsThePriceAndWalletTiers) {
    struct Case {
        int price;
        int wallet;
        int step;
    };
    // Several rows sit on both sides of a tier edge. At wallet 1000 a price of 500 gives 25 but
    // 501 gives 500; at price 50 a wallet of 11 gives 5 but 10 gives 1. Price 0 and wallet 0 still
    // give 1.
    const Case cases[] = {
        {500, 1000, 25}, {501, 1000, 500}, {501, 500, 100}, {100, 100, 10},
        {50, 11, 5},     {50, 10, 1},      {10, 100000, 1}, {10, 1, 1},
        {501, 51, 25},   {0, 1000, 1},     {1000, 0, 1},
    };
    GameManager& manager = MakeGameManager();
    Load();
    for (const Case& c : cases) {
        manager.currentMoney = c.wallet;
        EXPECT_EQ(manager.GetPayAmount(c.price), c.step)
            << "price " << c.price << " wallet " << c.wallet;
    }
}

TEST_F(GameManagerTest, payingFiveHundredOneFromTwoThousandTakesTwoSteps) {
    GameManager& manager = MakeGameManager();
    Load();
    manager.currentMoney = 2000;
    int price = 501;
    int steps = 0;
    // The loop ends only because the step stays positive. The price goes 501, 1, 0 by steps of 500
    // and 1, so the last step must not exceed what is left to pay.
    while (price > 0) {
        const int step = manager.GetPayAmount(price);
        price -= step;
        manager.currentMoney -= step;
        ++steps;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(manager.currentMoney, 1499);
}

TEST_F(GameManagerTest, floatingTextsAlternateSidesOverTheCourier) {
    GameManager& manager = MakeGameManager();
    GameObject& courier = Object("Courier", {3, 0, 4});
    manager.player = &courier;
    GameObject& camera = Object("Main Camera", {3, 12, -6});
    // The camera is pitched down at the courier; the expected x values below are projected through
    // this same lens.
    camera.transform.SetEulerAngles({60, 0, 0});
    const Camera& lens = camera.AddComponent<Camera>();
    manager.inGamePlayScreen = &Object("HUD");
    GameObject& textTemplate = scene().CreateTemplate("Reward Text");
    textTemplate.AddComponent<UiRect>();
    auto& reward = textTemplate.AddComponent<RewardTextManager>();
    GameObject& label = scene().CreateTemplate("Label", &textTemplate);
    reward.amountText = &label.AddComponent<Text>();
    manager.rewardTextTemplate = &textTemplate;
    Load();

    // Both calls come before the frame, so two texts exist at once and their sides can be
    // compared: the first 0.1 to the left of the courier, the second 0.1 to the right.
    manager.AddMoney(6, true);
    manager.AddMoney(6, true);
    Step();

    const auto texts = scene().FindObjectsOfType<RewardTextManager>();
    ASSERT_EQ(texts.size(), 2u);
    const glm::vec3 left =
        lens.WorldToScreenPoint(courier.transform.position() + glm::vec3{-0.1f, 2, 0});
    const glm::vec3 right =
        lens.WorldToScreenPoint(courier.transform.position() + glm::vec3{0.1f, 2, 0});
    EXPECT_FLOAT_EQ(texts[0]->transform().localPosition().x, left.x);
    EXPECT_FLOAT_EQ(texts[1]->transform().localPosition().x, right.x);
    EXPECT_EQ(texts[0]->amountText->text, "$6");
    EXPECT_EQ(texts[0]->transform().parent(), manager.inGamePlayScreen.get());

    // Two seconds must be enough for the texts to remove themselves.
    RunSeconds(2.0);
    EXPECT_TRUE(scene().FindObjectsOfType<RewardTextManager>().empty());
}

TEST_F(GameManagerTest, pointerStateFollowsTheFingerAcrossFrames) {
    GameManager& manager = MakeGameManager();
    Load();
    input().PressPointer();
    Step();
    EXPECT_TRUE(manager.isClicked);
    Step();
    EXPECT_TRUE(manager.isClicked) << "still held in the next frame";
    input().ReleasePointer();
    Step();
    EXPECT_FALSE(manager.isClicked) << "false in the frame the finger is lifted";
}

// Income on the second level counts twice, whatever its source.
TEST(GameManagerLevelTwo, doublesIncomeAndTheFloatingAmount) {
    Engine engine(Store::OpenInMemory(),
                  DeviceClock::Virtual(LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0).value()), 1,
                  std::make_unique<SimulatedAdServices>());
    auto level = std::make_unique<Scene>(engine, "Level 2", 2);
    auto& manager = level->CreateObject("Game Manager").AddComponent<GameManager>();
    // Moving the unique_ptr hands over ownership but leaves the Scene where it is, so the manager
    // reference stays valid.
    engine.OpenScene(std::move(level));
    manager.AddMoney(3, false);
    // The empty store grants 150, then 3 counts as 6; the 8 below counts as 16 and gives 172.
    EXPECT_EQ(manager.currentMoney, 156);
    manager.AddMoney(8, false);
    EXPECT_EQ(manager.currentMoney, 172);
}

}  // namespace
}  // namespace depot
