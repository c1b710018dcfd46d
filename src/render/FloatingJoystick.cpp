/*
 * Turns press, drag and release points into joystick axes measured from a movable base.
 */
#include "render/FloatingJoystick.h"

#include <glm/geometric.hpp>

namespace depot {

void FloatingJoystick::Press(glm::vec2 point) {
    active_ = true;
    base_ = point;
    axes_ = glm::vec2(0.0f);
}

void FloatingJoystick::Drag(glm::vec2 point) {
    if (!active_) {
        return;
    }
    const glm::vec2 drag = point - base_;
    const float distance = glm::length(drag);
    if (distance > kRadius) {
        const glm::vec2 direction = drag / distance;
        // Leaves the base exactly kRadius behind the finger: a 200 pixel drag moves it by 50.
        base_ = point - direction * kRadius;
        axes_ = direction;
        return;
    }
    axes_ = drag / kRadius;
}

void FloatingJoystick::Release() {
    active_ = false;
    axes_ = glm::vec2(0.0f);
}

}  // namespace depot
