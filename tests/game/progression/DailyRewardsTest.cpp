// Daily rewards on the virtual device clock: when a reward waits, what a claim pays and stores,
// the walk through the list, and the readings of stored values that do not fit.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/DailyRewards.h"
#include "game/progression/RewardEntry.h"
#include "game/progression/RewardsDatabase.h"
#include "platform/scene/GameObject.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

constexpr long long kHour = 3600;
// 82,800 seconds, the wait between a claim and the next reward.
constexpr long long kDelay = 23 * kHour;
constexpr int kStartMoney = 150;  // the first-start grant
constexpr int kIntMax = std::numeric_limits<int>::max();

// The constructor wires the scene but runs no frame. Tests put their stored values in place first
// and then call Step, because the stored claim time, index and totals are read at start.
class DailyRewardsTest : public testing::SceneFixture {
  protected:
    // The list: 100 Coins, 7 Metals, 5 Gems.
    DailyRewardsTest() {
        wallet = &ObjectWith<GameManager>("Game Manager");
        GameObject& root = Object("Daily Rewards");
        rewards = &root.AddComponent<DailyRewards>();
        rewards->gameManager = wallet;
        rewards->metalsText = &ObjectWith<Text>("Metals", {}, &root);
        rewards->coinsText = &ObjectWith<Text>("Coins", {}, &root);
        rewards->gemsText = &ObjectWith<Text>("Gems", {}, &root);
        canvas = &Object("Panel");
        rewards->rewardsCanvas = canvas;
        rewards->openButton = &ObjectWith<Button>("Open");
        rewards->closeButton = &ObjectWith<Button>("Close", {}, canvas);
        rewards->rewardImage = &ObjectWith<Image>("Icon", {}, canvas);
        rewards->rewardAmountText = &ObjectWith<Text>("Amount", {}, canvas);
        claim = &ObjectWith<Button>("Claim", {}, canvas);
        rewards->claimButton = claim;
        badge = &Object("Badge");
        rewards->rewardsNotification = badge;
        rewards->noMoreRewardsPanel = &Object("No More", {}, canvas);
        rewards->iconMetalsSprite = "metal";
        rewards->iconCoinsSprite = "coin";
        rewards->iconGemsSprite = "gem";
        rewards->fxMetals = &ObjectWith<ParticleEffect>("Metals FX", {}, &root);
        rewards->fxCoins = &ObjectWith<ParticleEffect>("Coins FX", {}, &root);
        rewards->fxGems = &ObjectWith<ParticleEffect>("Gems FX", {}, &root);
        RewardsDatabase& list = ObjectWith<RewardsDatabase>("List", {}, &root);
        // Order matters: the tests refer to these entries by index, 0 for Coins, 1 for Metals and
        // 2 for Gems. Each kind has its own amount, so a mixed-up payment shows.
        const DailyReward entries[] = {
            {RewardType::Coins, 100}, {RewardType::Metals, 7}, {RewardType::Gems, 5}};
        for (const DailyReward& entry : entries) {
            RewardEntry& made = ObjectWith<RewardEntry>("Entry", {}, &list.gameObject());
            made.Type = entry.Type;
            made.Amount = entry.Amount;
            list.rewards.emplace_back(&made);
        }
        rewards->rewardsDB = &list;
    }

    LocalDateTime Now() { return engine().clock().Now(); }
    // Counts back from the start time, not from the current clock, so it is meant for use before
    // the clock moves. A negative value stores a time in the future.
    void StoreLastClaim(long long secondsBeforeNow) {
        store().SetString(keys::kRewardClaimDatetime,
                          StartTime().AddSeconds(-secondsBeforeNow).ToText());
    }
    // Moves the device clock on, then lets one readiness check run.
    void Later(long long seconds) {
        // The jump itself runs no frames, so a reward that has become due goes unnoticed until the
        // check that follows.
        engine().clock().Advance(static_cast<double>(seconds));
        // The extra 0.1 s makes sure that the periodic check falls inside the run. These seconds
        // pass on the device clock too, so tests near the limit need a margin.
        RunSeconds(rewards->checkForRewardDelay + 0.1);
    }
    // Needs both the internal flag and the visible badge. A false result therefore does not show
    // which of the two is down.
    bool Due() const { return rewards->isRewardReady && badge->activeSelf(); }
    void OpenAndClaim() {
        rewards->openButton->Click();
        claim->Click();
    }

    GameManager* wallet = nullptr;
    DailyRewards* rewards = nullptr;
    GameObject* canvas = nullptr;
    Button* claim = nullptr;
    GameObject* badge = nullptr;
};

