// RewardEntry: one entry of the daily reward list as scene data, a kind and an amount on an
// object of its own; the list (RewardsDatabase) names its entries in order.
// Depends on: DailyReward, platform/scene Component.
#pragma once

#include <string_view>

#include "game/progression/DailyReward.h"
#include "platform/scene/Component.h"

namespace depot {

class RewardEntry : public ComponentOf<RewardEntry, Component> {
  public:
    static constexpr std::string_view kTypeName = "RewardEntry";

    RewardType Type = RewardType::Coins;
    int Amount = 0;

    void describe(Fields& f) override {
        f.sceneChoice("Type", Type, kRewardTypeNames);
        f.scene("Amount", Amount);
    }

    DailyReward reward() const { return DailyReward{Type, Amount}; }
};

}  // namespace depot
