/*
 * Hands out and takes back the numbered slots through which references find their targets. If slot
 * 3 is handed out at generation 1 and then removed, its next user gets generation 2, so an old id
 * of 3 and 1 reads as null.
 */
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
    // A null or stale id stops here, so no index enters the free list twice.
    if (Get(id) == nullptr) {
        return;
    }
    Slot& slot = slots_[id.index];
    slot.target = nullptr;
    ++slot.generation;
    free_.push_back(id.index);
}

ObjectRef::ObjectRef(const GameObject* object)
    : table_(object ? &object->scene().handles().objects : nullptr),
      id_(object ? object->slotId() : SlotTable::Id{}) {}

void ComponentRefBase::set(const Component* target) {
    table_ = target ? target->slotTable_ : nullptr;
    id_ = target ? target->slotId() : SlotTable::Id{};
}

}  // namespace depot
