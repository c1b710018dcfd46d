// RewardTextManager: the floating "$" text that shows money the courier just earned.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot {

class RewardTextManager : public ComponentOf<RewardTextManager> {
  public:
    static constexpr std::string_view kTypeName = "RewardTextManager";

    int amount = 0;  // set by its creator before the first frame
    Ref<Text> amountText;

    void describe(Fields& f) override {
        f.scene("amount", amount);
        f.scene("amountText", amountText);
    }

    void Start() override;
};

}  // namespace depot
