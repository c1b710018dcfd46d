// CarsFactoryManager: makes the cars. At the start of a level it calls a car to every open port,
// the highest first, 2 seconds apart; each car is a copy of carTemplate that appears at
// newCarPosition and drives toward +x to its port. It also holds each port's car capacity, and
// finds the depot's courier, wallet, workers and away counter once, for every car it makes.
// Depends on: platform/scene, CarCaller (how an opened port calls its first car), MoveCarToPlace,
// CarManager, SaveKeys, PlayerController, GameManager, WorkersManager, WelcomeBack.
#pragma once

#include <array>
#include <string_view>

#include "game/unlocks/CarCaller.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace depot {

class CarManager;
class GameManager;
class PlayerController;
class WelcomeBack;
class WorkersManager;

class CarsFactoryManager : public ComponentOf<CarsFactoryManager, CarCaller> {
  public:
    static constexpr std::string_view kTypeName = "CarsFactoryManager";
    static constexpr int kPortCount = 5;
    static constexpr double kCallSpacingSeconds = 2.0;  // between the cars called at level start
    static constexpr float kCarYaw = 90.0f;             // a new car's yaw beyond the factory's

    ObjectRef newCarPosition;
    ObjectRef carTemplate;
    ObjectRef port1;
    ObjectRef port2;
    ObjectRef port3;
    ObjectRef port4;
    ObjectRef port5;
    int port1Max = 0;
    int port2Max = 0;
    int port3Max = 0;
    int port4Max = 0;
    int port5Max = 0;
    int lastPort = 0;  // the highest open port, read from the store

    void describe(Fields& f) override;

    void Start() override;

    Routine CreateNewCar(int portNumber, double waitSeconds) override;
    // Sets the capacity of a port's next cars; any port number outside 1 to 5 is ignored.
    void UpdateCarsCapacity(int portNumber, int capacity);

  private:
    void CallCars();
    // Tells a new car of the depot's parts, found at the first car.
    void IntroduceToDepot(CarManager& car);
    std::array<ObjectRef*, kPortCount> Markers();
    std::array<int*, kPortCount> Capacities();

    bool foundDepot_ = false;
    Ref<PlayerController> courier_;
    Ref<GameManager> wallet_;
    Ref<WorkersManager> workers_;
    Ref<WelcomeBack> away_;
};

}  // namespace depot
