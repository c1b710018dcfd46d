// Registers the courier's behaviours with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterPlayerTypes(ComponentTypes& types);

}  // namespace depot
