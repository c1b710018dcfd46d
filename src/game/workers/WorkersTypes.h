// Registers the workers' behaviours with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterWorkersTypes(ComponentTypes& types);

}  // namespace depot
