// RewardsDatabase: reading one entry of the list.
#include "game/progression/RewardsDatabase.h"

namespace depot {

std::optional<DailyReward> RewardsDatabase::GetReward(int index) const {
    if (index < 0 || index >= rewardsCount()) {
        return std::nullopt;
    }
    const RewardEntry* entry = rewards[static_cast<std::size_t>(index)].get();
    if (!entry) {
        return std::nullopt;
    }
    return entry->reward();
}

}  // namespace depot
