/*
 * Adds GameManager and the other core component types to the registry it is given, from which the
 * scene loader knows them. It keeps no state of its own.
 */
#include "game/core/CoreTypes.h"

#include "game/core/GameManager.h"
#include "game/core/RewardTextManager.h"
#include "game/core/SettingsPanel.h"
#include "game/core/StarGame.h"
#include "game/core/TutorialManager.h"
#include "game/core/UnlockMoneyController.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterCoreTypes(ComponentTypes& types) {
    types.Add<GameManager>();
    types.Add<RewardTextManager>();
    types.Add<UnlockMoneyController>();
    types.Add<StarGame>();
    types.Add<TutorialManager>();
    types.Add<SettingsPanel>();
}

}  // namespace depot
