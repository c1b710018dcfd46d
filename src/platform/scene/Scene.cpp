// Scene, the object registry: making objects and templates, copying a template with its
// references re-pointed into the copy, finding objects by path and asking for a removal.
#include "platform/scene/Scene.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace depot {

namespace {

// Re-points references that lead into a copied tree at the matching copies.
class ReferenceRemapper : public Fields {
  public:
    // Keeps only a reference to the map, so the map must outlive the remapper. Instantiate holds
    // both as locals.
    explicit ReferenceRemapper(const std::unordered_map<const void*, const void*>& copies)
        : copies_(copies) {}

  protected:
    // Overload resolution picks the Remap for the kind of value a field holds. Through the const
    // field the values arrive const, so the overloads taking const references match as well as the
    // template does, and a non-template wins a tie.
    void Field(const FieldInfo& field) override {
        std::visit([this](auto&& value) { Remap(value); }, field.value);
    }

  private:
    // Catches the field kinds that hold no reference and leaves them as Clone made them.
    template <class T>
    void Remap(T&&) {}
    void Remap(ObjectRef* ref) { *ref = Mapped(ref->get()); }
    void Remap(std::vector<ObjectRef>* refs) {
        for (ObjectRef& ref : *refs) {
            ref = Mapped(ref.get());
        }
    }
    // Only the target moves to the copy; the rest of the binding stays as it was.
    void Remap(std::vector<MethodBinding>* bindings) {
        for (MethodBinding& binding : *bindings) {
            binding.target = Mapped(binding.target.get());
        }
    }
    void Remap(const ComponentRefField& field) { field.ref->set(Mapped(field.ref->component())); }
    void Remap(const ComponentRefListField& field) {
        for (std::size_t i = 0; i < field.size(); ++i) {
            field.at(i).set(Mapped(field.at(i).component()));
        }
    }
    template <class T>
    const T* Mapped(const T* original) const {
        // An address that is not in the map leads outside the copied tree, or is null, and is
        // returned unchanged. The map stores untyped addresses, so the cast back relies on
        // CopyTree having entered them as the same T that is looked up here.
        auto found = copies_.find(original);
        return found == copies_.end() ? original : static_cast<const T*>(found->second);
    }

    const std::unordered_map<const void*, const void*>& copies_;
};

}  // namespace

Scene::Scene(SceneHost& host, std::string name, int buildIndex)
    : engine_(&host.engine()),
      handles_(&host.handles()),
      name_(std::move(name)),
      buildIndex_(buildIndex) {}

GameObject& Scene::AddObject(std::string name, GameObject* parent, bool live) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& added = *object;
    added.live_ = live;
    (live ? objects_ : templates_).push_back(std::move(object));
    // Every live object enters roots_ first, even one that has a parent: SetParent below then
    // reports the change, and OnRootChanged takes it out again. That is why live_ and this entry
    // come before the parent.
    if (live) {
        roots_.push_back(&added);
    }
    if (parent) {
        added.transform.SetParent(parent, false);
    }
    return added;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject& object = AddObject(std::move(name), parent, true);
    if (alive_ && object.activeInHierarchy()) {
        Activate(object, true);
    }
    return object;
}

GameObject& Scene::CreateTemplate(std::string name, GameObject* parent) {
    return AddObject(std::move(name), parent, false);
}

// A behaviour not started yet matters to the next pass over unstarted_ only; a started one to
// the fixed steps only, when it has a FixedUpdate.
void Scene::OnBehaviourActivityChanged(const Behaviour& behaviour) {
    if (!behaviour.started_) {
        ++startReadinessChanges_;
    } else if (behaviour.hasFixedUpdate_) {
        ++stepReadinessChanges_;
    }
}

// Templates stop at the first check, so their behaviours enter none of the lists that Start,
// Update and FixedUpdate are called from.
void Scene::Register(GameObject& object, Component& component) {
    if (!object.live_) {
        return;
    }
    component.JoinedScene();
    if (auto* behaviour = component.AsBehaviour()) {
        behaviours_.push_back(behaviour);
        unstarted_.push_back(behaviour);
        ++startReadinessChanges_;
        if (behaviour->hasUpdate_) {
            updaters_.push_back(behaviour);
        }
        if (behaviour->hasFixedUpdate_) {
            fixedUpdaters_.push_back(behaviour);
        }
    }
}

GameObject& Scene::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
    std::unordered_map<const void*, const void*> copies;
    std::vector<GameObject*> made;
    // Copied without a parent at first. If the new parent lies inside the original, attaching the
    // copy now would grow a child list that CopyTree is still walking.
    CopyTree(original, nullptr, copies, made);
    // A second pass, because a component may refer to an object or component that is copied after
    // it; only now does the map hold the whole tree.
    ReferenceRemapper remapper(copies);
    for (GameObject* object : made) {
        for (const auto& component : object->components_) {
            component->describe(remapper);
        }
    }
    // CopyTree records an object before its children, so the first one is the root of the copy.
    GameObject& root = *made.front();
    if (parent) {
        root.transform.SetParent(parent, false);
    }
    // Named after it has its parent, since FreeName looks at the siblings the object has at that
    // moment.
    root.name = FreeName(root, root.name);
    root.transform.SetPosition(position);
    root.transform.SetRotation(rotation);
    for (GameObject* object : made) {
        for (const auto& component : object->components_) {
            Register(*object, *component);
        }
    }
    // Comes last, so that Awake and OnEnable see the final name, place and references, with every
    // component of the copy registered.
    if (alive_ && root.activeInHierarchy()) {
        Activate(root, true);
    }
    return root;
}

