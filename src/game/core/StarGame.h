// StarGame: the start scene's only job, opening the level the player has reached.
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
    // Opens the stored level; a stored level that the build does not have opens the first one.
    void StartGame();
};

}  // namespace depot
