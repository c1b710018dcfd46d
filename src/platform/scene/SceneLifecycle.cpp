// Scene, the lifecycle: coming to life, activation (Awake, OnEnable, OnDisable), the frame loop
// (Start, fixed steps, Update) and the removals that are due (OnDestroy, handles turned null).
#include "platform/scene/Scene.h"

#include <algorithm>

namespace depot {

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

void Scene::BringToLife() {
    alive_ = true;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& object = *objects_[i];
        if (object.transform.parent() == nullptr && object.activeSelf()) {
            Activate(object, true);
        }
    }
}

void Scene::OnComponentAttached(GameObject& object, Component& component) {
    Register(object, component);
    auto* behaviour = component.AsBehaviour();
    if (behaviour && object.live_ && alive_ && object.activeInHierarchy()) {
        behaviour->awoken_ = true;
        ++startReadinessChanges_;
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
                ++startReadinessChanges_;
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

// By index: a Start may bring more behaviours to life, and they start in the same pass. One
// that becomes ready behind the pass starts in the next frame's.
void Scene::StartNewBehaviours() {
    if (startCheckedAt_ == startReadinessChanges_) {
        return;
    }
    startCheckedAt_ = startReadinessChanges_;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* behaviour = unstarted_[i];
        if (behaviour->awoken_ && !behaviour->started_ && behaviour->isActiveAndEnabled()) {
            behaviour->started_ = true;
            if (behaviour->hasFixedUpdate_) {
                ++stepReadinessChanges_;
            }
            behaviour->Start();
        }
    }
    std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
}

void Scene::FixedStep() {
    CallFixedUpdates();
    // By index: a system's reactions may make another one.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->FixedStep();
    }
    graveyard_.clear();
}

// Each behaviour that is started, active and enabled when the pass reaches it, in scene order.
// While nothing changes that, the kept list of the ready ones is the answer; once a FixedUpdate
// changes it, the rest of the pass asks each behaviour as it comes.
void Scene::CallFixedUpdates() {
    const auto ready = [](const Behaviour& behaviour) {
        return behaviour.started_ && behaviour.isActiveAndEnabled();
    };
    const std::size_t count = fixedUpdaters_.size();
    if (fixedReadyAt_ != stepReadinessChanges_) {
        fixedReady_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            if (ready(*fixedUpdaters_[i])) {
                fixedReady_.push_back(i);
            }
        }
        fixedReadyAt_ = stepReadinessChanges_;
    }
    std::size_t next = 0;
    for (const std::size_t i : fixedReady_) {
        fixedUpdaters_[i]->FixedUpdate();
        next = i + 1;
        if (fixedReadyAt_ != stepReadinessChanges_) {
            break;
        }
    }
    if (fixedReadyAt_ == stepReadinessChanges_) {
        return;
    }
    for (std::size_t i = next; i < count; ++i) {
        Behaviour* behaviour = fixedUpdaters_[i];
        if (ready(*behaviour)) {
            behaviour->FixedUpdate();
        }
    }
}

void Scene::UpdateBehaviours() {
    const std::size_t count = updaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = updaters_[i];
        if (behaviour->started_ && behaviour->isActiveAndEnabled()) {
            behaviour->Update();
        }
    }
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
    std::erase_if(unstarted_, [](Behaviour* b) { return b->gameObject().destroyed_; });
    std::erase_if(updaters_, [](Behaviour* b) { return b->gameObject().destroyed_; });
    std::erase_if(fixedUpdaters_, [](Behaviour* b) { return b->gameObject().destroyed_; });
    ++stepReadinessChanges_;  // positions in fixedUpdaters_ moved
    std::erase_if(roots_, [](const GameObject* object) { return object->destroyed_; });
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
    object.RefreshComponentActivity();
    const std::vector<GameObject*> children = object.transform.children();
    for (GameObject* child : children) {
        Remove(*child);
    }
    for (const auto& component : object.components_) {
        if (auto* behaviour = component->AsBehaviour(); behaviour && behaviour->awoken_) {
            StopRoutines(*behaviour);
            behaviour->OnDestroy();
        }
        component->LeavingScene();
        handles_->components.Remove(component->slot_);
    }
    if (object.transform.parent() && !object.transform.parent()->destroyed_) {
        object.transform.SetParent(nullptr, true);
    }
    handles_->objects.Remove(object.slot_);
}

}  // namespace depot
