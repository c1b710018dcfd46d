#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace depot {

namespace {

// Scene times are sums of frame times; a wait that is due "now" must not slip a frame by rounding.
constexpr double kTimeEpsilon = 1e-9;

// Re-points references that lead into a copied tree at the matching copies.
class ReferenceRemapper : public Fields {
  public:
    explicit ReferenceRemapper(const std::unordered_map<const void*, const void*>& copies)
        : copies_(copies) {}

  protected:
    void Field(const FieldInfo& field) override {
        std::visit([this](auto&& value) { Remap(value); }, field.value);
    }

  private:
    template <class T>
    void Remap(T&&) {}
    void Remap(ObjectRef* ref) { *ref = Mapped(ref->get()); }
    void Remap(std::vector<ObjectRef>* refs) {
        for (ObjectRef& ref : *refs) {
            ref = Mapped(ref.get());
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
        auto found = copies_.find(original);
        return found == copies_.end() ? original : static_cast<const T*>(found->second);
    }

    const std::unordered_map<const void*, const void*>& copies_;
};

Pose WorldPose(const Transform& transform) {
    return Pose{transform.position(), transform.rotation(), transform.lossyScale()};
}

}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      physics_(std::make_unique<PhysicsWorld>()) {}

Scene::~Scene() {
    // By index: a reaction may still add objects.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour->onEnableSent_) {
            behaviour->onEnableSent_ = false;
            behaviour->OnDisable();
        }
    }
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (behaviours_[i]->awoken_) {
            behaviours_[i]->OnDestroy();
        }
    }
    for (auto& entry : routines_) {
        if (!entry->finished) {
            entry->handle.destroy();
        }
    }
}

GameObject& Scene::AddObject(std::string name, GameObject* parent, bool live) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& added = *object;
    added.live_ = live;
    (live ? objects_ : templates_).push_back(std::move(object));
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

void Scene::BringToLife() {
    alive_ = true;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& object = *objects_[i];
        if (object.transform.parent() == nullptr && object.activeSelf()) {
            Activate(object, true);
        }
    }
}

void Scene::Register(GameObject& object, Component& component) {
    if (!object.live_) {
        return;
    }
    if (auto* collider = dynamic_cast<Collider*>(&component)) {
        colliders_.push_back(collider);
    }
    if (auto* body = dynamic_cast<RigidBody*>(&component)) {
        rigidBodies_.push_back(body);
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        behaviours_.push_back(behaviour);
    }
}

void Scene::OnComponentAttached(GameObject& object, Component& component) {
    Register(object, component);
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (behaviour && object.live_ && alive_ && object.activeInHierarchy()) {
        behaviour->awoken_ = true;
        behaviour->Awake();
        Enable(*behaviour);
    }
}

void Scene::OnActiveChanged(GameObject& object, bool nowActive) {
    if (object.live_ && alive_ && !object.destroyed_) {
        Activate(object, nowActive);
    }
}

// OnEnable once per activation: a behaviour added or reached twice while its object comes to
// life (by a reaction that adds objects or components) hears it once, and OnDisable only follows
// an OnEnable.
void Scene::Enable(Behaviour& behaviour) {
    if (behaviour.enabled && !behaviour.onEnableSent_ &&
        behaviour.gameObject().activeInHierarchy()) {
        behaviour.onEnableSent_ = true;
        behaviour.OnEnable();
    }
}

// Tells the behaviours of an object and of its descendants whose activity follows it.
void Scene::Activate(GameObject& object, bool nowActive) {
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour* behaviour = object.behaviours_[i];
        if (nowActive) {
            if (!behaviour->awoken_) {
                behaviour->awoken_ = true;
                behaviour->Awake();
            }
            Enable(*behaviour);
        } else if (behaviour->awoken_) {
            StopRoutines(*behaviour);
            if (behaviour->onEnableSent_) {
                behaviour->onEnableSent_ = false;
                behaviour->OnDisable();
            }
        }
        if (object.activeInHierarchy() != nowActive) {
            return;  // a reaction changed the activity again; that change told the rest
        }
    }
    const std::vector<GameObject*> children = object.transform.children();
    for (GameObject* child : children) {
        if (child->activeSelf() && child->transform.parent() == &object) {
            Activate(*child, nowActive);
        }
    }
}

