// The core loop on the shipped level-1 scene: with port 1 open, the courier is steered by the
// joystick to the orange machine's stock table, fills his stack, walks to the parked car and
// loads it; the wallet grows by the packages' money and the full car leaves. A restart with
// everything bought shows no price anywhere; the camera keeps its offset within every step.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/cars/CarController.h"
#include "game/core/SaveKeys.h"
#include "game/player/CameraMovements.h"
#include "game/unlocks/PayZone.h"
#include "platform/events/GameEvents.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/ui/Text.h"
#include "support/LevelOneFixture.h"

namespace depot {
namespace {

class LevelOne : public testing::LevelOneFixture {};

TEST_F(LevelOne, courierCarriesOrangesFromTheTableToTheCarAndIsPaidForEach) {
    engine_.store().SetInt(keys::kUnlockedPort, 1);
    engine_.store().SetInt(keys::kPlayerCapacityIndex, 1);  // he carries what a car takes
    Open();
    Frame();
    NavigationSystem* navigation = NavigationSystem::Find(*scene_);
    ASSERT_NE(navigation, nullptr);
    EXPECT_TRUE(navigation->hasMesh());

    // Beside the orange table, on its open side, until the stack is full.
    ASSERT_TRUE(WalkTo({-5.9f, 0.0f, 4.0f}));
    ASSERT_TRUE(WaitFor([&] { return courier_->carriedCount() == courier_->maxHold; }, 40.0));
    EXPECT_TRUE(courier_->maxUI->activeSelf());
    for (GameObject* package : courier_->holdPlace->transform.children()) {
        EXPECT_EQ(package->tag, "Orange Ready Package");
    }

    // To the car parked at port 1, round the table and away from pay zones.
    CarManager* car = CarAtPort(1);
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->isReadyToLoad);
    ASSERT_EQ(car->maxCapacity, courier_->maxHold);
    const int walletBefore = gameManager_->currentMoney;
    ASSERT_TRUE(WalkTo({-8.0f, 0.0f, 7.5f}));  // clear of the pay zones of the closed ports
    ASSERT_TRUE(WalkTo({-10.0f, 0.0f, 11.2f}));
    ObjectRef carObject = &car->gameObject();
    ASSERT_TRUE(WaitFor([&] { return car->_carOnTheMove; }, 5.0));
    EXPECT_EQ(courier_->carriedCount(), 0);
    EXPECT_FALSE(courier_->maxUI->activeSelf());
    EXPECT_EQ(car->carLoadPlace->transform.childCount(), car->maxCapacity);
    EXPECT_EQ(gameManager_->currentMoney, walletBefore + car->maxCapacity);
    EXPECT_EQ(engine_.store().GetInt(keys::kCurrentMoney, 0), walletBefore + car->maxCapacity);

    // It leaves, a new car comes for the port, and the old one is removed.
    auto* controller = car->carController.get();
    ASSERT_TRUE(WaitFor([&] { return controller->move; }, 3.0));
    EXPECT_EQ(controller->carStatus, "Full Car");
    ASSERT_TRUE(WaitFor([&] { return !carObject; }, 12.0));
    ASSERT_TRUE(WaitFor([&] { return CarAtPort(1) && CarAtPort(1)->isReadyToLoad; }, 15.0));
}

// Every pay zone whose price label is shown, by path.
std::vector<std::string> ShownPrices(const Scene& scene) {
    std::vector<std::string> shown;
    for (const PayZone* zone : scene.FindObjectsOfType<PayZone>()) {
        const Text* price = zone->unlockPriceText.get();
        if (price && price->gameObject().activeInHierarchy()) {
            shown.push_back(zone->gameObject().Path());
        }
    }
    return shown;
}

TEST_F(LevelOne, restartWithEverythingBoughtShowsNoPriceAtAnyTime) {
    store().SetString(keys::kUserStatus, keys::kOld);
    store().SetString(keys::kTutorial, keys::kCompleted);
    store().SetInt(keys::kUnlockedPort, 5);
    for (const char* place :
         {"Egg Machine", "Apple Machine", "Gold Machine", "Meat Machine", "Bonus", "Office 1"}) {
        store().SetString(place, keys::kUnlocked);
    }
    Open();
    for (int frame = 0; frame < static_cast<int>(8.0 / kFrame); ++frame) {
        Frame();
        const std::vector<std::string> shown = ShownPrices(*scene_);
        ASSERT_TRUE(shown.empty())
            << "frame " << frame << ": " << shown.front() << " shows a price";
    }
}

TEST_F(LevelOne, theNextPortOnOfferShowsItsPriceAndTheOpenOnesDoNot) {
    store().SetString(keys::kUserStatus, keys::kOld);
    store().SetInt(keys::kUnlockedPort, 2);
    Open();
    Run(6.0);
    EXPECT_EQ(ShownPrices(*scene_), (std::vector<std::string>{"Egg Zone", "Port 3 Zone"}));
    EXPECT_TRUE(Shown("Port 3 Offer/Video Pad"));
    EXPECT_EQ(Label("Port 3 Offer/Video Pad/Price"), "400");
}

TEST_F(LevelOne, cameraKeepsItsOffsetFromTheWalkingCourierAfterEveryFrame) {
    store().SetInt(keys::kUnlockedPort, 1);
    Open();
    Frame();
    const auto* camera = scene_->FindObjectOfType<CameraMovements>();
    ASSERT_NE(camera, nullptr);
    engine_.input().SetJoystick(0.0f, 1.0f);
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        const glm::vec3 apart = camera->transform().position() - courier_->transform().position();
        ASSERT_NEAR(glm::length(apart - camera->offset), 0.0f, 1e-4f) << "frame " << frame;
    }
}

// A new player meets the refill popup and its interstitial only after a few minutes of play.
TEST_F(LevelOne, aNewGameShowsNoFuelPopupAndNoFullScreenAdInItsFirstThreeMinutes) {
    Open();
    const double firstMinutes = 180.0;
    for (double t = 0; t < firstMinutes; t += kFrame) {
        Frame();
        ASSERT_FALSE(Shown("HUD/Refill Fuel")) << "at " << t << " s";
    }
    for (const GameEvent& event : engine_.events().events()) {
        EXPECT_NE(event.kind, GameEventKind::adShown) << event.name << " at " << event.time;
    }
    EXPECT_TRUE(WaitFor([&] { return Shown("HUD/Refill Fuel"); }, 120.0))
        << "the gauge still runs out";
}

}  // namespace
}  // namespace depot
