// The ads manager's rewarded videos: PlayRV's contract on both networks.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "game/core/SaveKeys.h"

namespace depot::testing {
namespace {

// The delegate holds a reference to the counter, so the counter must live as long as the manager
// may still call it. The tests declare it before PlayRV and run the clock within the same scope.
FiringDelegate Counting(int& count) {
    return [&count] { ++count; };
}

class RewardedVideo : public AdsFixture {};

// --- Rewarded videos -------------------------------------------------------------------------

TEST_F(RewardedVideo, playRvWithNoVideoReadyDoesNothingAtAll) {
    simulation().policy().canRequestAds = false;
    // The answer is put off by 1e6 s, so the unit is still loading when PlayRV is called.
    simulation().ScriptLoad(kRv, LoadOutcome::Fail("no fill", 1e6));
    Manager();
    RunSeconds(3.0);
    // Taken just before PlayRV, so a show or a load that the call sends would make the log longer.
    const std::size_t requestsBefore = simulation().requests().size();
    int grants = 0;
    Manager().PlayRV(Counting(grants));
    EXPECT_EQ(simulation().requests().size(), requestsBefore) << "no show, no load";
    RunSeconds(20.0);
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 0);
    EXPECT_FALSE(Manager().isShowingAds);
    EXPECT_TRUE(eventsB().empty());
}

TEST_F(RewardedVideo, mediationVideoWatchedToTheEndGrantsOnceAndCountsTwice) {
    simulation().policy().canRequestAds = false;
    Manager();
    RunSeconds(2.0);
    int grants = 0;
    Manager().PlayRV(Counting(grants));
    EXPECT_TRUE(Manager().isShowingAds);
    // The first count comes with the start of the show and the second by the time the reward is
    // in; the saved value must follow the static one.
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 1);
    RunSeconds(11.1);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 2);
    EXPECT_EQ(store().GetInt(keys::kAdsShownCount, 0), 2);
    EXPECT_FALSE(Manager().isShowingAds);
    EXPECT_TRUE(static_cast<bool>(Manager().firingMethod)) << "stays set after it has run";
    RunSeconds(2.1);
    // The reward event is looked for after a further 2.1 s, once the video has gone.
    EXPECT_EQ(EventCount(eventsB(), "OnRewardedAdReceivedRewardEvent"), 1);
    EXPECT_TRUE(eventsA().empty());
}

TEST_F(RewardedVideo, directVideoComesFirstGrantsOnceAndCountsOnce) {
    Manager();
    RunSeconds(9.5);
    // The mediation video must be ready too. Otherwise the direct one would win for want of a
    // rival and the order would not be tested.
    ASSERT_TRUE(mediation().rewarded().IsReady(kRv));
    int grants = 0;
    Manager().PlayRV(Counting(grants));
    EXPECT_EQ(RequestTimes("direct", "show", kDirectRv).size(), 1u);
    EXPECT_TRUE(RequestTimes("mediation.rewarded", "show").empty());
    RunSeconds(12.0);
    EXPECT_EQ(grants, 1);
    // One count for a direct video, against two for a mediation video.
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 1);
    EXPECT_FALSE(Manager().isShowingAds);
    EXPECT_TRUE(eventsB().empty());
}

TEST_F(RewardedVideo, videoClosedEarlyOrFailingToShowGrantsNothing) {
    simulation().policy().canRequestAds = false;
    // Outcomes are used up in the order they are scripted: the first show closes early, the second
    // fails to display.
    simulation().ScriptShow(kRv, ShowOutcome::closeEarly);
    simulation().ScriptShow(kRv, ShowOutcome::failToDisplay);
    Manager();
    RunSeconds(2.0);
    int grants = 0;
    Manager().PlayRV(Counting(grants));
    RunSeconds(3.1);
    EXPECT_FALSE(Manager().isShowingAds);
    RunSeconds(1.1);  // reloaded at once after the hide
    Manager().PlayRV(Counting(grants));
    RunSeconds(0.1);
    EXPECT_FALSE(Manager().isShowingAds);
    // Leaves time for a late reward from either show before the counter is read.
    RunSeconds(15.0);
    EXPECT_EQ(grants, 0);
}

TEST_F(RewardedVideo, secondPlayRvBeforeTheRewardReplacesTheCallback) {
    simulation().policy().canRequestAds = false;
    Manager();
    RunSeconds(2.0);
    // Two counters tell which callback ran. The total of 2 is what a single mediation video gives,
    // so the second call started no show of its own.
    int first = 0;
    int second = 0;
    Manager().PlayRV(Counting(first));
    Manager().PlayRV(Counting(second));  // nothing else ready: only the callback changes
    RunSeconds(11.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 2);
}

TEST_F(RewardedVideo, grantThatStartsAnotherVideoIsSafe) {
    simulation().policy().canRequestAds = false;
    Manager();
    RunSeconds(2.0);
    int grants = 0;
    // The inner call can replace the stored callback while the outer one is still running. The
    // replacement counts nothing, so grants stays at 1 unless the outer callback runs twice.
    Manager().PlayRV([this, &grants] {
        ++grants;
        Manager().PlayRV([] {});
    });
    RunSeconds(11.1);
    EXPECT_EQ(grants, 1);
}

}  // namespace
}  // namespace depot::testing