// Without a stored claim, the first start counts as one, so a new player waits the full 23 hours
// instead of being paid at once.
TEST_F(DailyRewardsTest, aFirstStartStoresTheTimeAndNothingWaitsFor23Hours) {
    Step();
    EXPECT_EQ(store().GetString(keys::kRewardClaimDatetime, ""), StartTime().ToText());
    EXPECT_FALSE(Due());
    EXPECT_TRUE(rewards->noMoreRewardsPanel->activeSelf());
    EXPECT_FALSE(claim->interactable);
    // Ten seconds short leaves room for the time that the check itself takes.
    Later(kDelay - 10);
    EXPECT_FALSE(Due());
    Later(10);
    EXPECT_TRUE(Due());
}

TEST_F(DailyRewardsTest, aRewardWaitsFromExactly23HoursAfterTheLastClaim) {
    struct Case {
        long long ago;
        bool due;
    };
    // The limit is inclusive: 82,799 seconds is too early and 82,800 is enough.
    for (const Case c : {Case{kDelay - 1, false}, Case{kDelay, true}, Case{kDelay + 1, true},
                         Case{22 * kHour, false}}) {
        StoreLastClaim(c.ago);
        // Cleared so that a true left by the previous case cannot pass for this one's result.
        rewards->isRewardReady = false;
        rewards->Start();  // starts again as the scene would, reading the stored time
        EXPECT_EQ(Due(), c.due) << c.ago;
    }
}

TEST_F(DailyRewardsTest, aRewardBecomingDueWhileTheGameRunsShowsItsBadgeWithinACheck) {
    // Two seconds short of due at the start, so the 1.5 s run below ends before the limit and the
    // following check delay carries the clock past it.
    StoreLastClaim(kDelay - 2);
    Step();
    EXPECT_FALSE(Due());
    RunSeconds(1.5);
    EXPECT_FALSE(Due());
    RunSeconds(rewards->checkForRewardDelay);
    EXPECT_TRUE(Due());
    EXPECT_FALSE(rewards->noMoreRewardsPanel->activeSelf());
    EXPECT_TRUE(claim->interactable);
    // The panel already shows the waiting reward, entry 0 of the list, before the player opens it.
    EXPECT_EQ(rewards->rewardImage->picture, "coin");
    EXPECT_EQ(rewards->rewardAmountText->text, "+100");
}

// The list walked from its head: each claim adds to its kind's total and label, only Coins
// reach the wallet, and the last entry leads back to the first.
TEST_F(DailyRewardsTest, claimsWalkTheListAndOnlyCoinsReachTheWallet) {
    // Expected totals after each claim; indexAfter is the entry that the next claim will pay.
    struct Claim {
        int wallet, metals, coins, gems, indexAfter;
        ParticleEffect* fx;
    };
    StoreLastClaim(kDelay);
    Step();
    // The wallet starts at 150 and gains 100 from Coins, giving 250. Metals and Gems leave it
    // there, and the fourth claim, back at entry 0, brings it to 350 and the Coins total to 200.
    const Claim claims[] = {{kStartMoney + 100, 0, 100, 0, 1, rewards->fxCoins.get()},
                            {kStartMoney + 100, 7, 100, 0, 2, rewards->fxMetals.get()},
                            {kStartMoney + 100, 7, 100, 5, 0, rewards->fxGems.get()},
                            {kStartMoney + 200, 7, 200, 5, 1, rewards->fxCoins.get()}};
    int round = 0;
    for (const Claim& c : claims) {
        SCOPED_TRACE(round++);
        ASSERT_TRUE(Due());
        // Compared with the count before the claim because the Coins effect plays in two of the
        // rounds.
        const int played = c.fx->playCount();
        OpenAndClaim();
        EXPECT_FALSE(Due());
        EXPECT_FALSE(canvas->activeSelf());
        EXPECT_EQ(c.fx->playCount(), played + 1);
        EXPECT_EQ(wallet->currentMoney, c.wallet);
        EXPECT_EQ(store().GetInt(keys::kMetals, 0), c.metals);
        EXPECT_EQ(store().GetInt(keys::kCoins, 0), c.coins);
        EXPECT_EQ(store().GetInt(keys::kGems, 0), c.gems);
        EXPECT_EQ(rewards->metalsText->text, std::to_string(c.metals));
        EXPECT_EQ(rewards->coinsText->text, std::to_string(c.coins));
        EXPECT_EQ(rewards->gemsText->text, std::to_string(c.gems));
        EXPECT_EQ(store().GetInt(keys::kNextRewardIndex, -1), c.indexAfter);
        // The next wait runs from the moment of the claim, not from when the reward became due, so
        // claiming late shifts the schedule.
        EXPECT_EQ(store().GetString(keys::kRewardClaimDatetime, ""), Now().ToText());
        // Makes the next round's reward due; the round's first assertion depends on it.
        Later(kDelay);
    }
}

