/*
 * Keeps an object's local pose and derives its world pose from the chain of parents on demand. The
 * local setters store a value and call WorldChanged, which only marks this object and its
 * descendants out of date; the next read goes through world() to WorkOutWorld, which asks the
 * parent first, so a stale chain refreshes from the top down. The world setters convert into the
 * parent's space and end in the local ones. SetParent relinks both sides and, if asked, restores
 * the world pose through those same setters.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <atomic>

#include <glm/gtx/euler_angles.hpp>
#include <glm/matrix.hpp>

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Stamps are unique across all transforms, so a parent replaced by another one at the same
// address is still seen as changed.
std::uint64_t NextWorldStamp() {
    // Relaxed order is enough: only the uniqueness of the number matters, no other data is
    // published with it. The first stamp is 1, so the 0 of a World not yet worked out matches
    // none.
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
        // The extraction yields negative angles for half of the circle; a yaw of -90 is reported
        // as 270.
        if (degrees[i] < 0) {
            degrees[i] += 360.0f;
        }
    }
    return degrees;
}

glm::quat LookRotation(glm::vec3 direction, glm::vec3 up) {
    // A direction of no length has no heading, and normalising it would divide by zero.
    if (glm::length(direction) < 1e-6f) {
        return kIdentity;
    }
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 right = glm::cross(up, forward);
    // Looking straight along `up` leaves the cross product empty, so x stands in as the right
    // side: for a direction of (0, 1, 0) the basis gets (0, 0, -1) as its up.
    if (glm::length(right) < 1e-6f) {
        right = glm::vec3{1, 0, 0};
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(forward, right);
    glm::mat3 basis(right, trueUp, forward);
    return glm::normalize(glm::quat_cast(basis));
}

namespace {

// Translation * rotation * scale, written out: the rotation's columns scaled, the position as
// the last column. The same products as multiplying the three matrices, without the terms that
// are known to be zero.
glm::mat4 LocalMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    glm::mat4 local = glm::mat4_cast(rotation);
    local[0] *= scale.x;
    local[1] *= scale.y;
    local[2] *= scale.z;
    local[3] = glm::vec4(position, 1.0f);
    return local;
}

// parent * local for a local matrix whose last row is (0, 0, 0, 1): the sums in the order a full
// 4x4 product adds them, without its terms that are zero.
glm::mat4 ComposeAffine(const glm::mat4& parent, const glm::mat4& local) {
    glm::mat4 world;
    for (int column = 0; column < 3; ++column) {
        world[column] = parent[0] * local[column][0] + parent[1] * local[column][1] +
                        parent[2] * local[column][2];
    }
    // The position's fourth component is 1, so the parent's own translation is added unscaled.
    world[3] =
        parent[0] * local[3][0] + parent[1] * local[3][1] + parent[2] * local[3][2] + parent[3];
    return world;
}

}  // namespace

// Reading the parent's world() may recurse up to the root. Scales multiply axis by axis (2 under 3
// gives 6) and ignore rotation between the levels, so under a turned, unevenly scaled parent
// `scale` only approximates what the matrix does.
const Transform::World& Transform::WorkOutWorld() const {
    const World* up = parent_ ? &parent_->transform.world() : nullptr;
    const glm::mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
    world_.localToWorld = up ? ComposeAffine(up->localToWorld, local) : local;
    world_.rotation = up ? up->rotation * localRotation_ : localRotation_;
    world_.scale = up ? up->scale * localScale_ : localScale_;
    world_.stamp = NextWorldStamp();
    // The kept inverse belongs to the previous matrix; the next InverseTransformPoint works it out
    // anew.
    world_.worldToLocalKnown = false;
    worldOutOfDate_ = false;
    return world_;
}

void Transform::WorldChanged() {
    if (worldOutOfDate_) {
        return;
    }
    // Set before the watcher is called, so that a watcher reading the pose gets fresh values and
    // clears the mark again, which lets the next change reach it.
    worldOutOfDate_ = true;
    if (watcher_) {
        watcher_->WorldPoseChanged(*this);
    }
    for (GameObject* child : children_) {
        child->transform.WorldChanged();
    }
}

void Transform::SetLocalPosition(glm::vec3 position) {
    // Writing an equal value keeps the stamp and the cached matrix, so readers see no change.
    if (position != localPosition_) {
        localPosition_ = position;
        WorldChanged();
    }
}

void Transform::SetLocalRotation(glm::quat rotation) {
    if (rotation != localRotation_) {
        localRotation_ = rotation;
        WorldChanged();
    }
}

void Transform::SetLocalScale(glm::vec3 scale) {
    if (scale != localScale_) {
        localScale_ = scale;
        WorldChanged();
    }
}

glm::mat4 Transform::LocalToWorld() const {
    return world().localToWorld;
}

glm::vec3 Transform::position() const {
    // A root's local position is its world position, which spares working out the matrix.
    return parent_ ? glm::vec3(world().localToWorld[3]) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
    // Under an unrotated parent at x = 10 with scale 2, a world x of 14 becomes a local x of 2.
    SetLocalPosition(parent_ ? parent_->transform.InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    return world().rotation;
}

void Transform::SetRotation(glm::quat world) {
    // World rotation is parent * local, so the parent's inverse has to stand on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->transform.rotation()) * world : world);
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
    SetLocalRotation(EulerDegrees(degrees));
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
    const World& kept = this->world();
    if (!kept.worldToLocalKnown) {
        kept.worldToLocal = glm::inverse(kept.localToWorld);
        kept.worldToLocalKnown = true;
    }
    return glm::vec3(kept.worldToLocal * glm::vec4(world, 1.0f));
}

void Transform::SetParent(GameObject* newParent, bool keepWorldValues) {
    if (newParent == parent_) {
        return;
    }
    // The walk starts at the new parent itself, so an object is also refused as its own parent. A
    // cycle would make WorkOutWorld recurse without end.
    for (const GameObject* ancestor = newParent; ancestor; ancestor = ancestor->transform.parent_) {
        if (ancestor == owner_) {
            Log::Error("'{}' cannot become a child of its own descendant '{}'", owner_->Path(),
                       newParent->Path());
            return;
        }
    }
    // Read before relinking: afterwards these would follow from the new parent.
    const bool wasActive = owner_->activeInHierarchy();
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_) {
        std::erase(parent_->transform.children_, owner_);
    }
    const bool wasRoot = parent_ == nullptr;
    parent_ = newParent;
    if (parent_) {
        parent_->transform.children_.push_back(owner_);
    }
    // Told only when the object becomes a root or stops being one, not on a move between two
    // parents; the second argument is true when it is now a root.
    if (owner_->isLive() && !owner_->isDestroyed() && wasRoot != (parent_ == nullptr)) {
        owner_->scene().OnRootChanged(*owner_, !wasRoot);
    }
    WorldChanged();
    owner_->RefreshActiveInHierarchy();
    if (keepWorldValues) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent_ ? parent_->transform.lossyScale() : glm::vec3{1.0f};
        glm::vec3 scale = localScale_;
        for (int axis = 0; axis < 3; ++axis) {
            // A world scale of 3 under a parent scale of 2 gives 1.5. On an axis where the
            // parent's scale is zero no quotient exists, so the local scale stays.
            if (parentScale[axis] != 0.0f) {
                scale[axis] = worldScale[axis] / parentScale[axis];
            }
        }
        SetLocalScale(scale);
    }
    // Comes last, so the scene hears of the new active state once the pose is settled.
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
