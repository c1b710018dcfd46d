// CarController: opens a parked car for loading and, once it is full, drives it away along the
// exit road with one quarter turn at the "Full Car Turn" trigger, ordering the next car for its
// port on the way. Depends on: platform/scene, platform/ui/Text, CarManager, CarsFactoryManager,
// CarTurn.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot {

class CarManager;

class CarController : public ComponentOf<CarController> {
  public:
    static constexpr std::string_view kTypeName = "CarController";
    static constexpr std::string_view kEmptyCar = "Empty Car";
    static constexpr std::string_view kFullCar = "Full Car";
    static constexpr double kNextCarWaitSeconds = 1.0;
    static constexpr double kDriveOffWaitSeconds = 1.0;
    static constexpr float kLeavingTurn = 90.0f;  // degrees about the vertical axis

    std::string carStatus{kEmptyCar};
    float speed = 1.0f;      // seconds the leaving quarter turn takes
    float moveSpeed = 3.0f;  // units per second
    bool move = false;
    ObjectRef canvas;
    ObjectRef backSmoke;
    ObjectRef orangesPackageUI;
    int portNumber = 0;
    Ref<CarManager> carManager;
    Ref<Text> orangesMaxTextUI;
    bool isRotating = false;

    void describe(Fields& f) override;

    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    // The car reached its port: show the counter and let loading begin.
    void OpenDoors();
    // The car is full: order the next car and drive off.
    void StartMoving();

  private:
    Routine DriveOff();
};

}  // namespace depot
