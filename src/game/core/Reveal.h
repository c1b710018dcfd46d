// Reveal: shows or hides a scene object that the scene may leave unset.
// Depends on: platform/scene.
#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace depot {

inline void SetShown(const ObjectRef& object, bool shown) {
    if (GameObject* target = object.get()) {
        target->SetActive(shown);
    }
}

}  // namespace depot
