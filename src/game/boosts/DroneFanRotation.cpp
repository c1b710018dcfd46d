/*
 * Turns the object by a small angle each frame, scaled by the frame time so that the speed does
 * not depend on the frame rate.
 */
#include "game/boosts/DroneFanRotation.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"

namespace depot {

void DroneFanRotation::describe(Fields& f) {
    f.scene("rotate", rotate);
    f.state("rotationSpeed", rotationSpeed);
}

void DroneFanRotation::Update() {
    if (!rotate) {
        return;
    }
    Transform& own = transform();
    // Multiplying on the right turns it about its own axis, whatever its tilt.
    own.SetLocalRotation(
        own.localRotation() *
        glm::angleAxis(glm::radians(rotationSpeed * DeltaTime()), glm::vec3{0.0f, 1.0f, 0.0f}));
}

}  // namespace depot
