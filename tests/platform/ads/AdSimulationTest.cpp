// Tests of the simulated ad services: loads after a delay with a fill rate, scripted outcomes,
// callbacks between frames, the timeline of a full-screen show with its pause, and settings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/SimulatedAdServices.h"

namespace depot {
namespace {

// Drives the simulated ads frame by frame and checks which events arrive, and in what order. A
// fixture sets short fixed delays and turns pauses and rewarded-ad events into words in one shared
// log, so most tests load an ad, show it, let time pass and compare the whole log. Time moves only
// when a test advances it, so the checks can be placed a frame or two either side of a deadline.
// Other tests look at the request record, the scripted and drawn load outcomes, the direct ads and
// the ad views.
constexpr double kFrame = 1.0 / 60.0;

class SimulatedAds : public ::testing::Test {
  protected:
    // These times fix every timeline below: a load takes 2 s, a completed show rewards at 10 s and
    // closes at 10 + 1 = 11 s, and an early close comes at 3 s. The pause hook writes to the same
    // log as the ad events, so their relative order can be checked.
    SimulatedAds() {
        AdSimulationPolicy policy;
        policy.loadDelaySeconds = 2.0;
        policy.videoSeconds = 10.0;
        policy.closeAfterRewardSeconds = 1.0;
        policy.earlyCloseSeconds = 3.0;
        ads.simulation().SetPolicy(policy);
        ads.SetPauseHook([this](bool paused) { log.push_back(paused ? "pause" : "resume"); });
        SimulatedFullScreenAds& rewarded = ads.simulatedMediation().rewarded();
        subscriptions.Add(rewarded.onAdLoaded.Subscribe(
            [this](const std::string& unit, const AdInfo&) { log.push_back("loaded " + unit); }));
        subscriptions.Add(rewarded.onAdLoadFailed.Subscribe(
            [this](const std::string& unit, const AdError& error) {
                log.push_back("failed " + unit + ": " + error.message);
            }));
        subscriptions.Add(rewarded.onAdReceivedReward.Subscribe(
            [this](const std::string&, const Reward&, const AdInfo&) { log.push_back("reward"); }));
        subscriptions.Add(rewarded.onAdHidden.Subscribe(
            [this](const std::string&, const AdInfo&) { log.push_back("hidden"); }));
        subscriptions.Add(rewarded.onAdDisplayFailed.Subscribe(
            [this](const std::string&, const AdError&, const AdInfo&) {
                log.push_back("display failed");
            }));
    }

    // Rounds up to whole frames: Run(0.1) makes 6 and Run(2.0) makes 120. The 1e-9 absorbs the
    // rounding error that builds up in t, which could otherwise add an extra frame at an exact
    // multiple.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            ads.Advance(kFrame);
        }
    }
    MediationFullScreenAds& rewarded() { return ads.mediation().rewarded(); }
    // Runs one frame past the 2 s delay, then clears the log so that a test sees only what
    // follows. The result of the load is cleared too, whether it filled or failed.
    void LoadAndWait() {
        rewarded().Load("rv");
        Run(2.0 + kFrame);
        log.clear();
    }

    SimulatedAdServices ads;
    // Declared after ads and so destroyed before it, while the events it subscribed to still
    // exist.
    SubscriptionSet subscriptions;
    std::vector<std::string> log;
};

