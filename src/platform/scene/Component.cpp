/*
 * Passes a component's activity changes to the scene and to the component itself, and reaches the
 * transform, scene and engine through the owning object. Those accessors dereference the owner
 * unchecked, so they need a component that has been attached.
 */
#include "platform/scene/Component.h"

#include <algorithm>

#include "platform/Log.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

EnabledFlag& EnabledFlag::operator=(bool value) {
    if (value != value_) {
        value_ = value;
        owner_->TellActivityChanged();
    }
    return *this;
}

// A component without an owner, such as a fresh clone, skips the scene but still gets its
// ActivityChanged.
void Component::TellActivityChanged() {
    if (Behaviour* behaviour = owner_ ? AsBehaviour() : nullptr) {
        owner_->scene().OnBehaviourActivityChanged(*behaviour);
    }
    ActivityChanged();
}

Component::~Component() {
    // The table stays null until an object adopts the component, so a clone that was never
    // attached has no slot to give back.
    if (slotTable_) {
        slotTable_->Remove(slot_);
    }
}

Transform& Component::transform() const {
    return owner_->transform;
}

Scene& Component::scene() const {
    return owner_->scene();
}

Engine& Component::engine() const {
    return owner_->scene().engine();
}

void Behaviour::StartRoutine(Routine routine) {
    scene().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    scene().StopRoutines(*this);
}

float Behaviour::DeltaTime() const {
    return scene().deltaTime();
}

float Behaviour::FixedDeltaTime() const {
    return static_cast<float>(Scene::kFixedStep);
}

void Behaviour::LogMissingReference(std::string_view field, std::string_view message) {
    if (std::find(missingReferencesLogged_.begin(), missingReferencesLogged_.end(), field) !=
        missingReferencesLogged_.end()) {
        return;
    }
    missingReferencesLogged_.emplace_back(field);
    Log::Error("{}", message);
}

}  // namespace depot
