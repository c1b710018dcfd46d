// The courier's stack: lifting from a stock table on the 0.15-second timer, its kept remainder,
// the stack heights, the "max" label and the gift room's bonus packages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerTestScene.h"

namespace depot {
namespace {

using testing::PlayerTestScene;

// Tests how the courier fills his stack from stock tables and bonus packages by advancing physics
// in steps of 0.02 seconds. Scenes are built with the helpers of PlayerTestScene, and the stack is
// the list of children under holdPlace, so its order and heights are read from there.
// StepsUntilLift turns the lifting timer into a number of steps that tests compare with the
// 0.15-second interval. The gift room cases need no table, only a stack of a given size.
class PlayerCarrying : public PlayerTestScene {
  protected:
    // Physics steps until the stack grows (at most `limit`); -1 if it does not.
    int StepsUntilLift(int limit = 40) {
        // Growth is measured against the count at the call, so the result is the 1-based step of
        // the next lift. The default limit of 40 steps is 0.8 seconds, more than five intervals.
        const int before = carried();
        for (int step = 1; step <= limit; ++step) {
            PhysicsStep();
            if (carried() > before) {
                return step;
            }
        }
        return -1;
    }
    GameObject& MakeBonusPackage(glm::vec3 position) {
        GameObject& package = Object("Bonus", position);
        package.tag = "New Bonus Package";
        AddBox(package, glm::vec3{0.5f}, true);
        package.AddComponent<PackageController>();
        return package;
    }
};

TEST_F(PlayerCarrying, liftsTheTopReadyPackageEveryFifteenHundredthsUntilFull) {
    MakeCourier({0.0f, 0.0f, 0.0f}, 5);
    StockTableManager& table = MakeTable("Table", {0.5f, 0.0f, 0.0f}, 10);
    // Noted before any lift, because lifted packages leave the table and its child indexes change.
    std::vector<GameObject*> expected;
    for (int i = 9; i >= 5; --i) {
        expected.push_back(table.transform().GetChild(i));
    }
    // Step 1: the courier's contact with the table begins; step 2: he is inside; then the timer.
    PhysicsStep(2);
    EXPECT_TRUE(courier->_insideReadyPackagesStock);
    int steps = 0;
    for (int lift = 1; lift <= 5; ++lift) {
        const int gap = StepsUntilLift();
        ASSERT_GT(gap, 0) << "lift " << lift;
        // 0.15 seconds is 7.5 steps, so a gap has to be 7 or 8 steps.
        EXPECT_TRUE(gap == 7 || gap == 8) << "lift " << lift << " came after " << gap << " steps";
        steps += gap;
        // The running total catches a timer that restarts from zero. It would lift every 8 steps,
        // putting the third lift at 0.48 seconds instead of 0.45, which is outside the tolerance
        // of about one step.
        EXPECT_NEAR(steps * 0.02, 0.15 * lift, 0.021) << "lift " << lift;
        EXPECT_EQ(courier->maxUI->activeSelf(), lift == 5) << "lift " << lift;
    }
    // With 5 of 5 carried nothing more is lifted, although the table still holds five packages.
    EXPECT_EQ(StepsUntilLift(), -1);
    EXPECT_EQ(table.transform().childCount(), 5);
    EXPECT_EQ(courier->audioSource->playCount(), 5);
    PhysicsStep(100);  // the arcs land
    for (int i = 0; i < 5; ++i) {
        GameObject& package = *courier->holdPlace->transform.GetChild(i);
        EXPECT_EQ(&package, expected[static_cast<std::size_t>(i)]) << "taken top first";
        EXPECT_EQ(package.transform.localPosition(),
                  glm::vec3(0.0f, 0.5f * static_cast<float>(i), 0.0f));
    }
}

TEST_F(PlayerCarrying, timerKeepsItsRemainderBetweenTables) {
    MakeCourier({0.0f, 0.0f, 0.0f}, 10);
    MakeTable("First", {0.5f, 0.0f, 0.0f}, 5);
    MakeTable("Second", {20.0f, 0.0f, 0.0f}, 5);
    PhysicsStep(2);
    ASSERT_GT(StepsUntilLift(), 0);
    PhysicsStep(4);
    courier->transform().SetPosition({20.0f, 0.0f, 0.5f});
    PhysicsStep();  // leaves the first table and enters the second
    // At least the four steps since the lift, 0.08 seconds, should be on the timer. Changing
    // tables must not clear them.
    const float kept = courier->_elapsed;
    EXPECT_FALSE(courier->_insideReadyPackagesStock);
    EXPECT_GT(kept, 0.07f);
    const int gap = StepsUntilLift();
    EXPECT_EQ(courier->_selectedStockTable->name, "Second");
    // One step to find himself inside, then the rest of the interval.
    EXPECT_NEAR((gap - 1) * 0.02, 0.15 - kept, 0.021);
}

TEST_F(PlayerCarrying, topPackageThatIsNotReadyIsNotLifted) {
    MakeCourier();
    StockTableManager& table = MakeTable("Table", {0.5f, 0.0f, 0.0f}, 2);
    // Child 1 is the top of the two. The ready package under it must not be taken in its place,
    // even after 0.6 seconds.
    table.transform().GetChild(1)->GetComponent<PackageController>()->isReady = false;
    PhysicsStep(30);
    EXPECT_EQ(carried(), 0);
    EXPECT_EQ(table.transform().childCount(), 2);
}

TEST_F(PlayerCarrying, bonusPackageJoinsTheStackAndAnotherAppearsFiftySecondsLater) {
    MakeCourier();
    GameObject& bonusTemplate = scene().CreateTemplate("Bonus");
    bonusTemplate.tag = "New Bonus Package";
    gameManager->bonusTemplate = &bonusTemplate;
    // One package already carried puts the next slot at height 0.5, the target checked below.
    Object("Carried", {}, courier->holdPlace.get());
    GameObject& bonus = MakeBonusPackage({0.0f, 0.5f, 0.4f});
    PhysicsStep();
    EXPECT_EQ(bonus.transform.parent(), courier->holdPlace.get());
    EXPECT_EQ(bonus.tag, "Bonus Package");
    auto* motion = bonus.GetComponent<PackageController>();
    EXPECT_TRUE(motion->move);
    EXPECT_FALSE(motion->pick);
    EXPECT_EQ(motion->packagePosition, glm::vec3(0.0f, 0.5f, 0.0f));
    PhysicsStep(20);
    EXPECT_EQ(bonus.transform.localPosition(), glm::vec3(0.0f, 0.5f, 0.0f));

    // The pickup and the steps since took 0.42 seconds, so this ends at about 49.9 seconds and the
    // next second crosses the 50.
    RunSeconds(49.5);
    EXPECT_EQ(scene().Find("Bonus"), nullptr);  // the taken one is in the stack, no new one yet
    RunSeconds(1.0);
    GameObject* respawned = nullptr;
    for (GameObject* root : scene().Roots()) {
        if (root->name == "Bonus" && root != &bonus) {
            respawned = root;
        }
    }
    ASSERT_NE(respawned, nullptr);
    EXPECT_EQ(respawned->tag, "New Bonus Package");
    const glm::vec3 spot = respawned->transform.position();
    EXPECT_NEAR(spot.y, 0.5f, 1e-5f);
    EXPECT_NEAR(spot.z, 0.4f, 1e-5f);
}

TEST_F(PlayerCarrying, bonusPackageMetWithAFullStackStaysAndNothingRespawns) {
    MakeCourier({0.0f, 0.0f, 0.0f}, 1);
    GameObject& bonusTemplate = scene().CreateTemplate("Bonus");
    // The template is set so that a wrongly started respawn would have something to copy and would
    // raise the count below.
    gameManager->bonusTemplate = &bonusTemplate;
    Object("Carried", {}, courier->holdPlace.get());
    GameObject& bonus = MakeBonusPackage({0.0f, 0.5f, 0.4f});
    PhysicsStep();
    EXPECT_EQ(bonus.transform.parent(), nullptr);
    EXPECT_EQ(bonus.tag, "New Bonus Package");
    // Longer than the 50-second respawn delay, so a second package would have appeared by now.
    RunSeconds(52.0);
    int bonuses = 0;
    for (GameObject* root : scene().Roots()) {
        bonuses += root->name == "Bonus" ? 1 : 0;
    }
    EXPECT_EQ(bonuses, 1);
}

struct GiftRoomCase {
    int carried;
    bool labelShown;
};

class PlayerGiftRoom : public PlayerTestScene,
                       public ::testing::WithParamInterface<GiftRoomCase> {};

TEST_P(PlayerGiftRoom, enteringShowsTheLabelOnlyWithAFullStack) {
    MakeCourier({0.0f, 0.0f, 0.0f}, 3);
    for (int i = 0; i < GetParam().carried; ++i) {
        Object("Carried " + std::to_string(i), {}, courier->holdPlace.get());
    }
    // The label starts in the opposite state to the one expected, so entering the room has to set
    // it both ways: show it at 3 of 3 and hide it at 2 or 0.
    courier->maxUI->SetActive(!GetParam().labelShown);
    GameObject& room = Object("Gift Room", {0.0f, 0.0f, 0.0f});
    room.tag = "Bonus Room";
    AddBox(room, glm::vec3{4.0f}, true);
    PhysicsStep();
    EXPECT_EQ(courier->maxUI->activeSelf(), GetParam().labelShown);
}

INSTANTIATE_TEST_SUITE_P(Stacks, PlayerGiftRoom,
                         ::testing::Values(GiftRoomCase{2, false}, GiftRoomCase{3, true},
                                           GiftRoomCase{0, false}));

}  // namespace
}  // namespace depot