GameObject& Scene::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
    std::unordered_map<const void*, const void*> copies;
    std::vector<GameObject*> made;
    CopyTree(original, nullptr, copies, made);
    ReferenceRemapper remapper(copies);
    for (GameObject* object : made) {
        for (const auto& component : object->components_) {
            component->describe(remapper);
        }
    }
    GameObject& root = *made.front();
    if (parent) {
        root.transform.SetParent(parent, false);
    }
    root.transform.SetPosition(position);
    root.transform.SetRotation(rotation);
    for (GameObject* object : made) {
        for (const auto& component : object->components_) {
            Register(*object, *component);
        }
    }
    if (alive_ && root.activeInHierarchy()) {
        Activate(root, true);
    }
    return root;
}

void Scene::CopyTree(const GameObject& original, GameObject* parent,
                     std::unordered_map<const void*, const void*>& copies,
                     std::vector<GameObject*>& made) {
    GameObject& copy = AddObject(original.name, parent, true);
    copy.tag = original.tag;
    copy.activeSelf_ = original.activeSelf_;
    copy.RefreshActiveInHierarchy();
    copy.transform.localPosition = original.transform.localPosition;
    copy.transform.localRotation = original.transform.localRotation;
    copy.transform.localScale = original.transform.localScale;
    copies[&original] = &copy;
    made.push_back(&copy);
    for (const auto& component : original.components_) {
        std::unique_ptr<Component> cloned = component->Clone();
        copies[component.get()] = cloned.get();
        copy.AdoptComponent(std::move(cloned));
    }
    for (GameObject* child : original.transform.children()) {
        CopyTree(*child, &copy, copies, made);
    }
}

void Scene::Destroy(GameObject& object, double delaySeconds) {
    // Kept in time order (equal times in the order asked), so a frame looks only at what is due.
    const double dueTime = time_ + std::max(0.0, delaySeconds);
    auto later = std::upper_bound(
        removals_.begin(), removals_.end(), dueTime,
        [](double time, const PendingRemoval& removal) { return time < removal.dueTime; });
    removals_.insert(later, PendingRemoval{&object, dueTime});
}

GameObject* Scene::Find(std::string_view path) const {
    constexpr std::string_view kTemplates = "templates/";
    const bool inTemplates = path.starts_with(kTemplates);
    if (inTemplates) {
        path.remove_prefix(kTemplates.size());
    }
    const std::string_view rootName = path.substr(0, path.find('/'));
    const std::string_view rest =
        rootName.size() < path.size() ? path.substr(rootName.size() + 1) : std::string_view{};
    for (const auto& object : inTemplates ? templates_ : objects_) {
        if (object->transform.parent() == nullptr && !object->destroyed_ &&
            object->name == rootName) {
            return rest.empty() ? object.get() : object->FindChild(rest);
        }
    }
    return nullptr;
}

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

void Scene::RunFrame(double deltaSeconds) {
    deltaTime_ = deltaSeconds;
    time_ += deltaSeconds;
    ++frameCount_;

    StartNewBehaviours();
    stepAccumulator_ += deltaSeconds;
    int steps = 0;
    while (stepAccumulator_ + kTimeEpsilon >= kFixedStep && steps < kMaxStepsPerFrame) {
        stepAccumulator_ -= kFixedStep;
        ++steps;
        inFixedStep_ = true;
        FixedStep();
        inFixedStep_ = false;
    }
    if (steps == kMaxStepsPerFrame) {
        // The rest is dropped. (A remainder taken with fmod can be a hair under a whole step
        // and would run one more step in the next frame.)
        stepAccumulator_ = 0;
    }
    UpdateBehaviours();
    ResumeDueRoutines();
    RemoveDueObjects();
}

