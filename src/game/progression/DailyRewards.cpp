// DailyRewards: start-up, the periodic readiness check, and the claim.
#include "game/progression/DailyRewards.h"

#include <algorithm>
#include <array>
#include <functional>

#include <fmt/format.h>

#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/LocalDateTime.h"

namespace depot {

namespace {

// The log line's colour tag of each kind, in the order of RewardType.
constexpr std::array<std::string_view, 3> kClaimColours{"<color=white>", "<color=yellow>",
                                                        "<color=green>"};

}  // namespace

void DailyRewards::describe(Fields& f) {
    f.scene("gameManager", gameManager);
    f.scene("metalsText", metalsText);
    f.scene("coinsText", coinsText);
    f.scene("gemsText", gemsText);
    f.scene("rewardsCanvas", rewardsCanvas);
    f.scene("openButton", openButton);
    f.scene("closeButton", closeButton);
    f.scene("rewardImage", rewardImage);
    f.scene("rewardAmountText", rewardAmountText);
    f.scene("claimButton", claimButton);
    f.scene("rewardsNotification", rewardsNotification);
    f.scene("noMoreRewardsPanel", noMoreRewardsPanel);
    f.scene("iconMetalsSprite", iconMetalsSprite);
    f.scene("iconCoinsSprite", iconCoinsSprite);
    f.scene("iconGemsSprite", iconGemsSprite);
    f.scene("rewardsDB", rewardsDB);
    f.scene("fxMetals", fxMetals);
    f.scene("fxCoins", fxCoins);
    f.scene("fxGems", fxGems);
    f.scene("nextRewardDelay", nextRewardDelay);
    f.scene("checkForRewardDelay", checkForRewardDelay);
    f.state("nextRewardIndex", nextRewardIndex);
    f.state("isRewardReady", isRewardReady);
}

// Initialize comes first because the check loop relies on the index and claim time it prepares.
// Stopping the old routines keeps a repeated Start from leaving two loops running.
void DailyRewards::Start() {
    Initialize();
    StopAllRoutines();
    StartRoutine(CheckForRewards());
}

void DailyRewards::Initialize() {
    Store& store = engine().store();
    nextRewardIndex = store.GetInt(keys::kNextRewardIndex, 0);
    const int count = RewardsCount();
    if (count == 0) {
        Log::Error("The daily rewards '{}' have an empty reward list; no reward ever waits",
                   gameObject().Path());
    } else if (nextRewardIndex < 0 || nextRewardIndex >= count) {
        // The added count brings a negative remainder back into range: in a list of 7, index -1
        // gives (-1 + 7) % 7 = 6, and index 9 gives (2 + 7) % 7 = 2. The wrapped value lives in
        // memory only; the store gets a new index at the next claim.
        const int wrapped = (nextRewardIndex % count + count) % count;
        Log::Error("The stored daily reward index {} is outside the list of {}; it reads as {}",
                   nextRewardIndex, count, wrapped);
        nextRewardIndex = wrapped;
    }
    UpdateMetalsTextUI();
    UpdateCoinsTextUI();
    UpdateGemsTextUI();
    // The listeners hold a handle instead of `this`, so a press that comes after the component has
    // gone does nothing.
    const Ref<DailyRewards> self(this);
    const auto bind = [](const Ref<Button>& button, std::function<void()> call) {
        if (Button* control = button.get()) {
            // Clearing first keeps a second Initialize from doubling the calls. It also drops
            // listeners that other code put on these buttons earlier.
            control->RemoveAllListeners();
            control->AddListener(std::move(call));
        }
    };
    bind(openButton, [self] {
        if (DailyRewards* rewards = self.get()) {
            rewards->OnOpenButtonClick();
        }
    });
    bind(closeButton, [self] {
        if (DailyRewards* rewards = self.get()) {
            rewards->OnCloseButtonClick();
        }
    });
    bind(claimButton, [self] {
        if (DailyRewards* rewards = self.get()) {
            rewards->OnClaimButtonClick();
        }
    });
    // On a first run the waiting time starts now, so a new player gets the first reward after a
    // full nextRewardDelay and not at once.
    if (store.GetString(keys::kRewardClaimDatetime, "").empty()) {
        store.SetString(keys::kRewardClaimDatetime, engine().clock().Now().ToText());
    }
}

Routine DailyRewards::CheckForRewards() {
    while (true) {
        // While a reward waits there is nothing to look for; the loop idles until a claim clears
        // the flag through DesactivateReward.
        if (!isRewardReady) {
            CheckNow();
        }
        co_await Wait(std::max(checkForRewardDelay, kShortestCheckSeconds));
    }
}

// A clock moved back leaves the stored time ahead of now: nothing waits until 23 hours after it.
void DailyRewards::CheckNow() {
    Store& store = engine().store();
    const LocalDateTime now = engine().clock().Now();
    const std::string stored = store.GetString(keys::kRewardClaimDatetime, "");
    std::optional<LocalDateTime> last = LocalDateTime::Parse(stored);
    if (!last) {
        if (!stored.empty()) {
            Log::Error("The stored daily reward claim time \"{}\" does not parse; it counts as now",
                       stored);
        }
        // The repaired time must be stored. Otherwise each later check would again count from its
        // own now, and the delay would never pass.
        store.SetString(keys::kRewardClaimDatetime, now.ToText());
        last = now;
    }
    // Fractions of an hour are kept: 82,800 seconds make 23.0 and satisfy the default delay, while
    // 82,799 fall just short.
    const double hours = static_cast<double>(now.SecondsSince(*last)) / kSecondsPerHour;
    // The second test covers a missing database and an entry that cannot be had; both show the
    // same panel as a reward that is not due yet.
    if (hours >= static_cast<double>(nextRewardDelay) && NextReward()) {
        ActivateReward();
    } else {
        DesactivateReward();
    }
}

// Sets the flag that lets OnClaimButtonClick pay, then brings the badge, button, picture and
// amount into line with it. Each control is optional: a missing one is skipped and the reward can
// still be claimed.
void DailyRewards::ActivateReward() {
    isRewardReady = true;
    SetShown(noMoreRewardsPanel, false);
    SetShown(rewardsNotification, true);
    if (Button* claim = claimButton.get()) {
        claim->interactable = true;
    }
    const std::optional<DailyReward> reward = NextReward();
    if (!reward) {
        return;
    }
    if (Image* image = rewardImage.get()) {
        switch (reward->Type) {
            case RewardType::Coins:
                image->picture = iconCoinsSprite;
                break;
            case RewardType::Metals:
                image->picture = iconMetalsSprite;
                break;
            case RewardType::Gems:
                image->picture = iconGemsSprite;
                break;
        }
    }
    if (Text* label = rewardAmountText.get()) {
        label->text = fmt::format("+{}", reward->Amount);
    }
}

// Runs at each check that finds nothing due as well as after a claim, so it must stay harmless
// when repeated.
void DailyRewards::DesactivateReward() {
    isRewardReady = false;
    SetShown(noMoreRewardsPanel, true);
    SetShown(rewardsNotification, false);
    if (Button* claim = claimButton.get()) {
        claim->interactable = false;
    }
}

void DailyRewards::OnOpenButtonClick() {
    SetShown(rewardsCanvas, true);
}

void DailyRewards::OnCloseButtonClick() {
    SetShown(rewardsCanvas, false);
}

// The readiness test makes a second press in the same frame, or a repeated call, pay nothing.
void DailyRewards::OnClaimButtonClick() {
    // This copy serves the whole claim. nextRewardIndex moves on further down, yet the event
    // posted after that must still name the reward just paid.
    const std::optional<DailyReward> reward = NextReward();
    if (!isRewardReady || !reward) {
        Log::Info("No daily reward waits; the claim pays nothing");
        return;
    }
    // Added before the switch, because the label updates there read the total back and must show
    // the new sum.
    Totals().Add(reward->Type, reward->Amount);
    // The enum's value picks the colour tag, so kClaimColours has to grow and be reordered
    // together with RewardType.
    Log::Info("{}{} Claimed : </color>+{}", kClaimColours[static_cast<std::size_t>(reward->Type)],
              RewardTypeName(reward->Type), reward->Amount);
    switch (reward->Type) {
        // Coins go to two places, their own total and the GameManager's money; metals and gems
        // touch only their totals. Without a GameManager the claim still counts as used and the
        // list moves on.
        case RewardType::Coins:
            if (GameManager* wallet = gameManager.get()) {
                wallet->AddMoney(reward->Amount, false);
            } else {
                Log::Error("The daily rewards '{}' have no gameManager; the coins miss the wallet",
                           gameObject().Path());
            }
            if (ParticleEffect* fx = fxCoins.get()) {
                fx->Play();
            }
            UpdateCoinsTextUI();
            break;
        case RewardType::Metals:
            if (ParticleEffect* fx = fxMetals.get()) {
                fx->Play();
            }
            UpdateMetalsTextUI();
            break;
        case RewardType::Gems:
            if (ParticleEffect* fx = fxGems.get()) {
                fx->Play();
            }
            UpdateGemsTextUI();
            break;
    }
    Store& store = engine().store();
    ++nextRewardIndex;
    // After the last entry the list starts over: with 7 rewards, index 6 becomes 7 and then 0. An
    // index left at 7 would find no reward.
    if (nextRewardIndex >= RewardsCount()) {
        nextRewardIndex = 0;
    }
    store.SetInt(keys::kNextRewardIndex, nextRewardIndex);
    // The next delay runs from the moment of the claim, not from when the reward became ready, so
    // claiming late moves the following reward back by as much.
    store.SetString(keys::kRewardClaimDatetime, engine().clock().Now().ToText());
    PostGameEvent(*this, GameEventKind::dailyClaim, std::string(RewardTypeName(reward->Type)),
                  reward->Amount);
    // Clears isRewardReady, which is what turns a second press away, and lets the check loop look
    // at the time again.
    DesactivateReward();
    OnCloseButtonClick();
}

void DailyRewards::UpdateMetalsTextUI() {
    UpdateTotalText(metalsText, RewardType::Metals);
}

void DailyRewards::UpdateCoinsTextUI() {
    UpdateTotalText(coinsText, RewardType::Coins);
}

void DailyRewards::UpdateGemsTextUI() {
    UpdateTotalText(gemsText, RewardType::Gems);
}

// Shows the running total kept by GameData, which for coins is not the same as the wallet's money.
void DailyRewards::UpdateTotalText(const Ref<Text>& label, RewardType type) {
    if (Text* text = label.get()) {
        text->text = std::to_string(Totals().Total(type));
    }
}

std::optional<DailyReward> DailyRewards::NextReward() const {
    const RewardsDatabase* database = rewardsDB.get();
    // A missing database reads as an empty list here and in RewardsCount, so callers need no test
    // of their own.
    return database ? database->GetReward(nextRewardIndex) : std::nullopt;
}

int DailyRewards::RewardsCount() const {
    const RewardsDatabase* database = rewardsDB.get();
    return database ? database->rewardsCount() : 0;
}

// Built at first use and then kept, so the claim and the three labels work on the same cached
// totals.
GameData& DailyRewards::Totals() {
    if (!_gameData) {
        _gameData.emplace(engine().store());
    }
    return *_gameData;
}

}  // namespace depot
