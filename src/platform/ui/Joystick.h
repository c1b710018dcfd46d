// Joystick: the on-screen joystick control of a scene. Its axes come from the engine's input,
// which the window's floating joystick, the keyboard, a script or the autopilot feed. A UI control
// above the engine, whose input it reads. Depends on: scene (Component), engine (in the .cpp).
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class Joystick : public ComponentOf<Joystick, Component> {
  public:
    static constexpr std::string_view kTypeName = "Joystick";

    float Horizontal() const;
    float Vertical() const;
};

}  // namespace depot
