// Transform: where a scene object is. Local position, rotation and scale relative to its parent;
// children in the order they joined (the last child is the top of a stack). World values follow
// from the parents. Axes: y is up, forward is local +z, a +90 degree yaw turns +z to +x.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace depot {

class GameObject;
class Transform;

// Told when a watched transform's world pose goes out of date (see Transform::Watch).
class WorldPoseWatcher {
  public:
    virtual void WorldPoseChanged(Transform& transform) = 0;

  protected:
    ~WorldPoseWatcher() = default;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale);

    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    glm::quat rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 lossyScale() const;
    // Euler angles in degrees (pitch about x, yaw about y, roll about z; applied z, x, y).
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 LocalToWorld() const;
    // Changes whenever the world pose changed (this object's or a parent's local values, or its
    // parent); readers compare it to skip work for objects that stayed where they were.
    std::uint64_t worldStamp() const { return world().stamp; }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    GameObject* parent() const { return parent_; }
    // Keeping the world values is what every hand-over of a package uses.
    void SetParent(GameObject* newParent, bool keepWorldValues = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    GameObject& gameObject() const { return *owner_; }
    // `watcher` (or nobody, for null) hears each time this world pose goes out of date after it
    // was read: a watcher that reads the pose after each call hears of every later change.
    void Watch(WorldPoseWatcher* watcher) { watcher_ = watcher; }

  private:
    // The world values, worked out when first read after a change and kept until the next one.
    struct World {
        std::uint64_t stamp = 0;
        glm::mat4 localToWorld{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        // The inverse of localToWorld, worked out by the first InverseTransformPoint after a
        // change: children placed in the world one after another share it.
        mutable glm::mat4 worldToLocal{1.0f};
        mutable bool worldToLocalKnown = false;
    };
    const World& world() const { return worldOutOfDate_ ? WorkOutWorld() : world_; }
    const World& WorkOutWorld() const;
    // Marks the kept world values of this object and its descendants out of date. A descendant
    // of an out-of-date object is always out of date too, so the walk stops at one that is.
    void WorldChanged();

    GameObject* owner_;
    GameObject* parent_ = nullptr;
    WorldPoseWatcher* watcher_ = nullptr;
    std::vector<GameObject*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable World world_;
    mutable bool worldOutOfDate_ = true;
};

// Rotation helpers in the engine's conventions.
glm::quat EulerDegrees(glm::vec3 degrees);
glm::vec3 ToEulerDegrees(glm::quat rotation);
// The rotation whose forward (+z) points along `direction`, with +y kept up.
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up = {0.0f, 1.0f, 0.0f});

}  // namespace depot
