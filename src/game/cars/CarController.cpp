// CarController: opening, leaving and driving away.
#include "game/cars/CarController.h"

#include "game/cars/CarManager.h"
#include "game/cars/CarTurn.h"
#include "game/cars/CarsFactoryManager.h"
#include "game/core/Reveal.h"
#include "game/production/PackageKinds.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

// The car's two drives have their own speeds: this component holds one for leaving, MoveCarToPlace
// another for arriving.
void CarController::describe(Fields& f) {
    f.state("carStatus", carStatus);
    f.scene("speed", speed);
    f.scene("moveSpeed", moveSpeed);
    f.state("move", move);
    f.scene("canvas", canvas);
    f.scene("backSmoke", backSmoke);
    f.scene("orangesPackageUI", orangesPackageUI);
    f.state("portNumber", portNumber);
    f.scene("carManager", carManager);
    f.scene("orangesMaxTextUI", orangesMaxTextUI);
    f.state("isRotating", isRotating);
}

void CarController::FixedUpdate() {
    // The heading is read anew at each step, so while TurnCar swings the car its drive bends into
    // a curve.
    if (move) {
        Transform& car = transform();
        car.SetPosition(car.position() + car.forward() * moveSpeed * FixedDeltaTime());
    }
}

void CarController::OnTriggerEnter(Collider& other) {
    // An arriving car still has the status kEmptyCar and passes this trigger without turning;
    // StartMoving sets kFullCar. isRotating holds off a second turn until the first has landed,
    // because another TurnCar would start from the half-turned rotation and end 90 degrees beyond
    // that.
    if (other.gameObject().CompareTag(tags::kFullCarTurn) && carStatus == kFullCar && !isRotating) {
        isRotating = true;
        StartRoutine(TurnCar(transform(), kLeavingTurn, speed, [this] { isRotating = false; }));
    }
}

void CarController::OpenDoors() {
    CarManager* loader = carManager.get();
    if (!loader) {
        Log::Error("The car '{}' has no carManager; it cannot be loaded", gameObject().Path());
        return;
    }
    SetShown(orangesPackageUI, true);
    if (Text* label = orangesMaxTextUI.get()) {
        label->text = "/ " + std::to_string(loader->maxCapacity);
    }
    SetShown(backSmoke, false);
    // CarManager takes no package, from any carrier, until this flag is set.
    loader->isReadyToLoad = true;
    SetShown(canvas, true);
}

void CarController::StartMoving() {
    if (auto* factory = scene().FindObjectOfType<CarsFactoryManager>()) {
        // The order runs as a routine of this car: its 1 second wait ends well before CarManager
        // removes the car, 10 seconds after this call.
        StartRoutine(factory->CreateNewCar(portNumber, kNextCarWaitSeconds));
    } else {
        Log::Error("No CarsFactoryManager in the scene; port {} gets no next car", portNumber);
    }
    carStatus = kFullCar;
    SetShown(canvas, false);
    StartRoutine(DriveOff());
    SetShown(backSmoke, true);
}

Routine CarController::DriveOff() {
    co_await Wait(kDriveOffWaitSeconds);
    move = true;
}

}  // namespace depot
