// The ads manager's pacing: the fuel gauge and its refill, the double-experience timer, the
// interstitial sources in order, app-open ads on resume.
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "game/core/SaveKeys.h"
#include "platform/scene/GameObject.h"

namespace depot::testing {
namespace {

class AdsPacing : public AdsFixture {};

// --- Fuel gauge and double experience --------------------------------------------------------

TEST_F(AdsPacing, fuelGaugeBringsThePopupAfterFiftySevenSecondsAndStops) {
    // The test sets the gauge running by hand. The bar shows 1 - elapsed / 60, so it still holds
    // about a twentieth when the popup comes at 57 s.
    Manager().active = true;
    RunSeconds(56.9);
    EXPECT_FALSE(popup_->activeSelf());
    EXPECT_NEAR(progressBar_->fillAmount, 1.0f - 56.9f / 60.0f, 1e-3f);
    // Brings the total to 57.05 s, just over the limit that 56.9 s had not reached.
    RunSeconds(0.15);
    EXPECT_TRUE(popup_->activeSelf());
    EXPECT_FALSE(Manager().active);
    const float stoppedAt = Manager().elapsed;
    RunSeconds(10.0);
    EXPECT_EQ(Manager().elapsed, stoppedAt) << "the gauge stays still until a refill";
}

TEST_F(AdsPacing, rewardedGrantPushesTheGaugeBackToFortySeconds) {
    Manager().active = true;
    RunSeconds(50.0);
    // The grant moves the elapsed time from 50 back to 40, which leaves 17 s until the popup. The
    // two runs below end at 56.9 and 57.05, on either side of the limit.
    Manager().ResetAdTimer();
    EXPECT_FLOAT_EQ(Manager().elapsed, 40.0f);
    RunSeconds(16.9);
    EXPECT_FALSE(popup_->activeSelf());
    RunSeconds(0.15);
    EXPECT_TRUE(popup_->activeSelf());
    // By now the gauge has stopped past 57 s. The grant still sets its time to 40 but leaves it
    // inactive, since restarting it is the refill's work.
    Manager().ResetAdTimer();
    EXPECT_FLOAT_EQ(Manager().elapsed, 40.0f);
    EXPECT_FALSE(Manager().active) << "a grant does not restart a stopped gauge";
}

TEST_F(AdsPacing, grantBelowFortySecondsLeavesTheGauge) {
    Manager().active = true;
    RunSeconds(30.0);
    // Elapsed time is only ever lowered to 40 by a grant. Setting it to 40 regardless would cost a
    // player at 30 s ten seconds of fuel.
    const float drained = Manager().elapsed;
    Manager().ResetAdTimer();
    EXPECT_EQ(Manager().elapsed, drained);
}

TEST_F(AdsPacing, refillWithoutAnAlternateInterstitialStillRestartsTheGauge) {
    Manager();
    Step();  // the mediation SDK is not initialised yet: nothing is ready
    popup_->SetActive(true);
    // Puts the gauge where it stands when the popup appears, so the reset to zero below is a
    // visible change.
    Manager().elapsed = 57.0f;
    Manager().RefillFuel();
    EXPECT_TRUE(RequestTimes("mediation.interstitial", "show").empty());
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 0);
    EXPECT_EQ(Manager().elapsed, 0.0f);
    EXPECT_FALSE(popup_->activeSelf());
    EXPECT_TRUE(Manager().active);
    // One frame is enough to tell a gauge that drains again from one that is merely marked active.
    Step();
    EXPECT_GT(Manager().elapsed, 0.0f);
}

TEST_F(AdsPacing, theShowCountReachesTheSaveFileAtOnce) {
    // The process id keeps test processes running side by side out of each other's folder, and the
    // removal below clears whatever an earlier run with the same id left there.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("ads-count-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The file store replaces the fixture's store before the manager is made, so the manager works
    // on the file from its first read.
    store() = Store::OpenFile(folder);
    Manager();
    // The mediation SDK needs 0.5 s to initialise and 1 s to load, so the alternate interstitial
    // is ready after about 1.5 s.
    RunSeconds(2.0);
    Manager().ShowInterstitialAdAlt();
    // Before the frame's own write-back: the count was flushed the moment it changed.
    EXPECT_EQ(Store::OpenFile(folder).GetInt(keys::kAdsShownCount, 0), 1);
    std::filesystem::remove_all(folder);
}

TEST_F(AdsPacing, refillShowsTheAlternateInterstitial) {
    Manager();
    RunSeconds(2.0);
    popup_->SetActive(true);
    Manager().RefillFuel();
    EXPECT_EQ(RequestTimes("mediation.interstitial", "show", kInterAlt).size(), 1u);
    EXPECT_TRUE(Manager().isShowingAds);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 1);
    EXPECT_EQ(store().GetInt(keys::kAdsShownCount, 0), 1);
    // Stops one frame short of the ad's end, to look at the state while the ad still covers the
    // game.
    RunSeconds(simulation().policy().interstitialSeconds - kFrame);
    ASSERT_TRUE(simulation().onScreen());
    EXPECT_TRUE(engine().paused());
    EXPECT_EQ(Manager().elapsed, 0.0f) << "the gauge waits while the ad is on screen";
    EXPECT_EQ(EventCount(eventsB(), "ShowInterstitialAdWithoutDirectNet"), 0)
        << "nothing is reported while the ad is still on screen";
    // The first frame ends the ad and the remaining half second drains the gauge, hence the
    // expected 0.5 within two frames.
    RunSeconds(kFrame + 0.5);
    EXPECT_FALSE(simulation().onScreen());
    EXPECT_NEAR(Manager().elapsed, 0.5f, 2 * kFrame) << "and drains again after it";
    // The report is sent only once the ad has closed, and then takes its usual one to two seconds
    // to arrive.
    RunSeconds(2.1);
    EXPECT_EQ(EventCount(eventsB(), "ShowInterstitialAdWithoutDirectNet"), 1);
    EXPECT_TRUE(Manager().active);
}

