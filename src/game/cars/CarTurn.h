// CarTurn: the quarter turn of a car, a timed sequence shared by the arriving and the leaving
// car. It turns the car's world rotation by an angle about the vertical axis over a duration,
// one spherical-interpolation step per frame, then lands exactly on the end rotation.
// Depends on: platform/scene.
#pragma once

#include <functional>

#include "platform/scene/Routine.h"
#include "platform/scene/Transform.h"

namespace depot {

// `whenDone` runs once the end rotation is set. The sequence must run on a behaviour of the car.
Routine TurnCar(Transform& car, float angleDegrees, float durationSeconds,
                std::function<void()> whenDone = {});

}  // namespace depot