TEST_F(SimulatedAds, theRecordKeepsTheLatestRequestsAndCountsThemAll) {
    AdSimulation& simulation = ads.simulation();
    const std::size_t extra = 10;
    const std::size_t total = AdSimulation::kKeptRequests + extra;
    for (std::size_t i = 0; i < total; ++i) {
        simulation.Record("direct", "load", std::to_string(i));
    }
    EXPECT_EQ(simulation.requests().size(), AdSimulation::kKeptRequests) << "the record is bounded";
    // With ids numbered from 0 and ten more than fit, 0 to 9 are dropped and "10" is the oldest
    // one kept.
    EXPECT_EQ(simulation.requests().front().adUnitId, std::to_string(extra));
    EXPECT_EQ(simulation.requestCount(), total);

    // The argument counts requests since the start, dropped ones included; it is not an index into
    // the kept ones. After total - 2 requests, just the last two are new.
    const std::vector<AdRequest> latest = simulation.RequestsAfter(total - 2);
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0].adUnitId, std::to_string(total - 2));
    EXPECT_EQ(latest[1].adUnitId, std::to_string(total - 1));
    EXPECT_TRUE(simulation.RequestsAfter(total).empty());
    EXPECT_EQ(simulation.RequestsAfter(0).size(), AdSimulation::kKeptRequests)
        << "what was dropped is gone; the rest is there";
}

TEST_F(SimulatedAds, loadFillsAfterTheConfiguredDelay) {
    rewarded().Load("rv");
    // This stops after 118 of the 120 frames of the delay; the three frames below lead to frame
    // 121, so the test allows a frame of rounding on either side.
    Run(2.0 - 2 * kFrame);
    EXPECT_TRUE(log.empty()) << "still loading just before the delay";
    EXPECT_FALSE(rewarded().IsReady("rv"));
    Run(3 * kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded rv"}));
    EXPECT_TRUE(rewarded().IsReady("rv"));
}

TEST_F(SimulatedAds, loadThatDoesNotFillCarriesTheErrorText) {
    ads.simulation().policy().fillRate = 0.0;
    ads.simulation().policy().noFillError = "nothing to show";
    // The failure of this first load is wiped with the log. The second load shows that a unit can
    // be asked for again after a no-fill.
    LoadAndWait();
    rewarded().Load("rv");
    Run(2.1);
    EXPECT_EQ(log, (std::vector<std::string>{"failed rv: nothing to show"}));
}

TEST_F(SimulatedAds, scriptedOutcomesComeFirstAndInOrder) {
    // The scripted delay of 0.5 s replaces the policy's 2 s, so 0.6 s is enough for each of the
    // two loads.
    ads.simulation().ScriptLoad("rv", LoadOutcome::Fail("first", 0.5));
    ads.simulation().ScriptLoad("rv", LoadOutcome::Fill(0.5));
    rewarded().Load("rv");
    Run(0.6);
    rewarded().Load("rv");
    Run(0.6);
    rewarded().Load("rv");  // ready already: ignored
    // Longer than the policy's delay, so a third load, if one had started, would have ended and
    // shown up in the log.
    Run(2.1);
    EXPECT_EQ(log, (std::vector<std::string>{"failed rv: first", "loaded rv"}));
}

TEST_F(SimulatedAds, fillRateDrawsRepeatWithTheSameSeed) {
    // Each call builds its own simulation, so the draws depend on the seed alone and not on what
    // the fixture has used. The result is one character per load, '1' for a fill.
    const auto draws = [](std::uint64_t seed) {
        AdSimulationPolicy policy;
        policy.seed = seed;
        policy.fillRate = 0.5;
        AdSimulation simulation(policy);
        std::string fills;
        for (int i = 0; i < 32; ++i) {
            fills += simulation.NextLoad("unit").fills ? '1' : '0';
        }
        return fills;
    };
    EXPECT_EQ(draws(7), draws(7));
    // Equal strings alone would also pass if each load gave the same answer; finding both
    // characters shows that the rate of 0.5 really draws.
    EXPECT_NE(draws(7).find('1'), std::string::npos);
    EXPECT_NE(draws(7).find('0'), std::string::npos);
}

TEST_F(SimulatedAds, callbacksQueuedWhileDeliveringWaitForTheNextGap) {
    AdSimulation& simulation = ads.simulation();
    std::vector<int> order;
    simulation.Post(0.0, [&] {
        order.push_back(1);
        // Due at once, yet queued during delivery, so it must wait for the next Advance. Without
        // that rule a callback that posts itself again with no delay could keep one frame from
        // ending.
        simulation.Post(0.0, [&] { order.push_back(3); });
    });
    simulation.Post(0.0, [&] { order.push_back(2); });
    EXPECT_TRUE(order.empty()) << "nothing is delivered inside the frame that queued it";
    simulation.Advance(kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    simulation.Advance(kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(SimulatedAds, completeVideoPausesRewardsDuringTheVideoAndResumesBeforeHidden) {
    LoadAndWait();
    rewarded().Show("rv");
    // Checked before any frame has run: Show uses the ad up and puts it on screen at once.
    EXPECT_FALSE(rewarded().IsReady("rv"));
    ASSERT_NE(ads.simulation().onScreen(), nullptr);
    EXPECT_EQ(ads.simulation().onScreen()->description, "rewarded video");
    ads.Advance(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"pause"}));
    // With the frame above this is just past 10 s, after the reward and before the close at 11 s;
    // the next run crosses the close.
    Run(10.0);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "reward"})) << "reward while on screen";
    EXPECT_NE(ads.simulation().onScreen(), nullptr);
    Run(1.0 + kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "reward", "resume", "hidden"}));
    EXPECT_EQ(ads.simulation().onScreen(), nullptr);
}

