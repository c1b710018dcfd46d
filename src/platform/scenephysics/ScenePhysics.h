// ScenePhysics: a scene's colliders and rigid bodies in a physics world, run in each fixed step
// of the scene: it hands the world whether each collider takes part and the poses that moved,
// makes rigid bodies dynamic with their pending forces, steps the world, reads the moved bodies
// back, and tells the behaviours of both objects of each trigger contact (enter, stay, exit),
// with the other collider. Colliders and rigid bodies join it as their objects join the scene.
// Only the colliders that may need it are synced: new ones, those whose world pose went out of
// date (each watches its transform) and those whose taking part may have changed.
// Depends on: scene (Scene, SceneSystem), physics (PhysicsWorld), Collider, RigidBody.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneSystem.h"

namespace depot {

class Scene;
class GameObject;
class Collider;
class RigidBody;

class ScenePhysics : public SceneSystem {
  public:
    // The physics of a scene, made when its first collider or rigid body joins it.
    static ScenePhysics& Of(Scene& scene);

    PhysicsWorld& world() { return world_; }

    void Join(Collider& collider);
    void Join(RigidBody& body);
    // The object of a collider or body is removed; its contacts end at the next step.
    void Leave(Collider& collider);
    void Leave(RigidBody& body);
    // The collider is synced in the next step.
    void Queue(Collider& collider);

    void FixedStep() override;

  private:
    static void WatchTransformOf(GameObject& object);
    void ForgetRemoved();
    void SyncColliders();
    void SyncBodies();
    void ReadBackBodies();
    void DeliverTriggerContacts();
    static bool ObjectReacts(Collider& collider, ContactPhase phase);

    PhysicsWorld world_;
    std::vector<Collider*> toSync_;  // in any order; synced in the order they joined
    std::uint64_t collidersJoined_ = 0;
    std::vector<RigidBody*> rigidBodies_;
    // Keys count from 1 and are never given again: the world orders the pairs that begin in a
    // step by key, so by the order the colliders were added. Each collider is its key's owner.
    BodyKey lastKey_ = 0;
    std::vector<TriggerContact> contactsBeingTold_;
    bool anyLeft_ = false;  // a body left since the last step
};

}  // namespace depot
