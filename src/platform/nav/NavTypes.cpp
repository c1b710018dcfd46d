/*
 * Adds the navigation surface, system and agent types, in that order, to the registry its caller
 * passes in.
 */
#include "platform/nav/NavTypes.h"

#include "platform/loader/ComponentTypes.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavigationSystem.h"

namespace depot {

void RegisterNavTypes(ComponentTypes& types) {
    types.Add<NavSurface>();
    types.Add<NavigationSystem>();
    types.Add<NavAgent>();
}

}  // namespace depot
