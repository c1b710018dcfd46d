// LevelOneFixture: see the header.
#include "support/LevelOneFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "game/GameTypes.h"
#include "game/cars/CarController.h"
#include "game/progression/TasksManager.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/SceneLoader.h"
#include "platform/ui/Text.h"

namespace depot::testing {

namespace {
// The courier's step on foot: a joystick deflection below it is eased near the target.
constexpr float kCourierStep = 0.06f;
}  // namespace

LevelOneFixture::LevelOneFixture()
    : engine_(Store::OpenInMemory(),
              DeviceClock::Virtual(LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0).value()), 1,
              std::make_unique<SimulatedAdServices>()) {
    // Class-wide task state would outlast the fixture, so it is reset here and again in the
    // destructor; tests in one process then don't inherit it from each other.
    TasksManager::ResetClassState();
    // The scene loader in Open is handed this registry, so both sets of types go in before any
    // level is loaded.
    RegisterPlatformTypes(types_);
    RegisterGameTypes(types_);
}

LevelOneFixture::~LevelOneFixture() {
    TasksManager::ResetClassState();
}

// A failed load returns before OpenScene, leaving the three pointers as they were. On success they
// are looked up afresh, because they belong to the scene just opened; take references from Find
// again too.
void LevelOneFixture::Open() {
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

void LevelOneFixture::Run(double seconds) {
    // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.02 s (1.2 frames) gives one.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
        Frame();
    }
}

bool LevelOneFixture::WalkTo(glm::vec3 target, double maxSeconds) {
    for (int frame = 0; frame < static_cast<int>(maxSeconds / kFrame); ++frame) {
        const glm::vec3 at = courier_->transform().position();
        const glm::vec2 toTarget{target.x - at.x, target.z - at.z};
        const float distance = glm::length(toTarget);
        // Returning here also keeps the division below away from a zero distance.
        if (distance < kThere) {
            engine_.input().SetJoystick(0.0f, 0.0f);
            // One more frame lets the game run with the stick centred before the test goes on.
            Frame();
            return true;
        }
        const glm::vec2 stick = toTarget / distance * std::min(1.0f, distance / kCourierStep);
        engine_.input().SetJoystick(stick.x, stick.y);
        Frame();
    }
    // No frame follows on a timeout, so the centred stick is first met by the next frame the test
    // runs.
    engine_.input().SetJoystick(0.0f, 0.0f);
    return false;
}

GameObject& LevelOneFixture::Find(const std::string& path) {
    GameObject* object = scene_->Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
}

std::string LevelOneFixture::Label(const std::string& path) {
    return Find(path).GetComponent<Text>()->text;
}

// The first match wins. Null can also mean that the matching car has no CarManager.
CarManager* LevelOneFixture::CarAtPort(int port) {
    for (CarController* car : scene_->FindObjectsOfType<CarController>()) {
        if (car->portNumber == port && car->carStatus == CarController::kEmptyCar) {
            return car->carManager.get();
        }
    }
    return nullptr;
}

// Unlike CarAtPort, this ignores carStatus and goes by the manager's isReadyToLoad, passing over
// cars without a manager.
CarManager* LevelOneFixture::ParkedCarAt(int port) {
    for (CarController* car : scene_->FindObjectsOfType<CarController>()) {
        CarManager* loader = car->carManager.get();
        if (car->portNumber == port && loader && loader->isReadyToLoad) {
            return loader;
        }
    }
    return nullptr;
}

}  // namespace depot::testing
