// SceneFixture: a small world for game and engine tests. An Engine with an in-memory store, a
// virtual clock that starts at a fixed date and seed 1, and one Scene that the test fills with
// objects. The scene is brought to life at the first Step (or on Load()), as a scene file is, so
// the scene values a test sets on its components are in place when Awake runs.
// Depends on: platform/scene (Engine, Scene), scenephysics Collider, GoogleTest.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"
#include "platform/scenephysics/Collider.h"

namespace depot::testing {

class SceneFixture : public ::testing::Test {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr std::uint64_t kSeed = 1;
    // The virtual clock's start: 2024-03-01 09:00:00.
    static LocalDateTime StartTime();

  protected:
    SceneFixture();
    // Closes the scene while the test's own members still exist, so that what the behaviours do
    // in OnDisable and OnDestroy reaches them safely.
    void TearDown() override;

    Engine& engine() { return engine_; }
    Scene& scene() { return *scene_; }
    Store& store() { return engine_.store(); }
    Input& input() { return engine_.input(); }

    // Brings the scene to life (Awake and OnEnable of its active objects); once.
    void Load();
    bool loaded() const { return loaded_; }
    // Runs whole frames of 1/60 s, loading the scene first if needed.
    void Step(int frames = 1);
    // Runs frames of 1/60 s until `seconds` of scene time have passed (rounded to whole frames).
    void RunSeconds(double seconds);
    // One frame of any length.
    void RunFrame(double seconds);

    GameObject& Object(std::string name, glm::vec3 position = glm::vec3{0.0f},
                       GameObject* parent = nullptr);
    // A new object carrying one component of type T; returns the component.
    template <class T>
    T& ObjectWith(std::string name, glm::vec3 position = glm::vec3{0.0f},
                  GameObject* parent = nullptr) {
        return Object(std::move(name), position, parent).AddComponent<T>();
    }
    // A box collider of full extents `size` on `object`.
    Collider& AddBox(GameObject& object, glm::vec3 size = glm::vec3{1.0f}, bool isTrigger = false);
    Collider& AddSphere(GameObject& object, float radius, bool isTrigger = false);

  private:
    Engine engine_;
    Scene* scene_ = nullptr;  // owned by engine_ once loaded
    std::unique_ptr<Scene> unloaded_;
    bool loaded_ = false;
};

}  // namespace depot::testing