TEST_F(SimulatedAds, earlyCloseGivesNoReward) {
    LoadAndWait();
    ads.simulation().ScriptShow("rv", ShowOutcome::closeEarly);
    rewarded().Show("rv");
    // The early close at 3 s falls well before the reward at 10 s, and the app still resumes
    // before the ad reports itself hidden.
    Run(3.0 + kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "hidden"}));
}

TEST_F(SimulatedAds, playerClosingTheOverlayEndsTheAdWithoutReward) {
    LoadAndWait();
    rewarded().Show("rv");
    Run(4.0);
    ads.simulation().CloseEarly();
    // Runs far past 10 s and 11 s, where the reward and the normal close were due, to show that
    // closing at 4 s cancelled both and that hidden is reported once.
    Run(20.0);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "hidden"}));
}

TEST_F(SimulatedAds, displayFailureNeverPausesTheApp) {
    LoadAndWait();
    ads.simulation().ScriptShow("rv", ShowOutcome::failToDisplay);
    rewarded().Show("rv");
    Run(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"display failed"}));
    EXPECT_FALSE(rewarded().IsReady("rv")) << "a failed show uses the ad up";
}

TEST_F(SimulatedAds, secondShowWhileAnAdIsOnScreenFailsToDisplay) {
    ads.simulation().ScriptLoad("other", LoadOutcome::Fill());
    // Started first, so the wait for "rv" covers this load as well and the second show is not
    // refused merely for lack of an ad.
    rewarded().Load("other");
    LoadAndWait();
    rewarded().Show("rv");
    rewarded().Show("other");
    Run(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "display failed"}));
}

TEST_F(SimulatedAds, directAdShowsOnceAndDropsEventsOnceDestroyed) {
    std::shared_ptr<DirectRewardedAd> ad;
    ads.directNetwork().LoadRewarded(
        "direct", DirectAdRequest{},
        [&](std::shared_ptr<DirectRewardedAd> loaded, std::optional<AdError>) { ad = loaded; });
    Run(2.0 + kFrame);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    int closed = 0;
    int rewards = 0;
    // Set before Show so that the close cannot be missed. The run below lasts past the 11 s of a
    // completed show, and the counters would reveal a reward or close delivered twice.
    ad->onAdFullScreenContentClosed = [&] { ++closed; };
    ad->Show([&](const Reward&) { ++rewards; });
    EXPECT_FALSE(ad->CanShowAd());
    Run(11.0 + kFrame);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);

    std::shared_ptr<DirectInterstitialAd> second;
    ads.directNetwork().LoadInterstitial("direct-i", DirectAdRequest{},
                                         [&](std::shared_ptr<DirectInterstitialAd> loaded,
                                             std::optional<AdError>) { second = loaded; });
    Run(2.0 + kFrame);
    ASSERT_NE(second, nullptr);
    second->onAdFullScreenContentClosed = [&] { ++closed; };
    second->Show();
    // Destroyed after Show, with its close still to come. The handler shares the counter with the
    // first ad, so a late event would raise it to 2.
    second->Destroy();
    Run(10.0);
    EXPECT_EQ(closed, 1) << "a destroyed ad reports nothing";
}

