// LevelOneFixture: tests on the shipped level-1 scene. An engine with an in-memory store and a
// virtual clock, the level opened from the real scene files (again, as a restart does), frames of
// 1/60 s, the courier steered by the joystick, and look-ups of objects and cars.
// Depends on: the scene loader, the game's types, GoogleTest.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "game/cars/CarManager.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/loader/ComponentTypes.h"

namespace depot::testing {

class LevelOneFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr float kThere = 0.15f;  // metres from a waypoint that count as reached

    LevelOneFixture();
    ~LevelOneFixture() override;

    // Opens (or reopens) the level scene in the same engine and store; use with
    // ASSERT_NO_FATAL_FAILURE.
    void Open();
    void Frame() { engine_.RunFrame(kFrame); }
    void Run(double seconds);
    // Steers with the joystick toward `target` (x, z) until he is there; false if he gets stuck.
    bool WalkTo(glm::vec3 target, double maxSeconds = 20.0);
    template <class Condition>
    bool WaitFor(Condition done, double maxSeconds) {
        for (int frame = 0; frame < static_cast<int>(maxSeconds / kFrame) && !done(); ++frame) {
            Frame();
        }
        return done();
    }

    GameObject& Find(const std::string& path);
    bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
    std::string Label(const std::string& path);
    // The car standing at a port and not yet sent away, or null.
    CarManager* CarAtPort(int port);
    // The car at a port that is parked and ready to load, or null.
    CarManager* ParkedCarAt(int port);
    Store& store() { return engine_.store(); }

    ComponentTypes types_;
    Engine engine_;
    Scene* scene_ = nullptr;
    PlayerController* courier_ = nullptr;
    GameManager* gameManager_ = nullptr;
};

}  // namespace depot::testing
