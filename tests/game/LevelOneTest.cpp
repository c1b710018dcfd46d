// The core loop on the shipped level-1 scene: with port 1 open, the courier is steered by the
// joystick to the orange machine's stock table, fills his stack, walks to the parked car and
// loads it; the wallet grows by the packages' money and the full car leaves.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/cars/CarController.h"
#include "game/cars/CarManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerController.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/SceneLoader.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace depot {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kThere = 0.15f;  // metres from a waypoint that count as reached

class LevelOne : public ::testing::Test {
  protected:
    LevelOne()
        : engine_(Store::OpenInMemory(),
                  DeviceClock::Virtual(LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0).value()), 1) {
        RegisterPlatformTypes(types_);
        RegisterGameTypes(types_);
    }
    void Open() {
        SceneLoader loader(DEPOT_SOURCE_ASSETS, types_);
        Result<std::unique_ptr<Scene>> level = loader.Load(engine_, 1);
        ASSERT_TRUE(level) << level.error().ToText();
        engine_.OpenScene(std::move(*level));
        scene_ = engine_.activeScene();
        courier_ = scene_->FindObjectOfType<PlayerController>();
        gameManager_ = scene_->FindObjectOfType<GameManager>();
        ASSERT_NE(courier_, nullptr);
        ASSERT_NE(gameManager_, nullptr);
    }
    void Frame() { engine_.RunFrame(kFrame); }
    // Steers with the joystick toward `target` (x, z) until he is there; false if he gets stuck.
    bool WalkTo(glm::vec3 target, double maxSeconds = 20.0) {
        for (int frame = 0; frame < static_cast<int>(maxSeconds / kFrame); ++frame) {
            const glm::vec3 at = courier_->transform().position();
            const glm::vec2 toTarget{target.x - at.x, target.z - at.z};
            const float distance = glm::length(toTarget);
            if (distance < kThere) {
                engine_.input().SetJoystick(0.0f, 0.0f);
                Frame();
                return true;
            }
            const glm::vec2 stick = toTarget / distance * std::min(1.0f, distance / 0.06f);
            engine_.input().SetJoystick(stick.x, stick.y);
            Frame();
        }
        engine_.input().SetJoystick(0.0f, 0.0f);
        return false;
    }
    template <class Condition>
    bool WaitFor(Condition done, double maxSeconds) {
        for (int frame = 0; frame < static_cast<int>(maxSeconds / kFrame); ++frame) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
    CarManager* CarAtPort(int port) {
        for (CarController* car : scene_->FindObjectsOfType<CarController>()) {
            if (car->portNumber == port && car->carStatus == CarController::kEmptyCar) {
                return car->carManager.get();
            }
        }
        return nullptr;
    }

    ComponentTypes types_;
    Engine engine_;
    Scene* scene_ = nullptr;
    PlayerController* courier_ = nullptr;
    GameManager* gameManager_ = nullptr;
};

TEST_F(LevelOne, courierCarriesOrangesFromTheTableToTheCarAndIsPaidForEach) {
    engine_.store().SetInt(keys::kUnlockedPort, 1);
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

}  // namespace
}  // namespace depot
