/*
 * Turns pointer calls into edges that last one frame: press and release set pending flags, which
 * BeginFrame moves over and clears.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace depot {

void Input::PressPointer() {
    // A repeated press while held adds no second edge.
    if (!held_) {
        pendingPress_ = true;
    }
    held_ = true;
}

void Input::ReleasePointer() {
    if (held_) {
        pendingRelease_ = true;
    }
    held_ = false;
}

void Input::SetJoystick(float horizontal, float vertical) {
    horizontal_ = std::clamp(horizontal, -1.0f, 1.0f);
    vertical_ = std::clamp(vertical, -1.0f, 1.0f);
}

void Input::BeginFrame() {
    pressedThisFrame_ = pendingPress_;
    releasedThisFrame_ = pendingRelease_;
    pendingPress_ = false;
    pendingRelease_ = false;
}

}  // namespace depot
