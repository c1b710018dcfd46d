// CarsFactoryManager: calling cars and holding the ports' capacities.
#include "game/cars/CarsFactoryManager.h"

#include "game/cars/CarManager.h"
#include "game/cars/MoveCarToPlace.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/core/StoredValues.h"
#include "game/player/PlayerController.h"
#include "game/workers/WelcomeBack.h"
#include "game/workers/WorkersManager.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

void CarsFactoryManager::describe(Fields& f) {
    f.scene("newCarPosition", newCarPosition);
    f.scene("carTemplate", carTemplate);
    f.scene("port1", port1);
    f.scene("port2", port2);
    f.scene("port3", port3);
    f.scene("port4", port4);
    f.scene("port5", port5);
    f.scene("port1Max", port1Max);
    f.scene("port2Max", port2Max);
    f.scene("port3Max", port3Max);
    f.scene("port4Max", port4Max);
    f.scene("port5Max", port5Max);
    f.state("lastPort", lastPort);
}

void CarsFactoryManager::Start() {
    lastPort = ReadUnlockedPort(engine().store(), 0);
    CallCars();
}

void CarsFactoryManager::CallCars() {
    // With no open port, or a number beyond the markers, no car is called.
    if (lastPort < 1 || lastPort > kPortCount) {
        return;
    }
    // With lastPort 3, port 3 gets its car at once, port 2 after 2 seconds and port 1 after 4. The
    // spacing keeps the copies from appearing on top of each other at newCarPosition.
    for (int port = lastPort; port >= 1; --port) {
        StartRoutine(CreateNewCar(port, kCallSpacingSeconds * (lastPort - port)));
    }
}

// Used for the cars at level start and by a leaving car for its successor. Everything but the two
// arguments is read after the wait, so a capacity raised in the meantime already applies to this
// car.
Routine CarsFactoryManager::CreateNewCar(int portNumber, double waitSeconds) {
    co_await Wait(waitSeconds);
    GameObject* original = carTemplate.get();
    const GameObject* start = newCarPosition.get();
    if (!original || !start) {
        Log::Error("The car factory '{}' needs a carTemplate and a newCarPosition",
                   gameObject().Path());
        co_return;
    }
    GameObject& car = scene().Instantiate(*original, start->transform.position(),
                                          glm::quat{1.0f, 0.0f, 0.0f, 0.0f}, &gameObject());
    car.transform.SetRotation(
        EulerDegrees(transform().eulerAngles() + glm::vec3{0.0f, kCarYaw, 0.0f}));
    auto* mover = car.GetComponent<MoveCarToPlace>();
    auto* loader = car.GetComponent<CarManager>();
    if (!mover || !loader) {
        Log::Error("The car template '{}' needs a MoveCarToPlace and a CarManager",
                   original->Path());
        co_return;
    }
    // Port 1 is index 0. For a number outside the range the car keeps the template's xPosition and
    // maxCapacity.
    if (portNumber >= 1 && portNumber <= kPortCount) {
        const std::size_t index = static_cast<std::size_t>(portNumber - 1);
        if (const GameObject* marker = Markers()[index]->get()) {
            mover->xPosition = marker->transform.position().x;
        } else {
            Log::Error("The car factory has no marker for port {}", portNumber);
        }
        loader->maxCapacity = *Capacities()[index];
    }
    mover->move = true;
    mover->portNumber = portNumber;
    // No wait lies between the copy and this call, so the car learns of the depot in the same run
    // that makes it.
    IntroduceToDepot(*loader);
}

void CarsFactoryManager::IntroduceToDepot(CarManager& car) {
    // A flag rather than a test for null: a part the level lacks, such as WelcomeBack, would
    // otherwise be searched for again with each car.
    if (!foundDepot_) {
        foundDepot_ = true;
        courier_ = scene().FindObjectOfType<PlayerController>();
        wallet_ = scene().FindObjectOfType<GameManager>();
        workers_ = scene().FindObjectOfType<WorkersManager>();
        away_ = scene().FindObjectOfType<WelcomeBack>();
    }
    car.KnowDepot(courier_.get(), wallet_.get(), workers_.get(), away_.get());
}

// CreateNewCar copies the number into the car, so cars already made keep their old capacity.
void CarsFactoryManager::UpdateCarsCapacity(int portNumber, int capacity) {
    if (portNumber >= 1 && portNumber <= kPortCount) {
        *Capacities()[static_cast<std::size_t>(portNumber - 1)] = capacity;
    }
}

std::array<ObjectRef*, CarsFactoryManager::kPortCount> CarsFactoryManager::Markers() {
    return {&port1, &port2, &port3, &port4, &port5};
}

// Pointers to the fields themselves, so that UpdateCarsCapacity can write through them. The order
// must follow the port numbers, here and in Markers.
std::array<int*, CarsFactoryManager::kPortCount> CarsFactoryManager::Capacities() {
    return {&port1Max, &port2Max, &port3Max, &port4Max, &port5Max};
}

}  // namespace depot
