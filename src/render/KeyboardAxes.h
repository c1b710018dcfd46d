// KeyboardAxes: joystick axes from held direction keys (WASD and the arrows). Opposite keys
// cancel; a diagonal is as long as a straight push.
// Depends on: glm.
#pragma once

#include <glm/vec2.hpp>

namespace depot {

class KeyboardAxes {
  public:
    enum class Direction { Left, Right, Up, Down };

    void Set(Direction direction, bool held);
    void ReleaseAll();
    glm::vec2 axes() const;
    bool anyHeld() const { return left_ || right_ || up_ || down_; }

  private:
    bool left_ = false;
    bool right_ = false;
    bool up_ = false;
    bool down_ = false;
};

}  // namespace depot
