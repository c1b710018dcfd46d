// Registers the boosts' behaviours (offers, hover board, drones, gift room) with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterBoostsTypes(ComponentTypes& types);

}  // namespace depot
