/*
 * Adds the courier's controller and the camera follow to the component types it is given.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/CameraMovements.h"
#include "game/player/PlayerController.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterPlayerTypes(ComponentTypes& types) {
    types.Add<PlayerController>();
    types.Add<CameraMovements>();
}

}  // namespace depot
