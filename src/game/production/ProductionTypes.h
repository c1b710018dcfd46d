// Registers the production line's behaviours with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterProductionTypes(ComponentTypes& types);

}  // namespace depot
