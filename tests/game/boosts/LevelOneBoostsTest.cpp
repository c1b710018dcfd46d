// The boosts on the shipped level-1 scene: a granted drone flies from its start to a gift spot
// and into the parked car at port 1, which pays 10 for its box; the gift room, bought at its
// zone, opens its door at once and reveals the office zone, the courier walks in through the
// door, the bonus starts, he picks up the room's bonus packages and is put back outside when
// the bonus is over.

#include <gtest/gtest.h>

#include "game/boosts/BonusManager.h"
#include "game/boosts/DroneController.h"
#include "game/boosts/RewardVideosManager.h"
#include "game/core/SaveKeys.h"
#include "game/unlocks/UnlockBonus.h"
#include "support/LevelOneFixture.h"

namespace depot {
namespace {

class LevelOneBoosts : public testing::LevelOneFixture {};

TEST_F(LevelOneBoosts, aGrantedDroneCarriesItsGiftBoxIntoTheCarAtPortOne) {
    store().SetInt(keys::kUnlockedPort, 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(WaitFor([&] { return ParkedCarAt(1) != nullptr; }, 20.0));
    CarManager* car = ParkedCarAt(1);
    const int wallet = gameManager_->currentMoney;
    scene_->FindObjectOfType<RewardVideosManager>()->ActivateDrones();
    DroneController* drone = scene_->FindObjectOfType<DroneController>();
    ASSERT_NE(drone, nullptr);
    const float height = drone->transform().position().y;
    ASSERT_TRUE(WaitFor([&] { return car->carLoadPlace->transform.childCount() == 1; }, 30.0));
    EXPECT_EQ(car->carLoadPlace->transform.GetChild(0)->tag, "Bonus Package");
    EXPECT_EQ(gameManager_->currentMoney, wallet + 10);
    EXPECT_EQ(drone->transform().position().y, height);
    EXPECT_EQ(drone->currentDeliver, 1);
}

TEST_F(LevelOneBoosts, theBoughtGiftRoomOpensAtOnceAndItsBonusPackagesCanBeCollected) {
    store().SetInt(keys::kUnlockedPort, 4);  // the fourth port reveals the gift room zone
    store().SetInt(keys::kCurrentMoney, 1000);
    store().SetString(keys::kUserStatus, "old");
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* room = scene_->FindObjectOfType<BonusManager>();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(Shown("Gift Room"));
    ASSERT_TRUE(WalkTo({-4.0f, 0.0f, -8.0f}));
    ASSERT_TRUE(WalkTo({8.3f, 0.0f, -7.0f}));
    ASSERT_TRUE(WaitFor([&] { return room->doorIsOpen; }, 10.0));
    EXPECT_EQ(store().GetString("Bonus", ""), "Unlocked");
    EXPECT_TRUE(Shown("Gift Room"));
    EXPECT_TRUE(Shown("Office Zone"));
    EXPECT_EQ(Label("Gift Room/Door Timer"), "GIFT ROOM");

    ASSERT_TRUE(WalkTo({8.0f, 0.0f, -8.9f}));
    ASSERT_TRUE(WalkTo({11.1f, 0.0f, -8.9f}));
    EXPECT_TRUE(room->bonusStarted);
    EXPECT_TRUE(Shown("Gift Room/Bonus Timer"));
    ASSERT_TRUE(WalkTo({11.1f, 0.0f, -10.8f}));
    ASSERT_TRUE(WalkTo({12.7f, 0.0f, -10.8f}));
    EXPECT_EQ(courier_->carriedCount(), 2);
    for (GameObject* package : courier_->holdPlace->transform.children()) {
        EXPECT_EQ(package->tag, "Bonus Package");
    }
    ASSERT_TRUE(WaitFor([&] { return !room->bonusStarted; }, 30.0));
    const glm::vec3 out = courier_->transform().position();
    EXPECT_NEAR(out.x, room->outPosition.x, 1e-4f);
    EXPECT_NEAR(out.z, room->outPosition.z, 1e-4f);
    EXPECT_FALSE(room->doorIsOpen);
    EXPECT_TRUE(room->doorTimerIsActive);
}

}  // namespace
}  // namespace depot
