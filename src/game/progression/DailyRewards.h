// DailyRewards: the daily-reward panel. Each time 23 hours have passed on the device clock since
// the last claim, the next reward of the list waits (a badge on the HUD tells it); claiming it
// adds it to its kind's total, pays `Coins` into the wallet, and walks the list on, starting
// again from its head after the last entry. Rewards do not pile up while the player is away.
// A stored claim time that does not parse counts as now (and is stored so), a stored index
// outside the list wraps into it, and a claim pays only while a reward waits.
// Depends on: RewardsDatabase, GameData, GameManager, SaveKeys, platform/time (device clock),
// platform/ui, platform/scene ParticleEffect.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/core/GameManager.h"
#include "game/progression/GameData.h"
#include "game/progression/RewardsDatabase.h"
#include "platform/scene/Component.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace depot {

class DailyRewards : public ComponentOf<DailyRewards> {
  public:
    static constexpr std::string_view kTypeName = "DailyRewards";
    static constexpr double kSecondsPerHour = 3600.0;
    // A check period of 0 or less would check in every frame; it is held at this.
    static constexpr float kShortestCheckSeconds = 0.1f;

    Ref<GameManager> gameManager;
    Ref<Text> metalsText;
    Ref<Text> coinsText;
    Ref<Text> gemsText;
    ObjectRef rewardsCanvas;
    Ref<Button> openButton;
    Ref<Button> closeButton;
    Ref<Image> rewardImage;
    Ref<Text> rewardAmountText;
    Ref<Button> claimButton;
    ObjectRef rewardsNotification;
    ObjectRef noMoreRewardsPanel;
    std::string iconMetalsSprite;
    std::string iconCoinsSprite;
    std::string iconGemsSprite;
    Ref<RewardsDatabase> rewardsDB;
    Ref<ParticleEffect> fxMetals;
    Ref<ParticleEffect> fxCoins;
    Ref<ParticleEffect> fxGems;
    float nextRewardDelay = 23.0f;     // hours
    float checkForRewardDelay = 5.0f;  // seconds
    int nextRewardIndex = 0;
    bool isRewardReady = false;

    void describe(Fields& f) override;

    void Start() override;

    void OnOpenButtonClick();
    void OnCloseButtonClick();
    // Grants the waiting reward; does nothing while none waits.
    void OnClaimButtonClick();

  private:
    void Initialize();
    Routine CheckForRewards();
    void CheckNow();
    void ActivateReward();
    void DesactivateReward();
    void UpdateMetalsTextUI();
    void UpdateCoinsTextUI();
    void UpdateGemsTextUI();
    void UpdateTotalText(const Ref<Text>& label, RewardType type);
    // The reward at nextRewardIndex; empty when the list has none.
    std::optional<DailyReward> NextReward() const;
    int RewardsCount() const;
    GameData& Totals();

    std::optional<GameData> _gameData;
};

}  // namespace depot