TEST_F(SimulatedAds, adViewIsOnScreenOnlyOnceLoadedAndAskedFor) {
    SimulatedAdViews& banners = ads.simulatedMediation().banners();
    banners.Create("banner", AdViewPosition::bottomCenter);
    // Asked for before the load has ended: the wish is remembered, and the view appears by itself
    // once filled, with no second Show.
    banners.Show("banner");
    EXPECT_FALSE(banners.IsOnScreen("banner"));
    Run(2.0 + kFrame);
    EXPECT_TRUE(banners.IsOnScreen("banner"));
    banners.Hide("banner");
    EXPECT_FALSE(banners.IsOnScreen("banner"));
}

TEST_F(SimulatedAds, adViewThatFailedToLoadIsTriedAgainWithABackOff) {
    // Loads take 2 s; the retries wait 2, 4, 8, 16, 32, 64, 64 s after each failure.
    for (SimulatedAdViews* views :
         {&ads.simulatedMediation().banners(), &ads.simulatedMediation().mrecs()}) {
        // Seven failures use up the script, so the eighth load follows the policy and fills. Each
        // kind of view needs its own seven, because the first pass leaves none.
        for (int i = 0; i < 7; ++i) {
            ads.simulation().ScriptLoad("view", LoadOutcome::Fail("no fill"));
        }
        views->Create("view", AdViewPosition::bottomCenter);
        views->Show("view");
        // Taken after Create, so the first load is not counted as a reload.
        const std::size_t before = ads.simulation().requests().size();
        // Seven loads of 2 s and waits of 190 s make 204 s, less one frame. Reloads start at about
        // 4, 10, 20, 38, 72 and 138 s; the seventh, due at 204 s, is just left out.
        Run(2.0 + 2.0 + 2.0 + 4.0 + 2.0 + 8.0 + 2.0 + 16.0 + 2.0 + 32.0 + 2.0 + 64.0 + 2.0 + 64.0 -
            kFrame);
        std::vector<double> reloads;
        for (std::size_t i = before; i < ads.simulation().requests().size(); ++i) {
            reloads.push_back(ads.simulation().requests()[i].time);
        }
        ASSERT_EQ(reloads.size(), 6u);
        EXPECT_NEAR(reloads[1] - reloads[0], 2.0 + 4.0, 2 * kFrame);
        EXPECT_NEAR(reloads[5] - reloads[4], 2.0 + 64.0, 2 * kFrame);
        EXPECT_FALSE(views->IsOnScreen("view"));
        Run(2.0 + 2 * kFrame);  // the seventh reload fills
        EXPECT_TRUE(views->IsOnScreen("view")) << "a no-fill does not remove it for good";
    }
}

TEST(ShowOutcomeText, readsTheCommandLineWords) {
    EXPECT_EQ(ParseShowOutcome("complete"), ShowOutcome::complete);
    EXPECT_EQ(ParseShowOutcome("close"), ShowOutcome::closeEarly);
    EXPECT_EQ(ParseShowOutcome("fail"), ShowOutcome::failToDisplay);
    // The words are matched with their case, and a word that does not match gives no value instead
    // of a default outcome.
    EXPECT_EQ(ParseShowOutcome("Complete"), std::nullopt);
}

}  // namespace
}  // namespace depot
