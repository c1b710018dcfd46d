// Earnings while away: the offer a level makes when it opens after a break (its minimum, its
// cap, no workers, a clock moved back), the rate a session stores when the app leaves, the two
// claims, and an offer that a crash left unclaimed.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/MyAdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/QuickAds.h"
#include "game/workers/TargetSetter.h"
#include "game/workers/WelcomeBack.h"
#include "game/workers/WorkersManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

constexpr int kWallet = 100;
constexpr int kPerHour = 3600;  // one coin a second

class WelcomeBackTest : public testing::SceneFixture {
  protected:
    WelcomeBackTest() {
        MyAdsManager::ResetClassState();
        testing::ConfigureQuickAds(engine());
        store().SetString(keys::kUserStatus, keys::kOld);
        store().SetInt(keys::kCurrentMoney, kWallet);
        wallet_ = &ObjectWith<GameManager>("Game Manager");
        workers_ = &ObjectWith<WorkersManager>("Workers Manager");
        ads_ = &ObjectWith<MyAdsManager>("Ads Manager");
        GameObject& root = Object("Welcome Back");
        away_ = &root.AddComponent<WelcomeBack>();
        popup_ = &Object("Popup", {}, &root);
        away_->welcomeBackUI = popup_;
        away_->label_amount = &ObjectWith<Text>("Amount", {}, popup_);
        popup_->SetActive(false);
        GameObject& worker = Object("Worker");
        worker_ = &worker.AddComponent<TargetSetter>();
        worker.SetActive(false);
    }
    ~WelcomeBackTest() override { MyAdsManager::ResetClassState(); }

    // The store as the last session left it: `workers` hired, the rate, and the app gone
    // `awaySeconds` before the clock's start.
    void LeftBefore(long long awaySeconds, int perHour = kPerHour, int workers = 2) {
        store().SetInt(keys::kHireWorkerIndex, workers);
        store().SetInt(keys::kAwayIncomePerHour, perHour);
        store().SetString(keys::kAwaySince, StartTime().AddSeconds(-awaySeconds).ToText());
    }
    void HireWorker() { workers_->workersSetters.emplace_back(worker_); }
    bool popupOpen() const { return popup_->activeSelf(); }
    int wallet() const { return wallet_->currentMoney; }

    GameManager* wallet_ = nullptr;
    MyAdsManager* ads_ = nullptr;
    WorkersManager* workers_ = nullptr;
    WelcomeBack* away_ = nullptr;
    GameObject* popup_ = nullptr;
    TargetSetter* worker_ = nullptr;
};

struct BreakCase {
    const char* what;
    long long awaySeconds;
    int perHour;
    int workers;
    int offered;
};

class WelcomeBackBreakTest : public WelcomeBackTest,
                             public ::testing::WithParamInterface<BreakCase> {};

