// Registers every behaviour of the game with the scene loader, subsystem by subsystem.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterGameTypes(ComponentTypes& types);

}  // namespace depot