TEST_F(DailyRewardsTest, aClaimPaysOnceWhenPressedTwiceOrWhenNothingWaits) {
    Step();
    claim->interactable = true;  // even a control left in reach pays nothing before its time
    // Calling the handler directly bypasses the button, so it is the handler's own readiness check
    // that must refuse.
    rewards->OnClaimButtonClick();
    EXPECT_EQ(wallet->currentMoney, kStartMoney);
    // A refused claim leaves the store untouched and does not even write a zero.
    EXPECT_FALSE(store().HasKey(keys::kCoins));

    Later(kDelay);
    ASSERT_TRUE(Due());
    rewards->OnClaimButtonClick();
    rewards->OnClaimButtonClick();  // the same frame, or the callback heard twice
    // After three attempts the wallet has gained 100 once and the index has moved by one, so the
    // first claim must clear the ready state before another call arrives.
    claim->Click();
    EXPECT_EQ(wallet->currentMoney, kStartMoney + 100);
    EXPECT_EQ(store().GetInt(keys::kNextRewardIndex, -1), 1);
}

TEST_F(DailyRewardsTest, theTotalsReadTheirStoredValuesAndStopAtTheLargestInt) {
    store().SetInt(keys::kCoins, kIntMax - 10);
    store().SetInt(keys::kCurrentMoney, kIntMax - 20);
    // Marks a returning player, so the wallet starts from the stored money and not from the
    // first-start grant.
    store().SetString(keys::kUserStatus, keys::kOld);
    StoreLastClaim(kDelay);
    Step();
    EXPECT_EQ(rewards->coinsText->text, std::to_string(kIntMax - 10));
    OpenAndClaim();
    // Adding 100 to a total 10 below the limit would overflow a signed int, which is undefined
    // behaviour in C++, so the sum stops at the maximum. The wallet, 20 below, has the same rule.
    EXPECT_EQ(store().GetInt(keys::kCoins, 0), kIntMax);
    EXPECT_EQ(wallet->currentMoney, kIntMax);
}

TEST_F(DailyRewardsTest, aClockMovedBackWaits23HoursAfterTheStoredTime) {
    StoreLastClaim(-2 * kHour);  // two hours ahead of the device clock
    Step();
    Later(kDelay);
    // 23 hours after the start is just 21 hours after the stored time. The reward needs 25 hours
    // in all, which the next two-hour move supplies.
    EXPECT_FALSE(Due());
    Later(2 * kHour);
    EXPECT_TRUE(Due());
}

TEST_F(DailyRewardsTest, aClockMovedFarForwardGrantsOneRewardNotOnePerDay) {
    Step();
    // 100 days hold many 23-hour periods, but readiness is a yes or no, not a count. The claim
    // then stores the new time, so the rest of the gap is not paid out.
    Later(100 * 24 * kHour);
    ASSERT_TRUE(Due());
    OpenAndClaim();
    EXPECT_EQ(store().GetInt(keys::kNextRewardIndex, -1), 1);
    Later(kHour);
    EXPECT_FALSE(Due());
}

// Unreadable text is replaced by the current time, so the player waits a full 23 hours again and
// the next start finds a valid value.
TEST_F(DailyRewardsTest, anUnparsableStoredTimeCountsAsNow) {
    store().SetString(keys::kRewardClaimDatetime, "yesterday-ish");
    Step();
    EXPECT_FALSE(Due());
    EXPECT_EQ(store().GetString(keys::kRewardClaimDatetime, ""), StartTime().ToText());
    Later(kDelay);
    EXPECT_TRUE(Due());
}

TEST_F(DailyRewardsTest, aStoredIndexOutsideTheListWrapsIntoIt) {
    struct Case {
        int stored, read;
        const char* amount;
    };
    // The list has three entries, so 3 wraps to 0 and 7 to 1. For -1 the C++ remainder is still
    // -1, so a negative index needs a further correction to reach 2.
    for (const Case c : {Case{3, 0, "+100"}, Case{7, 1, "+7"}, Case{-1, 2, "+5"}}) {
        store().SetInt(keys::kNextRewardIndex, c.stored);
        StoreLastClaim(kDelay);
        rewards->isRewardReady = false;
        rewards->Start();
        EXPECT_EQ(rewards->nextRewardIndex, c.read) << c.stored;
        EXPECT_EQ(rewards->rewardAmountText->text, c.amount) << c.stored;
    }
}

TEST_F(DailyRewardsTest, anEmptyListNeverOffersAReward) {
    // Emptied before the first Step, so start-up must cope with a length of zero, where wrapping
    // the index would divide by zero.
    rewards->rewardsDB->rewards.clear();
    StoreLastClaim(kDelay);
    Step();
    EXPECT_FALSE(Due());
    // The full 23 hours have passed, yet a direct call must still pay nothing, because there is no
    // entry to read.
    rewards->OnClaimButtonClick();
    EXPECT_EQ(wallet->currentMoney, kStartMoney);
}

}  // namespace
}  // namespace depot
