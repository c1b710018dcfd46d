// Collider: the physics shape of a scene object, solid or a trigger volume.
// The scene's physics (ScenePhysics) keeps it in the physics world while its object is active
// and it is enabled, and hears from it when that may have changed. A collider watches its
// transform and asks to be synced when its world pose goes out of date. Depends on: scene
// (Component, Transform), physics (ColliderShape).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/physics/ColliderShape.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace depot {

class ScenePhysics;

class Collider : public ComponentOf<Collider, Component>, private WorldPoseWatcher {
  public:
    static constexpr std::string_view kTypeName = "Collider";
    static constexpr std::array<std::string_view, 3> kShapeNames{"box", "sphere", "capsule"};

    Collider() = default;
    Collider(const Collider& other) : ComponentOf(other), shape(other.shape) {}

    // What scene data may set, in metres.
    static constexpr FieldRange kCenterRange{-1000.0f, 1000.0f};
    static constexpr FieldRange kSizeRange{0.0f, 1000.0f};

    ColliderShape shape;

    void describe(Fields& f) override {
        f.sceneChoice("shape", shape.kind, kShapeNames);
        f.scene("center", shape.center, kCenterRange);
        f.scene("size", shape.size, kSizeRange);
        f.scene("isTrigger", shape.isTrigger);
    }

    // The key of this collider in the scene's physics world; 0 until the first physics step.
    std::uint32_t physicsKey() const { return key_; }

  private:
    friend class ScenePhysics;
    void JoinedScene() override;
    void LeavingScene() override;
    void ActivityChanged() override;
    void WorldPoseChanged(Transform& transform) override;

    ScenePhysics* physics_ = nullptr;  // from joining the scene until leaving it
    // A transform has one watcher: the first collider of an object to join watches it and tells
    // the others of the object, which it links.
    Collider* nextOnObject_ = nullptr;
    std::uint64_t joinOrder_ = 0;  // the colliders are synced in the order they joined
    bool queued_ = false;          // on the physics' list of colliders to sync
    std::uint32_t key_ = 0;        // 0: not in the physics world
    bool enabledInWorld_ = false;
    std::uint64_t sentWorldStamp_ = 0;  // the object's world stamp when its pose was last sent
    // Whether its object's behaviours have their own reaction to each contact phase, worked out
    // when the object had `reactionsCountedAt_` components (components are only ever added).
    std::size_t reactionsCountedAt_ = 0;
    std::array<bool, 3> objectReacts_{};
};

}  // namespace depot
