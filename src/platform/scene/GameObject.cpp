/*
 * Keeps each object's activity as a stored answer and pushes changes down the tree, so that
 * reading it never walks the parents. SetActive changes the object's own flag, refreshes the
 * descendants and their components, and only then tells the scene. The file also attaches
 * components and resolves object paths.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

namespace depot {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), slot_(scene.handles().objects.Add(this)) {}

GameObject::~GameObject() {
    scene_->handles().objects.Remove(slot_);
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = transform.parent();
    // Reads the parent's stored value, so a parent must be refreshed before its children, as the
    // recursion below does.
    const bool active = activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    if (active == activeInHierarchy_) {
        return;  // the descendants already follow this value
    }
    activeInHierarchy_ = active;
    RefreshComponentActivity();
    for (GameObject* child : transform.children()) {
        child->RefreshActiveInHierarchy();
    }
}

void GameObject::RefreshComponentActivity() {
    const bool active = activeInHierarchy_ && !destroyed_;
    for (const auto& component : components_) {
        if (component->objectActive_ != active) {
            component->objectActive_ = active;
            component->TellActivityChanged();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    const bool nowActive = activeInHierarchy();
    // Under an inactive parent the own flag changes but the activity stays false, so the scene
    // hears nothing until the parent is switched on.
    if (wasActive != nowActive) {
        scene_->OnActiveChanged(*this, nowActive);
    }
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = AdoptComponent(std::move(component));
    scene_->OnComponentAttached(*this, attached);
    return attached;
}

// Owner, slot and activity are filled in before the scene is told of the component. The pointer is
// moved into the list last because the steps before it still use it.
Component& GameObject::AdoptComponent(std::unique_ptr<Component> component) {
    component->owner_ = this;
    component->slotTable_ = &scene_->handles().components;
    component->slot_ = component->slotTable_->Add(component.get());
    component->objectActive_ = activeInHierarchy_ && !destroyed_;
    if (auto* behaviour = component->AsBehaviour()) {
        behaviours_.push_back(behaviour);
    }
    components_.push_back(std::move(component));
    return *components_.back();
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* object = transform.parent(); object;
         object = object->transform.parent()) {
        path = object->name + "/" + path;
    }
    return live_ ? path : "templates/" + path;
}

// For "Body/Hold Place" the first part is "Body" (4 characters), and the search goes on in that
// child with the text from position 5, "Hold Place". Only the first child of a matching name is
// searched; a later sibling of the same name is not tried.
GameObject* GameObject::FindChild(std::string_view relativePath) const {
    const std::string_view childName = relativePath.substr(0, relativePath.find('/'));
    for (GameObject* child : transform.children()) {
        if (child->name != childName) {
            continue;
        }
        if (childName.size() == relativePath.size()) {
            return child;
        }
        return child->FindChild(relativePath.substr(childName.size() + 1));
    }
    return nullptr;
}

}  // namespace depot
