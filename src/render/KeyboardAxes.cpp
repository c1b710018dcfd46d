/*
 * Keeps one flag per direction and works the push out from them on each call to axes(), so a
 * direction counts until Set or ReleaseAll clears it.
 */
#include "render/KeyboardAxes.h"

#include <glm/geometric.hpp>

namespace depot {

void KeyboardAxes::Set(Direction direction, bool held) {
    switch (direction) {
        case Direction::Left:
            left_ = held;
            break;
        case Direction::Right:
            right_ = held;
            break;
        case Direction::Up:
            up_ = held;
            break;
        case Direction::Down:
            down_ = held;
            break;
    }
}

void KeyboardAxes::ReleaseAll() {
    left_ = right_ = up_ = down_ = false;
}

glm::vec2 KeyboardAxes::axes() const {
    const glm::vec2 push{static_cast<float>(right_) - static_cast<float>(left_),
                         static_cast<float>(up_) - static_cast<float>(down_)};
    const float length = glm::length(push);
    // Right and up give (1, 1), of length 1.41, cut to (0.71, 0.71); a zero push is returned
    // undivided.
    return length > 1.0f ? push / length : push;
}

}  // namespace depot
