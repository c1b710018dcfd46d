// KeyboardFinger: the finger of a player who walks with the keys. While a movement key is held
// the game sees the finger down, as during a drag, so that pay zones, pads and stations, which
// take their turn only while the finger is lifted, behave exactly as with the on-screen
// joystick; lifting the last key lifts the finger, unless the mouse or a touch still holds it.
// Depends on: platform/input/Input.
#pragma once

namespace depot {

class Input;

class KeyboardFinger {
  public:
    // Once a frame, before the engine's frame: whether a movement key is held and whether the
    // mouse or a touch holds the pointer.
    void Feed(Input& input, bool keysHeld, bool touchHeld);
    // The keys hold the finger.
    bool holding() const { return holding_; }

  private:
    bool holding_ = false;
};

}  // namespace depot
