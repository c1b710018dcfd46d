#include "platform/scenephysics/RigidBody.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
    pendingForces_.push_back(PendingForce{force, mode});
}

glm::vec3 RigidBody::velocity() const {
    const Collider* collider = gameObject().GetComponent<Collider>();
    if (!dynamicInWorld_ || !collider) {
        return glm::vec3{0.0f};
    }
    return scene().physics().GetVelocity(collider->physicsKey());
}

}  // namespace depot
