// Registers the cars' behaviours with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterCarsTypes(ComponentTypes& types);

}  // namespace depot
