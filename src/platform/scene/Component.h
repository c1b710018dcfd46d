// Component and Behaviour: the parts that make up a scene object.
// Built-in components (colliders, UI controls, ...) derive from Component; the game's own
// classes derive from Behaviour, which the scene calls through the lifecycle:
// Awake, OnEnable, Start, FixedUpdate, Update, trigger reactions, OnDisable, OnApplicationPause.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace depot {

class GameObject;
class Transform;
class Scene;
class Engine;
class Collider;
class Behaviour;
class Component;

// A component's enabled flag: read and set like a bool. A change is told to its component, so a
// scene system learns of it without looking at every component in every step.
class EnabledFlag {
  public:
    EnabledFlag(Component& owner, bool value) : owner_(&owner), value_(value) {}
    EnabledFlag(const EnabledFlag&) = delete;
    EnabledFlag& operator=(const EnabledFlag& other) { return *this = other.value_; }
    EnabledFlag& operator=(bool value);
    operator bool() const { return value_; }

  private:
    Component* owner_;
    bool value_;
};

class Component {
  public:
    Component() = default;
    // A copy (for a template's copy) takes the values, not the owner or the lifecycle state.
    Component(const Component& other) : enabled(*this, other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Whether this is a component class that was given its kind key by ComponentOf, or derives
    // from one (see ComponentCast).
    virtual bool IsKind(const void* /*kindKey*/) const { return false; }
    // This component as a behaviour, or null; what the scene asks of every component it
    // registers or removes, so it costs one call rather than a dynamic_cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }
    virtual void describe(Fields& /*fields*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    // Enabled and its object active in the scene (and not destroyed). The object keeps its part
    // of the answer up to date as its activity changes, so asking walks nothing.
    bool isActiveAndEnabled() const { return enabled && objectActive_; }
    SlotTable::Id slotId() const { return slot_; }

    // Switched off, a component gets no updates and no trigger reactions; a switched-off collider
    // leaves its overlaps.
    EnabledFlag enabled{*this, true};

  private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentRefBase;
    friend class EnabledFlag;
    // Called by the scene when the component's object joins the live scene (active or not), and
    // when the object is removed from it: where a component takes its part in a scene system.
    virtual void JoinedScene() {}
    virtual void LeavingScene() {}
    // Called when isActiveAndEnabled may have changed: the flag was set, or the object's
    // activity changed.
    virtual void ActivityChanged() {}
    // Tells the scene that a behaviour may have become ready or unready to start or to step,
    // then ActivityChanged.
    void TellActivityChanged();

    GameObject* owner_ = nullptr;
    SlotTable* slotTable_ = nullptr;  // the engine's, from when the component joins an object
    SlotTable::Id slot_;
    bool objectActive_ = false;  // kept by the owner: active in the scene and not destroyed
};

class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& other)
        : Component(other),
          hasUpdate_(other.hasUpdate_),
          hasFixedUpdate_(other.hasFixedUpdate_),
          hasTriggerEnter_(other.hasTriggerEnter_),
          hasTriggerStay_(other.hasTriggerStay_),
          hasTriggerExit_(other.hasTriggerExit_) {}

    Behaviour* AsBehaviour() final { return this; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Runs the sequence at once up to its first wait; it then resumes between frames until it
    // ends, this behaviour's object stops being active, or StopAllRoutines is called.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Seconds of the current frame, and of a fixed physics step.
    float DeltaTime() const;
    float FixedDeltaTime() const;

    // Whether the class has the trigger reaction of its own: the physics tells only those.
    bool hasTriggerEnter() const { return hasTriggerEnter_; }
    bool hasTriggerStay() const { return hasTriggerStay_; }
    bool hasTriggerExit() const { return hasTriggerExit_; }

    // Logs `message` as an error the first time this behaviour meets its missing scene reference
    // `field`, and stays silent when it meets it again: a fault of the scene is told once, not on
    // every call or frame.
    void LogMissingReference(std::string_view field, std::string_view message);

  private:
    friend class Scene;
    template <class Derived, class Base>
    friend class ComponentOf;
    std::vector<std::string> missingReferencesLogged_;  // not copied: a copy tells its own
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableSent_ = false;  // heard OnEnable and no OnDisable since
    // Whether the class has an Update / FixedUpdate / trigger reaction of its own: the scene
    // calls only those. Set from the class by ComponentOf; any other behaviour class is taken to
    // have them all.
    bool hasUpdate_ = true;
    bool hasFixedUpdate_ = true;
    bool hasTriggerEnter_ = true;
    bool hasTriggerStay_ = true;
    bool hasTriggerExit_ = true;
};

// Gives a component class its type name and copy operation.
// Usage: class GameManager : public ComponentOf<GameManager> { static constexpr std::string_view
// kTypeName = "GameManager"; ... };
// One address per component class: comparing these is far cheaper than a dynamic_cast, which
// compares type names along the class tree.
template <class T>
inline constexpr char kComponentKindKey = 0;

template <class Derived, class Base = Behaviour>
class ComponentOf : public Base {
  public:
    using KindBase = Base;

    std::string_view TypeName() const override { return Derived::kTypeName; }
    bool IsKind(const void* kindKey) const override {
        return kindKey == &kComponentKindKey<Derived> || Base::IsKind(kindKey);
    }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    // A class that declares no Update of its own (nor has a base between it and Behaviour that
    // does) names Behaviour's: its member pointer has Behaviour's type.
    ComponentOf() {
        if constexpr (std::is_base_of_v<Behaviour, Base>) {
            this->hasUpdate_ =
                !std::is_same_v<decltype(&Derived::Update), decltype(&Behaviour::Update)>;
            this->hasFixedUpdate_ =
                !std::is_same_v<decltype(&Derived::FixedUpdate), decltype(&Behaviour::FixedUpdate)>;
            this->hasTriggerEnter_ = !std::is_same_v<decltype(&Derived::OnTriggerEnter),
                                                     decltype(&Behaviour::OnTriggerEnter)>;
            this->hasTriggerStay_ = !std::is_same_v<decltype(&Derived::OnTriggerStay),
                                                    decltype(&Behaviour::OnTriggerStay)>;
            this->hasTriggerExit_ = !std::is_same_v<decltype(&Derived::OnTriggerExit),
                                                    decltype(&Behaviour::OnTriggerExit)>;
        }
    }
};

// The component as a T, or null: by kind key for the classes made with ComponentOf, by
// AsBehaviour for Behaviour, by dynamic_cast for the other ones (Component and the shared bases
// of zone classes).
template <class T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_same_v<T, Behaviour>) {
        return component->AsBehaviour();
    } else {
        if constexpr (requires { typename T::KindBase; }) {
            if constexpr (std::is_base_of_v<ComponentOf<T, typename T::KindBase>, T>) {
                return component->IsKind(&kComponentKindKey<T>) ? static_cast<T*>(component)
                                                                : nullptr;
            }
        }
        return dynamic_cast<T*>(component);
    }
}

}  // namespace depot
