// SceneFixture: see the header. Depends on: platform/scene, platform/store, platform/time.
#include "support/SceneFixture.h"

#include <cmath>

#include "platform/ads/SimulatedAdServices.h"

namespace depot::testing {

LocalDateTime SceneFixture::StartTime() {
    return LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0).value();
}

// The scene is built with a reference to engine_, so engine_ must stay declared before unloaded_.
SceneFixture::SceneFixture()
    : engine_(Store::OpenInMemory(), DeviceClock::Virtual(StartTime()), kSeed,
              std::make_unique<SimulatedAdServices>()),
      unloaded_(std::make_unique<Scene>(engine_, "Test", 0)) {
    scene_ = unloaded_.get();
}

// A scene that was never loaded is destroyed by the reset; a loaded one is replaced by an empty
// scene, which scene() then returns. A derived TearDown must call this one.
void SceneFixture::TearDown() {
    unloaded_.reset();
    engine_.OpenScene(std::make_unique<Scene>(engine_, "Closed", -1));
    scene_ = engine_.activeScene();
}

void SceneFixture::Load() {
    if (loaded_) {
        return;
    }
    // Set before OpenScene, so a nested call to Load returns early instead of moving from
    // unloaded_ twice. scene_ stays valid, as only ownership moves.
    loaded_ = true;
    engine_.OpenScene(std::move(unloaded_));
}

void SceneFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        RunFrame(kFrameSeconds);
    }
}

void SceneFixture::RunSeconds(double seconds) {
    // For example, 0.25 s gives 15 frames; under half a frame gives none, and then the scene isn't
    // loaded either.
    Step(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

void SceneFixture::RunFrame(double seconds) {
    Load();
    engine_.RunFrame(seconds);
    // Read again after each frame, in case the active scene changed during it.
    scene_ = engine_.activeScene();
}

GameObject& SceneFixture::Object(std::string name, glm::vec3 position, GameObject* parent) {
    GameObject& object = scene().CreateObject(std::move(name), parent);
    object.transform.SetPosition(position);
    return object;
}

Collider& SceneFixture::AddBox(GameObject& object, glm::vec3 size, bool isTrigger) {
    auto& collider = object.AddComponent<Collider>();
    collider.shape.kind = ShapeKind::Box;
    collider.shape.size = size;
    collider.shape.isTrigger = isTrigger;
    return collider;
}

Collider& SceneFixture::AddSphere(GameObject& object, float radius, bool isTrigger) {
    auto& collider = object.AddComponent<Collider>();
    collider.shape.kind = ShapeKind::Sphere;
    // For a sphere, size holds the radius in all three components, not full extents as for a box.
    collider.shape.size = glm::vec3{radius};
    collider.shape.isTrigger = isTrigger;
    return collider;
}

}  // namespace depot::testing
