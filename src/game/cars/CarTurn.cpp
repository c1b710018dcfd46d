// CarTurn: the shared turning sequence.
#include "game/cars/CarTurn.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

Routine TurnCar(Transform& car, float angleDegrees, float durationSeconds,
                std::function<void()> whenDone) {
    const glm::quat start = car.rotation();
    const glm::quat end = EulerDegrees(car.eulerAngles() + glm::vec3{0.0f, angleDegrees, 0.0f});
    float t = 0.0f;
    // A duration that is not positive turns at once instead of never ending.
    while (durationSeconds > 0.0f && t <= 1.0f) {
        car.SetRotation(glm::slerp(start, end, t));
        co_await NextFrame();
        t += car.gameObject().scene().deltaTime() / durationSeconds;
    }
    car.SetRotation(end);
    if (whenDone) {
        whenDone();
    }
}

}  // namespace depot
