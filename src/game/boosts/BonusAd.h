// BonusAd: the gift room's video pad. It fills like the other video pads (2 s of standing with
// the finger off the screen, once per stay); the video's grant opens the room's door at once,
// holds the fuel gauge back and hides the pad until 4 s after the next bonus.
// Depends on: RewardPad, BonusManager, MyAdsManager (ResetAdTimer).
#pragma once

#include <string_view>

#include "game/unlocks/RewardPad.h"

namespace depot {

class BonusManager;

class BonusAd : public ComponentOf<BonusAd, RewardPad> {
  public:
    static constexpr std::string_view kTypeName = "BonusAd";

    Ref<BonusManager> bonusManager;

    void describe(Fields& f) override;

    void OpenBonusRoom();

  protected:
    void OnVideoGranted() override { OpenBonusRoom(); }
};

}  // namespace depot
