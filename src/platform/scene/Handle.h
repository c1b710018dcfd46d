// Handles: references to scene objects and components that turn null when their target is
// destroyed. A handle is its target's slot table, an index into it and the generation of the
// slot when the handle was made; destroying the target bumps the generation, so stale handles are
// detected instead of dereferenced. The tables belong to the engine (HandleTables), so two
// engines never share one; a handle is read only while its engine lives.
#pragma once

#include <cstdint>
#include <vector>

namespace depot {

class GameObject;
class Component;

class SlotTable {
  public:
    struct Id {
        std::uint32_t index = 0;  // 0 is the null id
        std::uint32_t generation = 0;
        friend bool operator==(const Id&, const Id&) = default;
    };

    Id Add(void* target);
    void Remove(Id id);
    // Inline: every reference resolves through it on every read.
    void* Get(Id id) const {
        if (id.index == 0 || id.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }

  private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_{Slot{}};
    std::vector<std::uint32_t> free_;
};

// The slots of every object and component of one engine's scenes.
struct HandleTables {
    SlotTable objects;
    SlotTable components;
};

// A reference to a scene object.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object);  // NOLINT: a raw object converts implicitly, as null does

    GameObject* get() const {
        return table_ ? static_cast<GameObject*>(table_->Get(id_)) : nullptr;
    }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }

  private:
    const SlotTable* table_ = nullptr;
    SlotTable::Id id_;
};

// The untyped part of a component reference, used by the scene loader and the state dump.
class ComponentRefBase {
  public:
    Component* component() const {
        return table_ ? static_cast<Component*>(table_->Get(id_)) : nullptr;
    }
    void set(const Component* component);

  protected:
    const SlotTable* table_ = nullptr;
    SlotTable::Id id_;
};

// A reference to a component of type T.
template <class T>
class Ref : public ComponentRefBase {
  public:
    Ref() = default;
    Ref(const T* target) { set(target); }  // NOLINT: implicit, like a pointer

    T* get() const { return static_cast<T*>(component()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return component() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
};

}  // namespace depot
