/*
 * Adds the boosts' component classes to the loader's table of types, one Add per class, so a new
 * boost behaviour needs both its include and its own line in the function below.
 */
#include "game/boosts/BoostsTypes.h"

#include "game/boosts/BonusAd.h"
#include "game/boosts/BonusManager.h"
#include "game/boosts/DroneController.h"
#include "game/boosts/DroneFanRotation.h"
#include "game/boosts/DronesManager.h"
#include "game/boosts/HoverBoardAreaManager.h"
#include "game/boosts/RewardVideosManager.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterBoostsTypes(ComponentTypes& types) {
    types.Add<RewardVideosManager>();
    types.Add<HoverBoardAreaManager>();
    types.Add<DronesManager>();
    types.Add<DroneController>();
    types.Add<DroneFanRotation>();
    types.Add<BonusManager>();
    types.Add<BonusAd>();
}

}  // namespace depot
