// MoveCarToPlace: driving in, reversing and parking.
#include "game/cars/MoveCarToPlace.h"

#include "game/cars/CarController.h"
#include "game/cars/CarTurn.h"
#include "game/production/PackageKinds.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

void MoveCarToPlace::describe(Fields& f) {
    f.scene("speed", speed);
    f.scene("moveSpeed", moveSpeed);
    f.state("xPosition", xPosition);
    f.state("move", move);
    f.state("isTurned", isTurned);
    f.scene("carController", carController);
    f.scene("backSmoke", backSmoke);
    f.state("portNumber", portNumber);
}

void MoveCarToPlace::FixedUpdate() {
    if (!move) {
        return;
    }
    Transform& car = transform();
    car.SetPosition(car.position() + car.forward() * moveSpeed * FixedDeltaTime());
    // The car first overshoots its port by kStopPastPort, to back into it. isTurned keeps the test
    // from stopping it again while it reverses, still beyond that line.
    if (car.position().x >= xPosition + kStopPastPort && !isTurned) {
        move = false;
        StartRoutine(Reverse());
    }
}

// A negative moveSpeed drives the car against its own heading. The turn and the drive run
// together, so it backs in along a curve. isTurned has to be set before move, or the next step
// would order another reverse.
Routine MoveCarToPlace::Reverse() {
    co_await Wait(kPauseBeforeReverse);
    isTurned = true;
    moveSpeed = -moveSpeed;
    StartRoutine(TurnCar(transform(), kReverseTurn, speed));
    move = true;
    if (GameObject* smoke = backSmoke.get()) {
        smoke->SetActive(false);
    }
}

void MoveCarToPlace::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPort)) {
        return;
    }
    move = false;
    if (CarController* controller = carController.get()) {
        // The number goes over first, since StartMoving later orders the next car for it.
        controller->portNumber = portNumber;
        controller->OpenDoors();
    } else {
        Log::Error("The car '{}' has no carController; it cannot open", gameObject().Path());
    }
    // Parking ends this component's part; from here CarController moves the car.
    enabled = false;
}

}  // namespace depot
