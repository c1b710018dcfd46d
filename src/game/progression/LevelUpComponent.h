// LevelUpComponent: the level-up popup. It offers the money reward of the level just reached:
// close for the plain reward (with an interstitial from level 4), or watch a rewarded video for
// three times as much. An MREC replaces the banner while it is open, and the close control comes
// up only after a delay.
// Depends on: TasksManager, GameManager, MyAdsManager, platform/ui Text.
#pragma once

#include <string_view>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot {

class LevelUpComponent : public ComponentOf<LevelUpComponent> {
  public:
    static constexpr std::string_view kTypeName = "LevelUpComponent";
    static constexpr double kMRecDelaySeconds = 1.0;          // after opening
    static constexpr double kCloseControlDelaySeconds = 1.5;  // after the MREC
    static constexpr int kClaimMultiplier = 3;
    static constexpr int kFirstInterstitialLevel = 4;

    Ref<Text> label_count;
    ObjectRef _closeButton;
    int rewardCount = 0;

    void describe(Fields& f) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnTapClose();
    void OnTapClaimReward();

  private:
    Routine OnDelayShowMREC();
    void GrantClaim();

    Ref<GameManager> gameManager_;
};

}  // namespace depot
