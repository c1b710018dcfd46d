// GameObject: a scene object. It has a name, a tag, its own active flag, a transform and
// components. It is active in the scene when it and all its parents are active.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace depot {

class Scene;

class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;
    Transform transform{*this};

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by SetActive and by reparenting, so reading it costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; its behaviours hear OnEnable/OnDisable as their activity changes.
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }

    template <class T>
    T& AddComponent() {
        auto component = std::make_unique<T>();
        T& added = *component;
        AttachComponent(std::move(component));
        return added;
    }
    Component& AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* typed = ComponentCast<T>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "Parent/Child/Grandchild" from the scene root.
    std::string Path() const;
    // The descendant at a relative path such as "Body/Hold Place", or null.
    GameObject* FindChild(std::string_view relativePath) const;

    Scene& scene() const { return *scene_; }
    SlotTable::Id slotId() const { return slot_; }
    // Live objects take part in the frame; template objects are kept aside for copying.
    bool isLive() const { return live_; }
    bool isDestroyed() const { return destroyed_; }

  private:
    friend class Scene;
    friend class Transform;
    Component& AdoptComponent(std::unique_ptr<Component> component);
    // Recomputes the kept activity from the own flag and the parent's, down the tree.
    void RefreshActiveInHierarchy();
    // Hands the kept activity on to the components (see Component::isActiveAndEnabled).
    void RefreshComponentActivity();

    Scene* scene_;
    SlotTable::Id slot_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroyed_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Behaviour*> behaviours_;  // the behaviours among the components, in their order
};

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (GameObject* child : transform.children()) {
        if (T* found = child->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace depot
