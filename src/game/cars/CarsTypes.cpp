/*
 * Adds the five car behaviours to the loader's table of component types; a further behaviour for
 * cars needs its own line in the function.
 */
#include "game/cars/CarsTypes.h"

#include "game/cars/CarController.h"
#include "game/cars/CarManager.h"
#include "game/cars/CarsFactoryManager.h"
#include "game/cars/MoveCarToPlace.h"
#include "game/cars/UpgradeCar.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterCarsTypes(ComponentTypes& types) {
    types.Add<CarsFactoryManager>();
    types.Add<MoveCarToPlace>();
    types.Add<CarController>();
    types.Add<CarManager>();
    types.Add<UpgradeCar>();
}

}  // namespace depot