// Whatever it offers, the break is spent: the next open counts only the next one.
TEST_P(WelcomeBackBreakTest, aLevelOpeningAfterABreakOffersTheWorkersRateTimesTheTimeAway) {
    const BreakCase& c = GetParam();
    LeftBefore(c.awaySeconds, c.perHour, c.workers);
    Step();
    EXPECT_EQ(popupOpen(), c.offered > 0);
    EXPECT_EQ(store().GetInt(keys::kWelcomeBackMoney, -1), c.offered);
    EXPECT_EQ(store().GetString(keys::kAwaySince, "?"), "");
    if (c.offered > 0) {
        EXPECT_EQ(away_->label_amount->text, std::to_string(c.offered));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, WelcomeBackBreakTest,
    ::testing::Values(BreakCase{"underAMinute", 59, kPerHour, 2, 0},
                      BreakCase{"aMinute", 60, kPerHour, 2, 60},
                      BreakCase{"anHour", 3600, kPerHour, 2, 3600},
                      BreakCase{"twoHours", 7200, kPerHour, 2, 7200},
                      BreakCase{"aNightCappedAtTwoHours", 8 * 3600, kPerHour, 2, 7200},
                      BreakCase{"aClockMovedBack", -3600, kPerHour, 2, 0},
                      BreakCase{"noWorkers", 3600, kPerHour, 0, 0},
                      BreakCase{"noIncomeMeasured", 3600, 0, 2, 0}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.what; });

TEST_F(WelcomeBackTest, theOfferIsTheScenesShareOfTheRate) {
    away_->awayIncomeShare = 0.25f;
    LeftBefore(3600);
    Step();
    EXPECT_EQ(store().GetInt(keys::kWelcomeBackMoney, -1), 900);
}

TEST_F(WelcomeBackTest, collectPaysTheOfferOnceAndClearsIt) {
    LeftBefore(600);
    Step();
    ASSERT_TRUE(popupOpen());
    away_->OnTapCollect();
    EXPECT_EQ(wallet(), kWallet + 600);
    EXPECT_EQ(store().GetInt(keys::kCurrentMoney, 0), kWallet + 600);
    EXPECT_EQ(store().GetInt(keys::kWelcomeBackMoney, -1), 0);
    EXPECT_FALSE(popupOpen());
    away_->OnTapCollect();
    EXPECT_EQ(wallet(), kWallet + 600);
    const GameEvent& claim = engine().events().events().back();
    EXPECT_EQ(claim.kind, GameEventKind::welcomeBack);
    EXPECT_EQ(claim.price, 600);
    EXPECT_EQ(claim.count, 1);
}

TEST_F(WelcomeBackTest, aRewardedVideoPaysTheOfferTwiceOverAndHoldsTheFuelGaugeBack) {
    LeftBefore(600);
    RunSeconds(testing::kAdsReadySeconds);
    ASSERT_TRUE(popupOpen());
    ads_->elapsed = MyAdsManager::kAdTimerCeiling + 10.0f;
    away_->OnTapCollectWithVideo();
    EXPECT_EQ(wallet(), kWallet);  // nothing before the video grants it
    RunSeconds(testing::kWholeVideoSeconds + 0.1);
    EXPECT_EQ(wallet(), kWallet + 2 * 600);
    EXPECT_LE(ads_->elapsed, MyAdsManager::kAdTimerCeiling);
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(store().GetInt(keys::kWelcomeBackMoney, -1), 0);
    const auto& events = engine().events().events();
    const auto claim = std::find_if(events.rbegin(), events.rend(), [](const GameEvent& event) {
        return event.kind == GameEventKind::welcomeBack;
    });
    ASSERT_NE(claim, events.rend());
    EXPECT_EQ(claim->count, 2);
}

// The offer and the spent break are stored in one frame, so after a crash the store holds the
// offer alone; were the break still there it would not add to it.
TEST_F(WelcomeBackTest, anOfferACrashLeftUnclaimedComesBackUnchangedAndIsNotAddedToANewBreak) {
    LeftBefore(3600);
    store().SetInt(keys::kWelcomeBackMoney, 250);
    Step();
    ASSERT_TRUE(popupOpen());
    EXPECT_EQ(away_->label_amount->text, "250");
    EXPECT_EQ(store().GetString(keys::kAwaySince, "?"), "");
    away_->OnTapCollect();
    EXPECT_EQ(wallet(), kWallet + 250);
}

TEST_F(WelcomeBackTest, leavingStoresTheRateOfTheSessionsTimeWithWorkersAndTheTimeItLeft) {
    Step();
    RunSeconds(30.0);  // no worker yet: this time does not count
    HireWorker();
    RunSeconds(60.0);
    for (int i = 0; i < 50; ++i) {
        away_->CountWorkerIncome(2);
    }
    engine().SetPaused(true);
    EXPECT_NEAR(store().GetInt(keys::kAwayIncomePerHour, 0), 100 * 60, 60);
    EXPECT_EQ(store().GetString(keys::kAwaySince, ""), engine().clock().Now().ToText());
    // Coming back to the running app ends the break without an offer.
    engine().SetPaused(false);
    EXPECT_EQ(store().GetString(keys::kAwaySince, "?"), "");
    EXPECT_FALSE(popupOpen());
}

TEST_F(WelcomeBackTest, aSessionWithoutWorkersStoresNoRate) {
    store().SetInt(keys::kAwayIncomePerHour, 5000);  // from a session before a level change
    Step();
    RunSeconds(30.0);
    engine().SetPaused(true);
    EXPECT_EQ(store().GetInt(keys::kAwayIncomePerHour, -1), 0);
}

}  // namespace
}  // namespace depot
