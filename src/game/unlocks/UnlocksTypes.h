// Registers the unlockables' behaviours (pay zones, rewarded-video pads) with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterUnlocksTypes(ComponentTypes& types);

}  // namespace depot