TEST_F(AdsPacing, doubleExperienceCountsDownSixtySecondsThenStops) {
    Manager();
    Step();
    Manager().ResetDoubleExpCountDown();
    // The extra frame carries the countdown over zero despite rounding in the summed frame times.
    // It may therefore end slightly below zero, and the check below allows less than two frames of
    // that.
    RunSeconds(60.0 + kFrame);
    EXPECT_LE(Manager().doubleExpCountDown, 0.0f);
    EXPECT_GT(Manager().doubleExpCountDown, -2.0f * static_cast<float>(kFrame));
    const float ended = Manager().doubleExpCountDown;
    RunSeconds(1.0);
    // Compared exactly, because a countdown that has ended must not be touched again.
    EXPECT_EQ(Manager().doubleExpCountDown, ended);
}

// --- Interstitial sources and load back-off --------------------------------------------------

struct SourceCase {
    const char* name;
    // Applied as the consent answer, so false keeps the whole direct network from starting instead
    // of failing a single load.
    bool directLoaded;
    bool mainFills;
    bool altFills;
    std::string shownService;  // empty: nothing shown
    std::string shownUnit;
    std::string event;  // empty: no attribution event
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

class InterstitialSources : public AdsFixture, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(InterstitialSources, firstReadySourceWins) {
    const SourceCase& c = GetParam();
    simulation().policy().canRequestAds = c.directLoaded;
    constexpr double kNever = 1e6;
    // Failures are scripted by unit id before the manager is made, so the first load of that unit
    // already meets them.
    if (!c.mainFills) {
        simulation().ScriptLoad(kInter, LoadOutcome::Fail("no fill", kNever));
    }
    if (!c.altFills) {
        simulation().ScriptLoad(kInterAlt, LoadOutcome::Fail("no fill", kNever));
    }
    Manager();
    // Two initialisations of 0.5 s, the 6 s wait and a 1 s load make 8 s before the consent delays
    // are added, so an earlier call would find no direct ad even in the row that expects one.
    RunSeconds(9.5);  // the direct interstitial loads 6 s after the network is up
    Manager().ShowInterstitialAds();
    // Shows of both services go into one list, so a second source shown on top of the right one
    // fails the size check.
    std::vector<std::pair<std::string, std::string>> shows;
    for (const AdRequest& request : simulation().requests()) {
        const bool fullScreen =
            request.service == "direct" || request.service == "mediation.interstitial";
        if (fullScreen && request.action == "show") {
            shows.emplace_back(request.service, request.adUnitId);
        }
    }
    const bool shown = !c.shownService.empty();
    if (shown) {
        ASSERT_EQ(shows.size(), 1u);
        EXPECT_EQ(shows[0], std::make_pair(c.shownService, c.shownUnit));
    } else {
        EXPECT_TRUE(shows.empty());
    }
    EXPECT_EQ(Manager().isShowingAds, shown);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, shown ? 1 : 0);
    RunSeconds(simulation().policy().interstitialSeconds + 2.1);  // game time waits under the ad
    if (c.event.empty()) {
        EXPECT_TRUE(eventsB().empty());
    } else {
        ASSERT_EQ(eventsB().size(), 1u);
        EXPECT_EQ(eventsB()[0].name, c.event);
    }
}

