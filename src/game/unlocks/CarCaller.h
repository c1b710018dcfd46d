// CarCaller: what an opened port asks of the level's car factory: one car to the port. The
// factory (CarsFactoryManager) is found through this, so the pay zones do not depend on cars/.
// Depends on: platform/scene.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace depot {

class CarCaller : public Behaviour {
  public:
    // Brings one car to `portNumber` after `waitSeconds`. A timed sequence: the caller starts it
    // on one of its own behaviours.
    virtual Routine CreateNewCar(int portNumber, double waitSeconds) = 0;
};

}  // namespace depot
