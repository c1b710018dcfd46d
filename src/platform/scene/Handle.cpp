#include "platform/scene/Handle.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace depot {

SlotTable::Id SlotTable::Add(void* target) {
    std::uint32_t index;
    if (free_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    } else {
        index = free_.back();
        free_.pop_back();
    }
    slots_[index].target = target;
    return Id{index, slots_[index].generation};
}

void SlotTable::Remove(Id id) {
    if (Get(id) == nullptr) {
        return;
    }
    Slot& slot = slots_[id.index];
    slot.target = nullptr;
    ++slot.generation;
    free_.push_back(id.index);
}

void* SlotTable::Get(Id id) const {
    if (id.index == 0 || id.index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
}

SlotTable& ObjectSlots() {
    static SlotTable table;
    return table;
}

SlotTable& ComponentSlots() {
    static SlotTable table;
    return table;
}

ObjectRef::ObjectRef(const GameObject* object) : id_(object ? object->slotId() : SlotTable::Id{}) {}

GameObject* ObjectRef::get() const {
    return static_cast<GameObject*>(ObjectSlots().Get(id_));
}

Component* ComponentRefBase::component() const {
    return static_cast<Component*>(ComponentSlots().Get(id_));
}

void ComponentRefBase::set(const Component* target) {
    id_ = target ? target->slotId() : SlotTable::Id{};
}

}  // namespace depot
