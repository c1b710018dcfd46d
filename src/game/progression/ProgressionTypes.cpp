/*
 * Hands the progression component types to the scene loader's registry in one call; a component
 * class added to this folder needs its own Add line below to be registered with them.
 */
#include "game/progression/ProgressionTypes.h"

#include "game/progression/DailyRewards.h"
#include "game/progression/LevelUpComponent.h"
#include "game/progression/RewardEntry.h"
#include "game/progression/RewardsDatabase.h"
#include "game/progression/SingleTask.h"
#include "game/progression/TasksManager.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterProgressionTypes(ComponentTypes& types) {
    types.Add<TasksManager>();
    types.Add<LevelUpComponent>();
    types.Add<SingleTask>();
    types.Add<DailyRewards>();
    types.Add<RewardsDatabase>();
    types.Add<RewardEntry>();
}

}  // namespace depot
