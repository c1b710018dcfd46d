/*
 * Passes one ComponentTypes registry through the registration function of each subsystem in turn,
 * so that all of them add to the same set. A new subsystem needs both its include and its call
 * here, or its types stay unregistered.
 */
#include "game/GameTypes.h"

#include "game/ads/AdsTypes.h"
#include "game/boosts/BoostsTypes.h"
#include "game/cars/CarsTypes.h"
#include "game/core/CoreTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/production/ProductionTypes.h"
#include "game/progression/ProgressionTypes.h"
#include "game/unlocks/UnlocksTypes.h"
#include "game/upgrades/UpgradesTypes.h"
#include "game/workers/WorkersTypes.h"

namespace depot {

void RegisterGameTypes(ComponentTypes& types) {
    RegisterCoreTypes(types);
    RegisterPlayerTypes(types);
    RegisterProductionTypes(types);
    RegisterCarsTypes(types);
    RegisterProgressionTypes(types);
    RegisterUnlocksTypes(types);
    RegisterUpgradesTypes(types);
    RegisterAdsTypes(types);
    RegisterWorkersTypes(types);
    RegisterBoostsTypes(types);
}

}  // namespace depot
