/*
 * Holds forces until a physics step applies them, and reads the velocity back through the collider
 * on the same object.
 */
#include "platform/scenephysics/RigidBody.h"

#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"
#include "platform/scenephysics/ScenePhysics.h"

namespace depot {

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
    pendingForces_.push_back(PendingForce{force, mode});
}

glm::vec3 RigidBody::velocity() const {
    const Collider* collider = gameObject().GetComponent<Collider>();
    // The flag is set in a physics step, so a new body reports zero until then.
    if (!dynamicInWorld_ || !collider) {
        return glm::vec3{0.0f};
    }
    return ScenePhysics::Of(scene()).world().GetVelocity(collider->physicsKey());
}

void RigidBody::JoinedScene() {
    ScenePhysics::Of(scene()).Join(*this);
}

void RigidBody::LeavingScene() {
    ScenePhysics::Of(scene()).Leave(*this);
}

}  // namespace depot
