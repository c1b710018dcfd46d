// GameData: the running totals of the three daily-reward kinds, "Metals", "Coins" and "Gems".
// Each total is read from the store once, when first used (0 when absent), and stored at every
// change; additions stay at the int range's ends instead of overflowing.
// Depends on: Reward, SaveKeys, platform/store.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "game/progression/DailyReward.h"
#include "platform/store/Store.h"

namespace depot {

class GameData {
  public:
    explicit GameData(Store& store) : store_(&store) {}

    int Total(RewardType type);
    void Add(RewardType type, int amount);

  private:
    static std::string_view Key(RewardType type);

    Store* store_;  // the engine's, which outlives the scene
    std::array<std::optional<int>, kRewardTypeNames.size()> totals_;
};

}  // namespace depot
