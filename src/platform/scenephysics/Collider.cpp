/*
 * Passes a collider's joining, leaving and changes on to its scene's physics, which syncs the
 * queued colliders in its next step.
 */
#include "platform/scenephysics/Collider.h"

#include "platform/scenephysics/ScenePhysics.h"

namespace depot {

void Collider::JoinedScene() {
    ScenePhysics::Of(scene()).Join(*this);
}

void Collider::LeavingScene() {
    ScenePhysics::Of(scene()).Leave(*this);
}

void Collider::ActivityChanged() {
    if (physics_) {
        physics_->Queue(*this);
    }
}

void Collider::WorldPoseChanged(Transform& /*transform*/) {
    // Only the first collider is notified, so it queues the whole chain.
    for (Collider* collider = this; collider; collider = collider->nextOnObject_) {
        if (collider->physics_) {
            collider->physics_->Queue(*collider);
        }
    }
}

}  // namespace depot
