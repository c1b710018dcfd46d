/*
 * Hands the navigation component classes to the given registry, one Add per class, and keeps no
 * state itself.
 */
#include "platform/scenenav/NavTypes.h"

#include "platform/loader/ComponentTypes.h"
#include "platform/scenenav/NavAgent.h"
#include "platform/scenenav/NavSurface.h"
#include "platform/scenenav/NavigationSystem.h"

namespace depot {

void RegisterNavTypes(ComponentTypes& types) {
    types.Add<NavSurface>();
    types.Add<NavigationSystem>();
    types.Add<NavAgent>();
}

}  // namespace depot
