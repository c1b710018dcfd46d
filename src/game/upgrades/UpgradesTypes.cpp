/*
 * Makes both upgrade stations known to the scene loader by adding their types to its
 * ComponentTypes.
 */
#include "game/upgrades/UpgradesTypes.h"

#include "game/upgrades/UpgradePlayer.h"
#include "game/upgrades/UpgradeWorkers.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterUpgradesTypes(ComponentTypes& types) {
    types.Add<UpgradePlayer>();
    types.Add<UpgradeWorkers>();
}

}  // namespace depot
