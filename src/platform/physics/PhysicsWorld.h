// PhysicsWorld: colliders, rigid bodies and trigger overlaps on Bullet, addressed by caller-chosen
// keys and world poses; it knows nothing of scene objects. Bullet stays behind the implementation
// (it is a private dependency of depot_platform). Depends on GLM and ColliderShape.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/ColliderShape.h"

namespace depot {

using BodyKey = std::uint32_t;  // chosen by the caller, unique per collider

// World pose of a collider's owner.
struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};  // identity (w first)
    glm::vec3 scale{1};

    bool operator==(const Pose&) const = default;
};

enum class ForceMode { Force, Impulse };
enum class ContactPhase { Enter, Stay, Exit };

// One trigger reaction of a pair; a was added before b. The owners are those the colliders were
// added with.
struct TriggerContact {
    ContactPhase phase;
    BodyKey a;
    BodyKey b;
    void* ownerA = nullptr;
    void* ownerB = nullptr;

    bool operator==(const TriggerContact&) const = default;
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A key that is already in use is refused with an error. `owner` is any pointer of the
    // caller's, handed back with the collider's contacts.
    void AddCollider(BodyKey key, const ColliderShape& shape, const Pose& pose,
                     void* owner = nullptr);
    // An overlapping pair reports Exit at the next Step.
    void RemoveCollider(BodyKey key);
    // Off: leaves its pairs (Exit at the next Step) and is ignored until on again; on again: its
    // pairs begin anew (Enter), even when it was switched off and on between two steps.
    void SetEnabled(BodyKey key, bool enabled);
    // Kinematic move by the game, before Step. Setting the pose it already has costs nothing. On a
    // dynamic body it teleports the body and keeps its velocity.
    void SetPose(BodyKey key, const Pose& pose);

    // Makes a collider a rigid body that Bullet moves (read it back with GetPose). The mass must be
    // positive; calling it again changes mass and gravity.
    void MakeDynamic(BodyKey key, float mass, bool useGravity);
    // Force: acts over the next step (dv = force * dt / mass); Impulse: dv = force / mass at once.
    // Only dynamic, enabled bodies take forces.
    void AddForce(BodyKey key, glm::vec3 force, ForceMode mode);
    glm::vec3 GetVelocity(BodyKey key) const;  // zero for colliders that are not dynamic
    Pose GetPose(BodyKey key) const;

    // Advances dynamic bodies by dt, then finds the overlapping pairs in which at least one
    // collider is a trigger (touching counts as overlapping) and fills Contacts(): Enter on the
    // first step a pair overlaps, Stay on every later step it overlaps, Exit on the first step it
    // no longer overlaps or when either collider was removed or switched off since the last step.
    void Step(float dt);
    // Contacts of the last Step, in a fixed order: first the pairs that overlapped before this
    // step (Stay or Exit), in the order the pairs began; then the pairs that begin this step
    // (Enter), ordered by (a, b) key.
    const std::vector<TriggerContact>& Contacts() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace depot
