// Registers the upgrade stations with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterUpgradesTypes(ComponentTypes& types);

}  // namespace depot
