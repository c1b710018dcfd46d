// Scene, the physics sync: hands the physics world the colliders' poses and whether each takes
// part, makes rigid bodies dynamic with their pending forces, and reads the moved bodies back.
#include "platform/scene/Scene.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scenephysics/Collider.h"
#include "platform/scenephysics/RigidBody.h"

namespace depot {

namespace {

Pose WorldPose(const Transform& transform) {
    return Pose{transform.position(), transform.rotation(), transform.lossyScale()};
}

}  // namespace

// Hands the physics world whether each collider takes part, and the poses of those that take
// part and moved since their pose was last sent.
void Scene::SyncPhysics() {
    for (Collider* collider : colliders_) {
        GameObject& object = collider->gameObject();
        const bool takesPart = !object.destroyed_ && collider->isActiveAndEnabled();
        if (collider->key_ == 0) {
            if (!takesPart) {
                continue;
            }
            collider->key_ = nextColliderKey_++;
            collider->enabledInWorld_ = true;
            colliderByKey_[collider->key_] = collider;
            collider->sentWorldStamp_ = object.transform.worldStamp();
            physics_->AddCollider(collider->key_, collider->shape, WorldPose(object.transform));
            continue;
        }
        if (takesPart != collider->enabledInWorld_) {
            collider->enabledInWorld_ = takesPart;
            physics_->SetEnabled(collider->key_, takesPart);
        }
        if (takesPart && object.transform.worldStamp() != collider->sentWorldStamp_) {
            collider->sentWorldStamp_ = object.transform.worldStamp();
            physics_->SetPose(collider->key_, WorldPose(object.transform));
        }
    }
    for (RigidBody* body : rigidBodies_) {
        const Collider* collider = body->gameObject().GetComponent<Collider>();
        if (!collider || collider->key_ == 0) {
            continue;
        }
        if (!body->dynamicInWorld_) {
            body->dynamicInWorld_ = true;
            physics_->MakeDynamic(collider->key_, body->mass, body->useGravity);
        }
        for (const RigidBody::PendingForce& push : body->pendingForces_) {
            physics_->AddForce(collider->key_, push.force, push.mode);
        }
        body->pendingForces_.clear();
    }
}

// Moves the objects of dynamic bodies to where the physics step took them.
void Scene::ReadBackBodies() {
    for (RigidBody* body : rigidBodies_) {
        if (body->dynamicInWorld_) {
            Collider* collider = body->gameObject().GetComponent<Collider>();
            // The body moved on its own: whatever the game then sets is sent as it is.
            collider->sentWorldStamp_ = 0;
            const Pose pose = physics_->GetPose(collider->key_);
            body->transform().SetPosition(pose.position);
            body->transform().SetRotation(pose.rotation);
        }
    }
}

}  // namespace depot
