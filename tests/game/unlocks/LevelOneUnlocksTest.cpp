// The unlock chain of the shipped level-1 scene: a new player buys port 1 with the first-start
// money, with a burst and a sound, and its first car arrives; a restart brings every zone back
// from the store.
#include <string>

#include <gtest/gtest.h>

#include "game/cars/CarsFactoryManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/TasksManager.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/ui/Image.h"
#include "support/LevelOneFixture.h"

namespace depot {
namespace {

class LevelOneUnlocks : public testing::LevelOneFixture {};

TEST_F(LevelOneUnlocks, newPlayerBuysPortOneWithTheFirstStartMoneyAndItsFirstCarArrives) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Frame();
    EXPECT_EQ(store().GetInt(keys::kCurrentMoney, 0), 150);
    EXPECT_TRUE(Shown("Tutorial/Pointer"));
    EXPECT_EQ(Label("Port 1 Zone/Display/Price"), "50");
    EXPECT_FALSE(Shown("Port 2 Zone"));
    EXPECT_FALSE(Shown("Egg Line/Machine"));
    EXPECT_EQ(Label("Progress HUD/Exp Label"), "0/3");

    ASSERT_TRUE(WalkTo({-5.5f, 0.0f, 7.0f}));
    ASSERT_TRUE(WalkTo({-10.0f, 0.0f, 10.8f}));
    const Image* fill = Find("Port 1 Zone/Display/Fill").GetComponent<Image>();
    ASSERT_TRUE(WaitFor([&] { return fill->fillAmount > 0.3f; }, 5.0));
    EXPECT_LT(fill->fillAmount, 1.0f) << "the floor fill grows step by step";
    ASSERT_TRUE(WaitFor([&] { return store().GetInt(keys::kUnlockedPort, 0) == 1; }, 5.0));
    EXPECT_EQ(Find("Port 1 Zone").GetComponent<ParticleEffect>()->playCount(), 1)
        << "the purchase bursts once";
    EXPECT_EQ(Find("Port 1 Zone").GetComponent<AudioSource>()->playCount(), 1);
    EXPECT_EQ(store().GetInt(keys::kCurrentMoney, 0), 100);
    EXPECT_EQ(store().GetString(keys::kTutorial, ""), "Completed");
    EXPECT_FALSE(Shown("Tutorial/Pointer"));
    EXPECT_TRUE(Shown("Port 1 Extras/Port 1 Station"));
    EXPECT_TRUE(Shown("Egg Zone"));
    EXPECT_TRUE(Shown("Port 2 Zone"));
    ASSERT_TRUE(WaitFor([&] { return ParkedCarAt(1) != nullptr; }, 30.0));
    EXPECT_EQ(ParkedCarAt(1)->maxCapacity, 10);
    EXPECT_FALSE(Shown("Port 1 Zone"));

    // After a restart the port stays open, its car comes from the factory, the zones that
    // port 1 revealed are offered again with their prices.
    ASSERT_NO_FATAL_FAILURE(Open());
    Frame();
    EXPECT_EQ(Find("Port 1 Zone").GetComponent<ParticleEffect>()->playCount(), 0)
        << "a restored zone opens quietly";
    EXPECT_TRUE(Shown("Port 1 Extras/Port 1 Station"));
    EXPECT_FALSE(Shown("Port 1 Zone/Display"));
    EXPECT_EQ(Label("Port 2 Zone/Display/Price"), "120");
    EXPECT_EQ(Label("Egg Zone/Display/Price"), "60");
    EXPECT_FALSE(Shown("Tutorial/Pointer"));
    ASSERT_TRUE(WaitFor([&] { return ParkedCarAt(1) != nullptr; }, 30.0));
}

TEST_F(LevelOneUnlocks, restartRestoresEveryZoneFromTheStore) {
    store().SetString(keys::kUserStatus, "old");
    store().SetInt(keys::kCurrentMoney, 5000);
    store().SetInt(keys::kUnlockedPort, 2);
    store().SetInt("3Price", 321);
    store().SetString("Egg Machine", "Unlocked");
    store().SetString("Apple Machine", "Unlocked");
    store().SetInt("Meat MachinePrice", 256);
    store().SetInt(keys::CarUpgradeIndex(1), 2);
    store().SetInt(keys::CarUpgradePrice(1), 99);
    store().SetInt(keys::CarUpgradeIndex(2), 3);  // the last step: the station is finished
    store().SetInt(keys::kPlayLevel, 2);
    store().SetInt(keys::kPlayExp, 4);
    ASSERT_NO_FATAL_FAILURE(Open());
    Run(0.5);

    // Machines: egg and apple open (the apple zone opened the back hall), meat on offer.
    EXPECT_TRUE(Shown("Egg Line/Machine"));
    EXPECT_TRUE(Shown("Egg Line/Stock Table"));
    EXPECT_TRUE(Shown("Apple Line/Machine"));
    EXPECT_TRUE(Shown("Back Hall"));
    EXPECT_TRUE(Shown("Back Hall Wall"));
    EXPECT_FALSE(Shown("Depot/Wall South"));
    EXPECT_EQ(Label("Back Hall/Meat Zone/Display/Price"), "256");
    EXPECT_FALSE(Shown("Back Hall/Meat Line/Machine"));
    EXPECT_TRUE(Shown("Gold Pad"));  // revealed by port 2, opened only by a video
    EXPECT_FALSE(Shown("Gold Line/Machine"));
    const auto* gameManager = scene_->FindObjectOfType<GameManager>();
    EXPECT_EQ(gameManager->activeMachines.size(), 3u);
    EXPECT_EQ(gameManager->activePorts.size(), 2u);

    // Ports: 1 and 2 open, 3 on offer with its stored price and its video pad.
    EXPECT_EQ(Label("Port 3 Offer/Video Pad/Price"), "321");
    EXPECT_NEAR(Find("Port 3 Offer/Video Pad/Zone Fill").GetComponent<Image>()->fillAmount,
                79.0f / 400.0f, 1e-5f)
        << "the floor fill shows the share paid before the restart";
    EXPECT_TRUE(Shown("Port 3 Offer/Video Pad"));
    EXPECT_FALSE(Shown("Port 4 Zone"));
    EXPECT_EQ(Label("Port 1 Extras/Port 1 Station/Price"), "99");
    EXPECT_FALSE(Shown("Port 2 Station"));
    const auto* factory = scene_->FindObjectOfType<CarsFactoryManager>();
    EXPECT_EQ(factory->port1Max, 18);
    EXPECT_EQ(factory->port2Max, 24);
    EXPECT_EQ(factory->port3Max, 10);

    // Level and experience.
    EXPECT_EQ(Label("Progress HUD/Level Label"), "2");
    EXPECT_EQ(Label("Progress HUD/Exp Label"), "4/9");
    EXPECT_EQ(TasksManager::CurrentPlayExp(), 4);

    // No experience for what the restore reopened; the open port zones leave after 5 s.
    Run(5.0);
    EXPECT_FALSE(Shown("Port 1 Zone"));
    EXPECT_FALSE(Shown("Port 2 Zone"));
    EXPECT_TRUE(Shown("Port 3 Zone"));
    // The first cars of the open ports take the stations' capacities.
    ASSERT_TRUE(WaitFor([&] { return ParkedCarAt(1) && ParkedCarAt(2); }, 40.0));
    EXPECT_EQ(ParkedCarAt(1)->maxCapacity, 18);
    EXPECT_EQ(ParkedCarAt(2)->maxCapacity, 24);
}

}  // namespace
}  // namespace depot
