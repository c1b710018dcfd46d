/*
 * Passes the engine's input axes on unchanged and keeps no state itself.
 */
#include "platform/ui/Joystick.h"

#include "platform/engine/Engine.h"

namespace depot {

float Joystick::Horizontal() const {
    return engine().input().horizontal();
}

float Joystick::Vertical() const {
    return engine().input().vertical();
}

}  // namespace depot
