// Registers the progression behaviours (player level, level-up popup) with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterProgressionTypes(ComponentTypes& types);

}  // namespace depot
