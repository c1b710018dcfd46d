// LevelTable: the fixed table of the player's levels, keyed 0 to 121.
// Depends on: LevelExpClass.
#pragma once

#include <map>

#include "game/progression/LevelExpClass.h"

namespace depot {

inline constexpr int kLevelTableRows = 122;

// The table, built on first use and constant afterwards.
const std::map<int, LevelExpClass>& LevelTable();

}  // namespace depot