void Scene::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour->awoken_ && !behaviour->gameObject().destroyed_) {
            behaviour->OnApplicationPause(paused);
        }
    }
}

void Scene::StartNewBehaviours() {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour->awoken_ && !behaviour->started_ && behaviour->isActiveAndEnabled()) {
            behaviour->started_ = true;
            behaviour->Start();
        }
    }
}

void Scene::FixedStep() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour->started_ && behaviour->isActiveAndEnabled()) {
            behaviour->FixedUpdate();
        }
    }
    SyncPhysics();
    physics_->Step(static_cast<float>(kFixedStep));
    for (RigidBody* body : rigidBodies_) {
        if (body->dynamicInWorld_) {
            const Collider* collider = body->gameObject().GetComponent<Collider>();
            const Pose pose = physics_->GetPose(collider->key_);
            body->transform().SetPosition(pose.position);
            body->transform().SetRotation(pose.rotation);
        }
    }
    DeliverTriggerContacts();
}

// Hands the physics world the colliders' current poses and whether each takes part.
void Scene::SyncPhysics() {
    for (Collider* collider : colliders_) {
        GameObject& object = collider->gameObject();
        const bool takesPart = !object.destroyed_ && collider->isActiveAndEnabled();
        if (collider->key_ == 0) {
            if (!takesPart) {
                continue;
            }
            collider->key_ = nextColliderKey_++;
            collider->enabledInWorld_ = true;
            colliderByKey_[collider->key_] = collider;
            physics_->AddCollider(collider->key_, collider->shape, WorldPose(object.transform));
            continue;
        }
        if (takesPart != collider->enabledInWorld_) {
            collider->enabledInWorld_ = takesPart;
            physics_->SetEnabled(collider->key_, takesPart);
        }
        if (takesPart) {
            physics_->SetPose(collider->key_, WorldPose(object.transform));
        }
    }
    for (RigidBody* body : rigidBodies_) {
        const Collider* collider = body->gameObject().GetComponent<Collider>();
        if (!collider || collider->key_ == 0) {
            continue;
        }
        if (!body->dynamicInWorld_) {
            body->dynamicInWorld_ = true;
            physics_->MakeDynamic(collider->key_, body->mass, body->useGravity);
        }
        for (const RigidBody::PendingForce& push : body->pendingForces_) {
            physics_->AddForce(collider->key_, push.force, push.mode);
        }
        body->pendingForces_.clear();
    }
}

void Scene::DeliverTriggerContacts() {
    auto tell = [](Collider& self, Collider& other, ContactPhase phase) {
        GameObject& object = self.gameObject();
        if (object.destroyed_ || !object.activeInHierarchy()) {
            return;
        }
        for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
            Behaviour* behaviour = object.behaviours_[i];
            if (!behaviour->awoken_ || !behaviour->enabled || !object.activeInHierarchy()) {
                continue;
            }
            switch (phase) {
                case ContactPhase::Enter:
                    behaviour->OnTriggerEnter(other);
                    break;
                case ContactPhase::Stay:
                    behaviour->OnTriggerStay(other);
                    break;
                case ContactPhase::Exit:
                    behaviour->OnTriggerExit(other);
                    break;
            }
        }
    };
    // Reactions may create or remove objects; the contacts of this step stay as they were found.
    const std::vector<TriggerContact> contacts = physics_->Contacts();
    for (const TriggerContact& contact : contacts) {
        auto a = colliderByKey_.find(contact.a);
        auto b = colliderByKey_.find(contact.b);
        if (a == colliderByKey_.end() || b == colliderByKey_.end()) {
            continue;
        }
        tell(*a->second, *b->second, contact.phase);
        tell(*b->second, *a->second, contact.phase);
    }
    for (std::uint32_t key : removedColliderKeys_) {
        colliderByKey_.erase(key);
    }
    removedColliderKeys_.clear();
    graveyard_.clear();
}

void Scene::UpdateBehaviours() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour->started_ && behaviour->isActiveAndEnabled()) {
            behaviour->Update();
        }
    }
}

