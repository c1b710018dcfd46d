// Registers the behaviours of the ads subsystem with the scene loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterAdsTypes(ComponentTypes& types);

}  // namespace depot
