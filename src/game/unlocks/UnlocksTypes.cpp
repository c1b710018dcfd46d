/*
 * Adds the unlock behaviours to the ComponentTypes registry under their C++ types; a new behaviour
 * needs both its include and its own Add line here before the registry knows it.
 */
#include "game/unlocks/UnlocksTypes.h"

#include "game/unlocks/GuideArrow.h"
#include "game/unlocks/UnlockBonus.h"
#include "game/unlocks/UnlockMachine.h"
#include "game/unlocks/UnlockMachineWithRV.h"
#include "game/unlocks/UnlockNextLevel.h"
#include "game/unlocks/UnlockOffice.h"
#include "game/unlocks/UnlockPort.h"
#include "game/unlocks/UnlockPortWithRV.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterUnlocksTypes(ComponentTypes& types) {
    types.Add<UnlockMachine>();
    types.Add<UnlockPort>();
    types.Add<UnlockMachineWithRV>();
    types.Add<UnlockPortWithRV>();
    types.Add<UnlockOffice>();
    types.Add<UnlockBonus>();
    types.Add<GuideArrow>();
    types.Add<UnlockNextLevel>();
}

}  // namespace depot
