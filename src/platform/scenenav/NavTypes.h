// Registers the navigation components (NavSurface, NavigationSystem, NavAgent) with the scene
// loader.
#pragma once

namespace depot {

class ComponentTypes;

void RegisterNavTypes(ComponentTypes& types);

}  // namespace depot
