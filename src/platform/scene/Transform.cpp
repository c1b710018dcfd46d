#include "platform/scene/Transform.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Stamps are unique across all transforms, so a parent replaced by another one at the same
// address is still seen as changed.
std::uint64_t NextWorldStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

glm::quat EulerDegrees(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Roll about z first, then pitch about x, then yaw about y.
    return glm::angleAxis(r.y, glm::vec3{0, 1, 0}) * glm::angleAxis(r.x, glm::vec3{1, 0, 0}) *
           glm::angleAxis(r.z, glm::vec3{0, 0, 1});
}

glm::vec3 ToEulerDegrees(glm::quat q) {
    float yaw = 0, pitch = 0, roll = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), yaw, pitch, roll);
    glm::vec3 degrees = glm::degrees(glm::vec3{pitch, yaw, roll});
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0) {
            degrees[i] += 360.0f;
        }
    }
    return degrees;
}

glm::quat LookRotation(glm::vec3 direction, glm::vec3 up) {
    if (glm::length(direction) < 1e-6f) {
        return kIdentity;
    }
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-6f) {
        right = glm::vec3{1, 0, 0};
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(forward, right);
    glm::mat3 basis(right, trueUp, forward);
    return glm::normalize(glm::quat_cast(basis));
}

const Transform::World& Transform::world() const {
    const Transform* parent = parent_ ? &parent_->transform : nullptr;
    const World* up = parent ? &parent->world() : nullptr;
    const std::uint64_t upStamp = up ? up->stamp : 0;
    if (world_.stamp != 0 && world_.parent == parent && world_.parentStamp == upStamp &&
        world_.localPosition == localPosition && world_.localRotation == localRotation &&
        world_.localScale == localScale) {
        return world_;
    }
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                            glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    world_.localToWorld = up ? up->localToWorld * local : local;
    world_.rotation = up ? up->rotation * localRotation : localRotation;
    world_.scale = up ? up->scale * localScale : localScale;
    world_.parent = parent;
    world_.parentStamp = upStamp;
    world_.localPosition = localPosition;
    world_.localRotation = localRotation;
    world_.localScale = localScale;
    world_.stamp = NextWorldStamp();
    return world_;
}

glm::mat4 Transform::LocalToWorld() const {
    return world().localToWorld;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transform.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(glm::vec3 world) {
    localPosition = parent_ ? parent_->transform.InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return world().rotation;
}

void Transform::SetRotation(glm::quat world) {
    localRotation = parent_ ? glm::inverse(parent_->transform.rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
    return world().scale;
}

glm::vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerDegrees(degrees));
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation = EulerDegrees(degrees);
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3{0, 0, 1};
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3{1, 0, 0};
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3{0, 1, 0};
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::SetParent(GameObject* newParent, bool keepWorldValues) {
    if (newParent == parent_) {
        return;
    }
    for (const GameObject* ancestor = newParent; ancestor; ancestor = ancestor->transform.parent_) {
        if (ancestor == owner_) {
            Log::Error("'{}' cannot become a child of its own descendant '{}'", owner_->Path(),
                       newParent->Path());
            return;
        }
    }
    const bool wasActive = owner_->activeInHierarchy();
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_) {
        std::erase(parent_->transform.children_, owner_);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->transform.children_.push_back(owner_);
    }
    owner_->RefreshActiveInHierarchy();
    if (keepWorldValues) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent_ ? parent_->transform.lossyScale() : glm::vec3{1.0f};
        for (int axis = 0; axis < 3; ++axis) {
            if (parentScale[axis] != 0.0f) {
                localScale[axis] = worldScale[axis] / parentScale[axis];
            }
        }
    }
    if (owner_->activeInHierarchy() != wasActive) {
        owner_->scene().OnActiveChanged(*owner_, !wasActive);
    }
}

GameObject* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

}  // namespace depot
