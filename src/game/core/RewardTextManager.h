// RewardTextManager: the floating "$" text that shows money the courier just earned. It shows
// its amount from the moment it is made, rises from where it was made and fades out before it
// is removed. Depends on: platform/scene, platform/ui/Text.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot {

class RewardTextManager : public ComponentOf<RewardTextManager> {
  public:
    static constexpr std::string_view kTypeName = "RewardTextManager";
    static constexpr float kRisePerSecond = 90.0f;  // reference pixels upward
    static constexpr float kFadeFrom = 1.2f;        // seconds of life before it starts to fade
    static constexpr float kFadeSeconds = 0.8f;     // from full to clear

    int amount = 0;  // set by its creator before the first frame
    Ref<Text> amountText;
    float _age = 0.0f;  // seconds since its first frame

    void describe(Fields& f) override {
        f.scene("amount", amount);
        f.scene("amountText", amountText);
        f.state("_age", _age);
    }

    // Sets the amount and shows it at once, so that a text made between two frames never
    // shows a bare "$".
    void ShowAmount(int newAmount);

    void Start() override;
    void Update() override;

  private:
    float startAlpha_ = 1.0f;
};

}  // namespace depot
