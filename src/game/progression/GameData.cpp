// GameData: the totals, read once and stored at every change.
#include "game/progression/GameData.h"

#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"

namespace depot {

std::string_view GameData::Key(RewardType type) {
    switch (type) {
        case RewardType::Metals:
            return keys::kMetals;
        case RewardType::Coins:
            return keys::kCoins;
        case RewardType::Gems:
            return keys::kGems;
    }
    // Reached only by a value outside the three enumerators.
    return keys::kGems;
}

int GameData::Total(RewardType type) {
    // A reference, so the value read below fills the cache slot itself and later calls skip the
    // store.
    std::optional<int>& total = totals_[static_cast<std::size_t>(type)];
    if (!total) {
        total = store_->GetInt(Key(type), 0);
    }
    return *total;
}

void GameData::Add(RewardType type, int amount) {
    // Total loads the stored value first, so an Add before any read still builds on it: 40 stored
    // and 5 added give 45.
    const int sum = SaturatingAdd(Total(type), amount);
    totals_[static_cast<std::size_t>(type)] = sum;
    store_->SetInt(Key(type), sum);
}

}  // namespace depot
