/*
 * Adds the four worker component classes to the ComponentTypes the caller passes in; a further
 * class needs its own Add line.
 */
#include "game/workers/WorkersTypes.h"

#include "game/workers/TargetSetter.h"
#include "game/workers/WelcomeBack.h"
#include "game/workers/WorkerController.h"
#include "game/workers/WorkersManager.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterWorkersTypes(ComponentTypes& types) {
    types.Add<WorkersManager>();
    types.Add<TargetSetter>();
    types.Add<WorkerController>();
    types.Add<WelcomeBack>();
}

}  // namespace depot