void Scene::StartRoutine(Behaviour& owner, Routine routine) {
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("A sequence was started on the hidden object '{}'; it does not run",
                   owner.gameObject().Path());
        return;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->handle = routine.Release();
    entry->owner = &owner;
    RoutineEntry& started = *entry;
    routines_.push_back(std::move(entry));
    Resume(started);
}

void Scene::Resume(RoutineEntry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.cancelled || entry.handle.done()) {
        FinishRoutine(entry);
        return;
    }
    const Routine::promise_type& promise = entry.handle.promise();
    if (promise.waitForNextFrame) {
        entry.wakeFrame = frameCount_ + 1;
        entry.wakeTime = time_;
    } else {
        entry.wakeFrame = 0;
        entry.wakeTime = time_ + promise.waitSeconds;
    }
}

void Scene::FinishRoutine(RoutineEntry& entry) {
    entry.finished = true;
    entry.handle.destroy();
    entry.handle = nullptr;
}

void Scene::StopRoutines(const Behaviour& owner) {
    for (auto& entry : routines_) {
        if (entry->owner != &owner || entry->finished) {
            continue;
        }
        if (entry->running) {
            entry->cancelled = true;  // ends when it next waits
        } else {
            FinishRoutine(*entry);
        }
    }
}

void Scene::ResumeDueRoutines() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.finished || entry.running) {
            continue;
        }
        const bool due = entry.wakeFrame > 0 ? frameCount_ >= entry.wakeFrame
                                             : time_ + kTimeEpsilon >= entry.wakeTime;
        if (due) {
            Resume(entry);
        }
    }
    std::erase_if(routines_, [](const auto& entry) { return entry->finished; });
}

void Scene::RemoveDueObjects() {
    auto firstLater = std::find_if(
        removals_.begin(), removals_.end(),
        [this](const PendingRemoval& removal) { return removal.dueTime > time_ + kTimeEpsilon; });
    if (firstLater == removals_.begin()) {
        return;
    }
    const std::vector<PendingRemoval> due(removals_.begin(), firstLater);
    removals_.erase(removals_.begin(), firstLater);
    for (const PendingRemoval& removal : due) {
        if (GameObject* object = removal.object.get()) {
            Remove(*object);
        }
    }
    std::erase_if(behaviours_, [](Behaviour* b) { return b->gameObject().destroyed_; });
    std::erase_if(colliders_, [](Collider* c) { return c->gameObject().destroyed_; });
    std::erase_if(rigidBodies_, [](RigidBody* r) { return r->gameObject().destroyed_; });
    for (auto& object : objects_) {
        if (object->destroyed_) {
            graveyard_.push_back(std::move(object));
        }
    }
    std::erase_if(objects_, [](const auto& object) { return object == nullptr; });
}

// Ends an object and its descendants: hidden for their behaviours, told OnDestroy, handles null.
void Scene::Remove(GameObject& object) {
    if (object.activeInHierarchy()) {
        object.SetActive(false);
    }
    // Marked before the children are ended: they stay under their removed parent instead of
    // being let go, which would show them (OnEnable) after their OnDestroy.
    object.destroyed_ = true;
    const std::vector<GameObject*> children = object.transform.children();
    for (GameObject* child : children) {
        Remove(*child);
    }
    for (const auto& component : object.components_) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            behaviour && behaviour->awoken_) {
            StopRoutines(*behaviour);
            behaviour->OnDestroy();
        }
        if (auto* collider = dynamic_cast<Collider*>(component.get());
            collider && collider->key_ != 0) {
            physics_->RemoveCollider(collider->key_);
            removedColliderKeys_.push_back(collider->key_);
        }
        ComponentSlots().Remove(component->slot_);
    }
    if (object.transform.parent() && !object.transform.parent()->destroyed_) {
        object.transform.SetParent(nullptr, true);
    }
    ObjectSlots().Remove(object.slot_);
}

}  // namespace depot
