/*
 * Hands the package, machine and stock table behaviours to the given ComponentTypes in one call,
 * keeping no state of its own.
 */
#include "game/production/ProductionTypes.h"

#include "game/production/PackageController.h"
#include "game/production/PackageMaker.h"
#include "game/production/StockTableManager.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterProductionTypes(ComponentTypes& types) {
    types.Add<PackageController>();
    types.Add<PackageMaker>();
    types.Add<StockTableManager>();
}

}  // namespace depot
