// StarGame: the start scene's only job, opening the level the player has reached.
// Depends on: Engine (its store and its scenes), LevelKeys, SaveKeys, Log.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class StarGame : public ComponentOf<StarGame> {
  public:
    static constexpr std::string_view kTypeName = "StarGame";
    static constexpr int kFirstLevel = 1;

    void describe(Fields& f) override {
        f.method("StartGame", [this] { StartGame(); });
    }

    void Start() override { StartGame(); }
    // Opens the stored level. When the store holds no level of this build (missing, not a whole
    // number, out of range), the level is taken from the save's other keys: the level whose
    // zones and tasks have every zone and task key the save holds. The nearest level (the last
    // for a number beyond it, else the first) is preferred when it fits, and taken when no level
    // fits.
    void StartGame();
};

}  // namespace depot
