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

}  // namespace depot
