#include "game/progression/ProgressionTypes.h"

#include "game/progression/LevelUpComponent.h"
#include "game/progression/TasksManager.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterProgressionTypes(ComponentTypes& types) {
    types.Add<TasksManager>();
    types.Add<LevelUpComponent>();
}

}  // namespace depot
