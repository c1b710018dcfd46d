// DailyReward: one daily reward, a kind and an amount (named apart from the rewarded video's
// reward of the ad services), and the names of the kinds as scene data and the log write them.
// Depends on: nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace depot {

enum class RewardType : std::int32_t { Metals = 0, Coins = 1, Gems = 2 };
inline constexpr std::array<std::string_view, 3> kRewardTypeNames{"Metals", "Coins", "Gems"};

inline std::string_view RewardTypeName(RewardType type) {
    return kRewardTypeNames[static_cast<std::size_t>(type)];
}

struct DailyReward {
    RewardType Type = RewardType::Coins;
    std::int32_t Amount = 0;
};

}  // namespace depot
