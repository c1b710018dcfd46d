#include "platform/scenephysics/ScenePhysics.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenephysics/Collider.h"
#include "platform/scenephysics/RigidBody.h"

namespace depot {

namespace {

Pose WorldPose(const Transform& transform) {
    return Pose{transform.position(), transform.rotation(), transform.lossyScale()};
}

}  // namespace

ScenePhysics& ScenePhysics::Of(Scene& scene) {
    return scene.System<ScenePhysics>();
}

void ScenePhysics::Join(Collider& collider) {
    collider.physics_ = this;
    collider.joinOrder_ = ++collidersJoined_;
    WatchTransformOf(collider.gameObject());
    Queue(collider);
}

void ScenePhysics::Join(RigidBody& body) {
    rigidBodies_.push_back(&body);
}

void ScenePhysics::Leave(Collider& collider) {
    collider.physics_ = nullptr;
    collider.nextOnObject_ = nullptr;
    WatchTransformOf(collider.gameObject());
    if (collider.queued_) {
        collider.queued_ = false;
        std::erase(toSync_, &collider);
    }
    if (collider.key_ != 0) {
        world_.RemoveCollider(collider.key_);
    }
}

void ScenePhysics::Leave(RigidBody& /*body*/) {
    anyLeft_ = true;
}

void ScenePhysics::Queue(Collider& collider) {
    if (!collider.queued_) {
        collider.queued_ = true;
        toSync_.push_back(&collider);
    }
}

// The object's transform is watched by its first collider in the physics, which tells the
// object's other colliders in the physics, in their order on the object.
void ScenePhysics::WatchTransformOf(GameObject& object) {
    Collider* first = nullptr;
    Collider* last = nullptr;
    for (const auto& component : object.components()) {
        auto* collider = ComponentCast<Collider>(component.get());
        if (!collider || !collider->physics_) {
            continue;
        }
        collider->nextOnObject_ = nullptr;
        if (last) {
            last->nextOnObject_ = collider;
        } else {
            first = collider;
        }
        last = collider;
    }
    object.transform.Watch(first);
}

void ScenePhysics::FixedStep() {
    ForgetRemoved();
    SyncColliders();
    SyncBodies();
    world_.Step(static_cast<float>(Scene::kFixedStep));
    ReadBackBodies();
    DeliverTriggerContacts();
}

// The removed objects stay in the scene's keeping until this step has told of them; their
// bodies leave the list before it (their colliders left the list to sync as they were removed).
void ScenePhysics::ForgetRemoved() {
    if (!anyLeft_) {
        return;
    }
    anyLeft_ = false;
    std::erase_if(rigidBodies_, [](RigidBody* r) { return r->gameObject().isDestroyed(); });
}

// Hands the physics world whether each queued collider takes part, and the poses of those that
// take part and moved since their pose was last sent. The world hears of them in the order they
// joined, as the order colliders are added in decides the order their contacts begin in.
void ScenePhysics::SyncColliders() {
    std::sort(toSync_.begin(), toSync_.end(),
              [](const Collider* a, const Collider* b) { return a->joinOrder_ < b->joinOrder_; });
    for (Collider* collider : toSync_) {
        collider->queued_ = false;
        GameObject& object = collider->gameObject();
        const bool takesPart = !object.isDestroyed() && collider->isActiveAndEnabled();
        if (collider->key_ == 0) {
            if (!takesPart) {
                continue;
            }
            collider->key_ = ++lastKey_;
            collider->enabledInWorld_ = true;
            collider->sentWorldStamp_ = object.transform.worldStamp();
            world_.AddCollider(collider->key_, collider->shape, WorldPose(object.transform),
                               collider);
            continue;
        }
        if (takesPart != collider->enabledInWorld_) {
            collider->enabledInWorld_ = takesPart;
            world_.SetEnabled(collider->key_, takesPart);
        }
        if (takesPart && object.transform.worldStamp() != collider->sentWorldStamp_) {
            collider->sentWorldStamp_ = object.transform.worldStamp();
            world_.SetPose(collider->key_, WorldPose(object.transform));
        }
    }
    toSync_.clear();
}

// Makes rigid bodies dynamic once their collider is in the world and hands on their forces.
void ScenePhysics::SyncBodies() {
    for (RigidBody* body : rigidBodies_) {
        const Collider* collider = body->gameObject().GetComponent<Collider>();
        if (!collider || collider->key_ == 0) {
            continue;
        }
        if (!body->dynamicInWorld_) {
            body->dynamicInWorld_ = true;
            world_.MakeDynamic(collider->key_, body->mass, body->useGravity);
        }
        for (const RigidBody::PendingForce& push : body->pendingForces_) {
            world_.AddForce(collider->key_, push.force, push.mode);
        }
        body->pendingForces_.clear();
    }
}

// Moves the objects of dynamic bodies to where the physics step took them.
void ScenePhysics::ReadBackBodies() {
    for (RigidBody* body : rigidBodies_) {
        if (body->dynamicInWorld_) {
            Collider* collider = body->gameObject().GetComponent<Collider>();
            // The body moved on its own: whatever the game then sets is sent as it is.
            collider->sentWorldStamp_ = 0;
            Queue(*collider);
            const Pose pose = world_.GetPose(collider->key_);
            body->transform().SetPosition(pose.position);
            body->transform().SetRotation(pose.rotation);
        }
    }
}

// Most contacts are told to objects none of whose behaviours reacts to them (a package in a
// zone); those are passed over without visiting their behaviours.
bool ScenePhysics::ObjectReacts(Collider& collider, ContactPhase phase) {
    const auto& components = collider.gameObject().components();
    if (collider.reactionsCountedAt_ != components.size()) {
        collider.reactionsCountedAt_ = components.size();
        collider.objectReacts_ = {};
        for (const auto& component : components) {
            if (const Behaviour* behaviour = component->AsBehaviour()) {
                collider.objectReacts_[static_cast<int>(ContactPhase::Enter)] |=
                    behaviour->hasTriggerEnter();
                collider.objectReacts_[static_cast<int>(ContactPhase::Stay)] |=
                    behaviour->hasTriggerStay();
                collider.objectReacts_[static_cast<int>(ContactPhase::Exit)] |=
                    behaviour->hasTriggerExit();
            }
        }
    }
    return collider.objectReacts_[static_cast<int>(phase)];
}

void ScenePhysics::DeliverTriggerContacts() {
    auto tell = [](Collider& self, Collider& other, ContactPhase phase) {
        if (!ObjectReacts(self, phase)) {
            return;
        }
        Scene::TellBehaviours(self.gameObject(), [&](Behaviour& behaviour) {
            switch (phase) {
                case ContactPhase::Enter:
                    if (behaviour.hasTriggerEnter()) {
                        behaviour.OnTriggerEnter(other);
                    }
                    break;
                case ContactPhase::Stay:
                    if (behaviour.hasTriggerStay()) {
                        behaviour.OnTriggerStay(other);
                    }
                    break;
                case ContactPhase::Exit:
                    if (behaviour.hasTriggerExit()) {
                        behaviour.OnTriggerExit(other);
                    }
                    break;
            }
        });
    };
    // Reactions may create or remove objects; the contacts of this step stay as they were found.
    // A removed collider's contacts end at the first step after its removal, and its object stays
    // in the scene's keeping until then.
    contactsBeingTold_ = world_.Contacts();
    for (const TriggerContact& contact : contactsBeingTold_) {
        auto* a = static_cast<Collider*>(contact.ownerA);
        auto* b = static_cast<Collider*>(contact.ownerB);
        if (a == nullptr || b == nullptr) {
            continue;  // a collider added to the world by hand has no object to tell
        }
        tell(*a, *b, contact.phase);
        tell(*b, *a, contact.phase);
    }
}

}  // namespace depot
