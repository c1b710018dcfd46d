// MoveCarToPlace: drives a new car in. It drives toward +x until it is 1.9 units past its port's
// marker, waits, then backs up while making a quarter turn, and parks when its trigger meets
// the port's "Port" trigger: the doors open and this driving never resumes.
// Depends on: platform/scene, CarController, CarTurn.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class CarController;

class MoveCarToPlace : public ComponentOf<MoveCarToPlace> {
  public:
    static constexpr std::string_view kTypeName = "MoveCarToPlace";
    static constexpr float kStopPastPort = 1.9f;        // units past the marker on world x
    static constexpr double kPauseBeforeReverse = 0.8;  // seconds
    static constexpr float kReverseTurn = -90.0f;       // degrees about the vertical axis

    float speed = 1.0f;      // seconds the reversing quarter turn takes
    float moveSpeed = 3.0f;  // units per second; negative while reversing
    float xPosition = 0.0f;  // world x of the port's marker
    bool move = false;
    bool isTurned = false;
    Ref<CarController> carController;
    ObjectRef backSmoke;
    int portNumber = 0;

    void describe(Fields& f) override;

    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Routine Reverse();
};

}  // namespace depot