// Each row takes away the source that won in the row before, with the later ones still ready. This
// pins the order direct, main, alternate, and the last row has nothing left to show. A direct show
// sends no attribution event.
INSTANTIATE_TEST_SUITE_P(
    Order, InterstitialSources,
    ::testing::Values(SourceCase{"directFirst", true, true, true, "direct",
                                 AdsFixture::kDirectInter, ""},
                      SourceCase{"mainNext", false, true, true, "mediation.interstitial",
                                 AdsFixture::kInter, "ShowInterstitialAds"},
                      SourceCase{"alternateLast", false, false, true, "mediation.interstitial",
                                 AdsFixture::kInterAlt, "ShowInterstitialAdWithoutDirectNet"},
                      SourceCase{"nothingReady", false, false, false, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- App-open ads on resume ------------------------------------------------------------------

TEST_F(AdsPacing, resumeShowsAReadyAppOpenAdWhichPausesTheAppUntilItCloses) {
    Manager();
    RunSeconds(2.0);
    ASSERT_TRUE(mediation().appOpen().IsReady(kAppOpen));
    // Pausing and resuming by hand stands for a trip to the background; the resume is what
    // triggers the ad.
    engine().SetPaused(true);
    engine().SetPaused(false);
    EXPECT_TRUE(Manager().isShowingAds);
    EXPECT_EQ(RequestTimes("mediation.appOpen", "show").size(), 1u);
    // The showing flag is set within the resume call itself, while the engine's pause is checked
    // after one more frame.
    Step();
    EXPECT_TRUE(engine().paused()) << "a full-screen ad sends the app to the background";
    RunSeconds(simulation().policy().interstitialSeconds);
    EXPECT_FALSE(engine().paused());
    EXPECT_FALSE(Manager().isShowingAds);
    EXPECT_EQ(EventCount(eventsB(), "ShowAppOpenAd"), 0) << "not while the ad was on screen";
    RunSeconds(2.1);
    EXPECT_EQ(EventCount(eventsB(), "ShowAppOpenAd"), 1);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 0) << "app-open shows are not counted";
    EXPECT_EQ(RequestTimes("mediation.appOpen", "show").size(), 1u)
        << "the resume at the ad's own end does not chain another";
}

TEST_F(AdsPacing, resumeWhileAnInterstitialIsClosingOnlyLoadsTheAppOpenAd) {
    Manager();
    RunSeconds(2.0);
    // Start-up has already loaded an app-open ad, so the test counts from here and expects exactly
    // one more load from the resume.
    const std::size_t loadsBefore = RequestTimes("mediation.appOpen", "load").size();
    Manager().ShowInterstitialAdAlt();  // its end resumes the app before its hidden event
    // Outlasts the 5 s interstitial by a second, so both the resume and the hidden event fall
    // within it.
    RunSeconds(6.0);
    EXPECT_TRUE(RequestTimes("mediation.appOpen", "show").empty());
    EXPECT_EQ(RequestTimes("mediation.appOpen", "load").size(), loadsBefore + 1);
    EXPECT_FALSE(Manager().isShowingAds);
}

}  // namespace
}  // namespace depot::testing