// With siblings "Worker", "Worker 2" and "Worker 4", taken becomes 1, 2, 4 and the result is
// "Worker 3". "Workers" is ignored, as its rest "s" is not a space and digits. The object itself
// is skipped, or it would find its own name taken.
std::string Scene::FreeName(const GameObject& object, const std::string& name) const {
    std::vector<int> taken;  // 1 stands for the name without a number
    auto look = [&](const GameObject& sibling) {
        if (&sibling == &object || sibling.destroyed_ ||
            !std::string_view(sibling.name).starts_with(name)) {
            return;
        }
        const std::string_view rest = std::string_view(sibling.name).substr(name.size());
        if (rest.empty()) {
            // At most nine characters, a space and eight digits, so the number always fits an int.
            taken.push_back(1);
        } else if (rest.size() > 1 && rest.size() < 10 && rest[0] == ' ' &&
                   std::all_of(rest.begin() + 1, rest.end(),
                               [](char c) { return c >= '0' && c <= '9'; })) {
            int number = 0;
            std::from_chars(rest.data() + 1, rest.data() + rest.size(), number);
            taken.push_back(number);
        }
    };
    if (const GameObject* parent = object.transform.parent()) {
        for (const GameObject* sibling : parent->transform.children()) {
            look(*sibling);
        }
    } else {
        for (const GameObject* sibling : roots_) {
            look(*sibling);
        }
    }
    std::sort(taken.begin(), taken.end());
    const auto isTaken = [&taken](int number) {
        return std::binary_search(taken.begin(), taken.end(), number);
    };
    if (!isTaken(1)) {
        return name;
    }
    int number = 2;
    while (isTaken(number)) {
        ++number;
    }
    return name + " " + std::to_string(number);
}

void Scene::CopyTree(const GameObject& original, GameObject* parent,
                     std::unordered_map<const void*, const void*>& copies,
                     std::vector<GameObject*>& made) {
    GameObject& copy = AddObject(original.name, parent, true);
    copy.tag = original.tag;
    // Set directly, so no behaviour is told yet; Instantiate activates the finished tree as a
    // whole.
    copy.activeSelf_ = original.activeSelf_;
    copy.RefreshActiveInHierarchy();
    copy.transform.SetLocalPosition(original.transform.localPosition());
    copy.transform.SetLocalRotation(original.transform.localRotation());
    copy.transform.SetLocalScale(original.transform.localScale());
    copies[&original] = &copy;
    made.push_back(&copy);
    for (const auto& component : original.components_) {
        std::unique_ptr<Component> cloned = component->Clone();
        // Entered before the move below, which leaves cloned empty.
        copies[component.get()] = cloned.get();
        copy.AdoptComponent(std::move(cloned));
    }
    for (GameObject* child : original.transform.children()) {
        CopyTree(*child, &copy, copies, made);
    }
}

void Scene::OnRootChanged(GameObject& object, bool nowRoot) {
    if (nowRoot) {
        roots_.push_back(&object);
        return;
    }
    // A new copy placed under its parent is the last one in.
    const auto found = std::find(roots_.rbegin(), roots_.rend(), &object);
    if (found != roots_.rend()) {
        // A reverse iterator's base() is one element past the one it refers to, hence the step by
        // next before converting.
        roots_.erase(std::next(found).base());
    }
}

void Scene::Destroy(GameObject& object, double delaySeconds) {
    // Kept in time order (equal times in the order asked), so a frame looks only at what is due.
    const double dueTime = time_ + std::max(0.0, delaySeconds);
    auto later = std::upper_bound(
        removals_.begin(), removals_.end(), dueTime,
        [](double time, const PendingRemoval& removal) { return time < removal.dueTime; });
    // One object may be queued more than once: the first removal to fall due ends it, and
    // RemoveDueObjects skips the others because their handle then gives null.
    removals_.insert(later, PendingRemoval{&object, dueTime});
}

GameObject* Scene::Find(std::string_view path) const {
    constexpr std::string_view kTemplates = "templates/";
    const bool inTemplates = path.starts_with(kTemplates);
    if (inTemplates) {
        path.remove_prefix(kTemplates.size());
    }
    // "templates/Car/Wheel" has become "Car/Wheel" here and splits into "Car" and "Wheel". Without
    // a slash the whole path is the root's name and rest is empty.
    const std::string_view rootName = path.substr(0, path.find('/'));
    const std::string_view rest =
        rootName.size() < path.size() ? path.substr(rootName.size() + 1) : std::string_view{};
    for (const auto& object : inTemplates ? templates_ : objects_) {
        if (object->transform.parent() == nullptr && !object->destroyed_ &&
            object->name == rootName) {
            // The first root with the name decides: when it has no such child, later roots of the
            // same name are not tried.
            return rest.empty() ? object.get() : object->FindChild(rest);
        }
    }
    return nullptr;
}

// Walks objects_ rather than roots_, which has no particular order, to return the roots in scene
// order.
std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (object->transform.parent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

std::vector<GameObject*> Scene::TemplateRoots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : templates_) {
        if (object->transform.parent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

}  // namespace depot
