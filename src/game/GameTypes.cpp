#include "game/GameTypes.h"

#include "game/core/CoreTypes.h"

namespace depot {

void RegisterGameTypes(ComponentTypes& types) { RegisterCoreTypes(types); }

}  // namespace depot
