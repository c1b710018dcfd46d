// Scene, the trigger delivery: tells the behaviours of both objects of each trigger contact of
// a physics step (enter, stay, exit), with the other collider.
#include "platform/scene/Scene.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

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

}  // namespace depot
