#include "game/core/StarGame.h"

#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"

namespace depot {

void StarGame::StartGame() {
    Engine& game = engine();
    int level = game.store().GetInt(keys::kLevel, kFirstLevel);
    if (level < kFirstLevel || level >= game.SceneCount()) {
        Log::Error("The stored level {} is not a level of this build; opening level {}", level,
                   kFirstLevel);
        level = kFirstLevel;
    }
    game.LoadScene(level);
}

}  // namespace depot
