#include "platform/scene/Handle.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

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

ObjectRef::ObjectRef(const GameObject* object)
    : table_(object ? &object->scene().handles().objects : nullptr),
      id_(object ? object->slotId() : SlotTable::Id{}) {}

GameObject* ObjectRef::get() const {
    return table_ ? static_cast<GameObject*>(table_->Get(id_)) : nullptr;
}

Component* ComponentRefBase::component() const {
    return table_ ? static_cast<Component*>(table_->Get(id_)) : nullptr;
}

void ComponentRefBase::set(const Component* target) {
    table_ = target ? target->slotTable_ : nullptr;
    id_ = target ? target->slotId() : SlotTable::Id{};
}

}  // namespace depot
