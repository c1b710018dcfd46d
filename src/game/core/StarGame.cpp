#include "game/core/StarGame.h"

#include <algorithm>

#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"

namespace depot {

void StarGame::StartGame() {
    Engine& game = engine();
    const int lastLevel = std::max(game.SceneCount() - 1, kFirstLevel);
    int level = game.store().GetInt(keys::kLevel, kFirstLevel);
    if (level > lastLevel) {
        // Beyond the last level is a player who finished them all: the last is the nearest.
        Log::Error("The stored level {} is beyond the last level of this build; opening level {}",
                   level, lastLevel);
        level = lastLevel;
    } else if (level < kFirstLevel) {
        Log::Error("The stored level {} is not a level of this build; opening level {}", level,
                   kFirstLevel);
        level = kFirstLevel;
    }
    game.LoadScene(level);
}

}  // namespace depot
