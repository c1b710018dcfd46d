// FloatingJoystick: the on-screen joystick that appears where the finger (or mouse) goes down.
// Dragging away from that point gives the axes; a drag past the radius gives full deflection
// and pulls the base along behind the finger, so turning back answers at once.
// Works in reference pixels (origin bottom left, y up), so "up" on screen is vertical +1.
// Depends on: glm.
#pragma once

#include <glm/vec2.hpp>

namespace depot {

class FloatingJoystick {
  public:
    static constexpr float kRadius = 150.0f;  // reference pixels of drag for full deflection

    void Press(glm::vec2 point);
    void Drag(glm::vec2 point);
    void Release();

    bool active() const { return active_; }
    glm::vec2 base() const { return base_; }
    glm::vec2 knob() const { return base_ + axes_ * kRadius; }
    // Each in -1..1, the vector no longer than 1; zero while not pressed.
    glm::vec2 axes() const { return axes_; }

  private:
    bool active_ = false;
    glm::vec2 base_{0.0f};
    glm::vec2 axes_{0.0f};
};

}  // namespace depot
