// RewardsDatabase: the ordered list of daily rewards, set up in the scene. An index outside the
// list gives no reward instead of reading past its end.
// Depends on: RewardEntry, platform/scene Component.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/progression/DailyReward.h"
#include "game/progression/RewardEntry.h"
#include "platform/scene/Component.h"

namespace depot {

class RewardsDatabase : public ComponentOf<RewardsDatabase, Component> {
  public:
    static constexpr std::string_view kTypeName = "RewardsDatabase";

    std::vector<Ref<RewardEntry>> rewards;

    void describe(Fields& f) override { f.scene("rewards", rewards); }

    int rewardsCount() const { return static_cast<int>(rewards.size()); }
    // The entry at `index`; empty outside the list or for an entry that has gone.
    std::optional<DailyReward> GetReward(int index) const;
};

}  // namespace depot
