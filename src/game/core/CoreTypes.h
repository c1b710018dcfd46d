// Registers the game core's behaviours with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterCoreTypes(ComponentTypes& types);

}  // namespace depot
