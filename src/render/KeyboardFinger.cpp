#include "render/KeyboardFinger.h"

#include "platform/input/Input.h"

namespace depot {

void KeyboardFinger::Feed(Input& input, bool keysHeld, bool touchHeld) {
    if (keysHeld == holding_) {
        return;
    }
    holding_ = keysHeld;
    if (touchHeld) {
        return;  // the pointer is already down, and stays down for the touch
    }
    if (keysHeld) {
        input.PressPointer();
    } else {
        input.ReleasePointer();
    }
}

}  // namespace depot
