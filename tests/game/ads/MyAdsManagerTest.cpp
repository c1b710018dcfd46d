// Tests of the ads manager on the simulated services with scripted outcomes: start-up and
// consent, level milestones and attribution sends, the fuel gauge, interstitial sources and
// back-off, app-open on resume, PlayRV's contract, banner and MREC.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "game/ads/EnableMediationMRec.h"
#include "game/core/SaveKeys.h"
#include "platform/scene/GameObject.h"

namespace depot::testing {
namespace {

const std::vector<std::string> kDeviceParameters = {
    "ip_address", "advertising_id", "developer_device_id", "limit_ad_tracking", "referrer"};

FiringDelegate Counting(int& count) {
    return [&count] { ++count; };
}

class AdsManager : public AdsFixture {};

// --- Start-up ------------------------------------------------------------------------------

TEST_F(AdsManager, firstLaunchStoresTheInstallTimeAndConnectsServiceAAtOnce) {
    Manager();
    Load();
    EXPECT_EQ(MyAdsManager::instance.get(), &Manager());
    EXPECT_EQ(store().GetString(keys::kInstallTime, ""), StartTime().ToText());
    EXPECT_EQ(ads().simulatedAttributionA().connectCount(), 1);
    EXPECT_EQ(ads().simulatedAttributionA().lastOptIn(), kDeviceParameters);
    EXPECT_EQ(ads().simulatedAttributionB().initCount(), 1);
    EXPECT_EQ(ads().simulatedAttributionB().startCount(), 1);
    ASSERT_TRUE(ads().simulatedConsent().lastParameters());
    EXPECT_FALSE(ads().simulatedConsent().lastParameters()->tagForUnderAgeOfConsent);
}

TEST_F(AdsManager, laterLaunchConnectsServiceAJustBeforeItsFirstEvent) {
    const LocalDateTime installed = StartTime().AddSeconds(-100);
    store().SetString(keys::kInstallTime, installed.ToText());
    store().SetInt(keys::kAdsShownCount, 3);
    Manager();
    Load();
    EXPECT_EQ(Manager().installDateTime, installed);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 3);
    EXPECT_EQ(ads().simulatedAttributionA().connectCount(), 0);
    Manager().RecordEvent("L_USER_V10");
    EXPECT_EQ(ads().simulatedAttributionA().connectCount(), 1);
    RunSeconds(2.1);
    EXPECT_EQ(ads().simulatedAttributionA().eventsBeforeConnect(), 0);
    EXPECT_EQ(store().GetString(keys::kInstallTime, ""), installed.ToText()) << "never rewritten";
}

TEST_F(AdsManager, unreadableInstallTimeCountsAsAFirstLaunch) {
    store().SetString(keys::kInstallTime, "the day before yesterday");
    Manager();
    Load();
    EXPECT_EQ(Manager().installDateTime, StartTime());
    EXPECT_EQ(store().GetString(keys::kInstallTime, ""), StartTime().ToText());
    EXPECT_EQ(ads().simulatedAttributionA().connectCount(), 1);
}

TEST_F(AdsManager, installTimeStoredAsANumberCountsAsAFirstLaunch) {
    store().SetInt(keys::kInstallTime, 20240301);
    Manager();
    Load();
    EXPECT_EQ(Manager().installDateTime, StartTime());
    EXPECT_EQ(store().GetString(keys::kInstallTime, ""), StartTime().ToText());
}

TEST_F(AdsManager, describeNeverListsKeysOrUnitIds) {
    struct Names : Fields {
        std::vector<std::string> listed;
        void Field(const FieldInfo& field) override { listed.emplace_back(field.name); }
    } names;
    Manager().describe(names);
    for (const char* secret : {"rvAdUnit", "interstitialAdUnit", "interstitialAltAdUnit",
                               "bannerAdUnit", "AppOpenAdUnitId", "mrecAdUnit", "mrecAltAdUnit",
                               "rewardDirectIdT1", "interstitialDirectIdT1", "keyValuePairs"}) {
        EXPECT_EQ(std::count(names.listed.begin(), names.listed.end(), secret), 0) << secret;
    }
    EXPECT_EQ(std::count(names.listed.begin(), names.listed.end(), "waitTime"), 1);
}

TEST_F(AdsManager, callbacksAfterTheManagersSceneHasGoneDoNothing) {
    Manager();
    RunSeconds(0.2);  // consent and both SDKs are still on their way
    scene().Destroy(Manager().gameObject());
    manager_ = nullptr;
    Step();
    EXPECT_FALSE(MyAdsManager::instance);
    RunSeconds(15.0);
    EXPECT_TRUE(RequestTimes("mediation.rewarded", "load").empty());
    EXPECT_TRUE(RequestTimes("direct", "initialize").empty());
}

// --- Consent --------------------------------------------------------------------------------

struct ConsentCase {
    const char* name;
    std::optional<std::string> infoError;
    std::optional<std::string> formError;
    bool canRequestAds;
    bool directNetworkRuns;
};

void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsentFlow : public AdsFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentFlow, gatesTheDirectNetworkOnly) {
    const ConsentCase& c = GetParam();
    AdSimulationPolicy& policy = simulation().policy();
    policy.consentInfoError = c.infoError;
    policy.consentFormError = c.formError;
    policy.canRequestAds = c.canRequestAds;
    Manager();
    RunSeconds(12.0);
    EXPECT_FALSE(RequestTimes("mediation.rewarded", "load").empty()) << "mediation never waits";
    const std::vector<double> inits = RequestTimes("direct", "initialize");
    const std::vector<double> interstitialLoads = RequestTimes("direct", "load interstitial");
    const std::vector<double> rewardedLoads = RequestTimes("direct", "load rewarded");
    if (!c.directNetworkRuns) {
        EXPECT_TRUE(inits.empty());
        EXPECT_TRUE(interstitialLoads.empty());
        EXPECT_TRUE(rewardedLoads.empty());
        return;
    }
    // Initialised twice in a row; only the second completion starts the loads, 6 s later.
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_NEAR(inits[1] - inits[0], policy.initDelaySeconds, 2 * kFrame);
    ASSERT_EQ(interstitialLoads.size(), 1u);
    ASSERT_EQ(rewardedLoads.size(), 1u);
    EXPECT_NEAR(interstitialLoads[0] - inits[1], policy.initDelaySeconds + 6.0, 2 * kFrame);
    EXPECT_NEAR(rewardedLoads[0] - inits[1], policy.initDelaySeconds + 6.0, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Branches, ConsentFlow,
    ::testing::Values(ConsentCase{"infoErrorStillInitialises", "offline", {}, true, true},
                      ConsentCase{"formErrorStops", {}, "form broke", true, false},
                      ConsentCase{"adsAllowed", {}, {}, true, true},
                      ConsentCase{"adsNotAllowed", {}, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings' privacy options show the form again; a new yes starts the direct network as the
// first start would have, and a later yes does not start it a second time.
TEST_F(AdsFixture, privacyOptionsApplyTheNewAnswerOnce) {
    simulation().policy().canRequestAds = false;
    Manager();
    RunSeconds(12.0);
    ASSERT_TRUE(RequestTimes("direct", "initialize").empty()) << "refused at the first start";

    simulation().policy().canRequestAds = true;
    manager_->ShowPrivacyOptions();
    RunSeconds(12.0);
    EXPECT_EQ(RequestTimes("consent", "privacy options").size(), 1u);
    EXPECT_EQ(RequestTimes("direct", "initialize").size(), 2u);
    EXPECT_EQ(RequestTimes("direct", "load interstitial").size(), 1u);

    manager_->ShowPrivacyOptions();
    RunSeconds(12.0);
    EXPECT_EQ(RequestTimes("consent", "privacy options").size(), 2u);
    EXPECT_EQ(RequestTimes("direct", "initialize").size(), 2u) << "already running";
}

TEST_F(AdsFixture, privacyOptionsWithoutConsentLeaveTheDirectNetworkOff) {
    simulation().policy().canRequestAds = false;
    Manager();
    manager_->ShowPrivacyOptions();
    RunSeconds(12.0);
    EXPECT_EQ(RequestTimes("consent", "privacy options").size(), 1u);
    EXPECT_TRUE(RequestTimes("direct", "initialize").empty());
}

// --- Level milestones and attribution sends --------------------------------------------------

struct MilestoneCase {
    int level;
    int countedShows;
    int installAgeSeconds;
    std::string expected;  // empty: nothing is sent
};

void PrintTo(const MilestoneCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << c.countedShows << " shows, " << c.installAgeSeconds
        << " s";
}

class LevelMilestones : public AdsFixture, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(LevelMilestones, sendTheRightNameToBothServices) {
    const MilestoneCase& c = GetParam();
    store().SetInt(keys::kAdsShownCount, c.countedShows);
    store().SetString(keys::kInstallTime, StartTime().AddSeconds(-c.installAgeSeconds).ToText());
    Manager();
    Load();
    Manager().OnRecordLv(c.level);
    RunSeconds(2.1);
    if (c.expected.empty()) {
        EXPECT_TRUE(eventsA().empty());
        EXPECT_TRUE(eventsB().empty());
        return;
    }
    ASSERT_EQ(eventsA().size(), 1u);
    ASSERT_EQ(eventsB().size(), 1u);
    EXPECT_EQ(eventsA()[0].name, c.expected);
    EXPECT_EQ(eventsB()[0].name, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelMilestones,
    ::testing::Values(MilestoneCase{5, 9, 9000, ""}, MilestoneCase{32, 9, 9000, ""},
                      MilestoneCase{0, 9, 9000, ""}, MilestoneCase{10, 9, 9000, "L_USER_V10"},
                      MilestoneCase{25, 9, 9000, "L_USER_V25"},
                      MilestoneCase{30, 4, 1201, "L_USER_V30"},
                      MilestoneCase{30, 5, 1200, "L_USER_V30"},
                      MilestoneCase{30, 5, 1201, AdsFixture::MilestoneName(30)},
                      MilestoneCase{90, 7, 9000, AdsFixture::MilestoneName(90)},
                      MilestoneCase{95, 9, 9000, "L_USER_V95"}));

TEST_F(AdsManager, oneRecordedEventReachesEachServiceOnceOneToTwoSecondsLater) {
    Manager();
    Step();
    const double sentAt = simulation().now();
    Manager().RecordEvent("L_USER_V15");
    RunSeconds(1.0 - 2 * kFrame);
    EXPECT_TRUE(eventsA().empty());
    EXPECT_TRUE(eventsB().empty());
    RunSeconds(1.0 + 3 * kFrame);
    ASSERT_EQ(eventsA().size(), 1u);
    ASSERT_EQ(eventsB().size(), 1u);
    for (const AttributionEvent& event : {eventsA()[0], eventsB()[0]}) {
        EXPECT_EQ(event.name, "L_USER_V15");
        EXPECT_GE(event.time, sentAt + 1.0 - 1e-9);
        EXPECT_LE(event.time, sentAt + 2.0 + kFrame);
    }
    EXPECT_TRUE(eventsA()[0].values.empty());
    EXPECT_EQ(eventsB()[0].values, (std::map<std::string, std::string>{{"L_USER_V15", "1"}}));
    RunSeconds(5.0);
    EXPECT_EQ(eventsA().size(), 1u);
    EXPECT_EQ(eventsB().size(), 1u);
}

// --- Fuel gauge and double experience --------------------------------------------------------

TEST_F(AdsManager, fuelGaugeBringsThePopupAfterFiftySevenSecondsAndStops) {
    Manager().active = true;
    RunSeconds(56.9);
    EXPECT_FALSE(popup_->activeSelf());
    EXPECT_NEAR(progressBar_->fillAmount, 1.0f - 56.9f / 60.0f, 1e-3f);
    RunSeconds(0.15);
    EXPECT_TRUE(popup_->activeSelf());
    EXPECT_FALSE(Manager().active);
    const float stoppedAt = Manager().elapsed;
    RunSeconds(10.0);
    EXPECT_EQ(Manager().elapsed, stoppedAt) << "the gauge stays still until a refill";
}

TEST_F(AdsManager, rewardedGrantPushesTheGaugeBackToFortySeconds) {
    Manager().active = true;
    RunSeconds(50.0);
    Manager().ResetAdTimer();
    EXPECT_FLOAT_EQ(Manager().elapsed, 40.0f);
    RunSeconds(16.9);
    EXPECT_FALSE(popup_->activeSelf());
    RunSeconds(0.15);
    EXPECT_TRUE(popup_->activeSelf());
    Manager().ResetAdTimer();
    EXPECT_FLOAT_EQ(Manager().elapsed, 40.0f);
    EXPECT_FALSE(Manager().active) << "a grant does not restart a stopped gauge";
}

TEST_F(AdsManager, grantBelowFortySecondsLeavesTheGauge) {
    Manager().active = true;
    RunSeconds(30.0);
    const float drained = Manager().elapsed;
    Manager().ResetAdTimer();
    EXPECT_EQ(Manager().elapsed, drained);
}

TEST_F(AdsManager, refillWithoutAnAlternateInterstitialStillRestartsTheGauge) {
    Manager();
    Step();  // the mediation SDK is not initialised yet: nothing is ready
    popup_->SetActive(true);
    Manager().elapsed = 57.0f;
    Manager().RefillFuel();
    EXPECT_TRUE(RequestTimes("mediation.interstitial", "show").empty());
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 0);
    EXPECT_EQ(Manager().elapsed, 0.0f);
    EXPECT_FALSE(popup_->activeSelf());
    EXPECT_TRUE(Manager().active);
    Step();
    EXPECT_GT(Manager().elapsed, 0.0f);
}

TEST_F(AdsManager, theShowCountReachesTheSaveFileAtOnce) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("ads-count-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    store() = Store::OpenFile(folder);
    Manager();
    RunSeconds(2.0);
    Manager().ShowInterstitialAdAlt();
    // Before the frame's own write-back: the count was handed to the writer the moment it
    // changed (the test waits for the writer's thread before it opens the file again).
    store().WaitForWrites();
    EXPECT_EQ(Store::OpenFile(folder).GetInt(keys::kAdsShownCount, 0), 1);
    std::filesystem::remove_all(folder);
}

TEST_F(AdsManager, refillShowsTheAlternateInterstitial) {
    Manager();
    RunSeconds(2.0);
    popup_->SetActive(true);
    Manager().RefillFuel();
    EXPECT_EQ(RequestTimes("mediation.interstitial", "show", kInterAlt).size(), 1u);
    EXPECT_TRUE(Manager().isShowingAds);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 1);
    EXPECT_EQ(store().GetInt(keys::kAdsShownCount, 0), 1);
    RunSeconds(simulation().policy().interstitialSeconds - kFrame);
    ASSERT_TRUE(simulation().onScreen());
    EXPECT_TRUE(engine().paused());
    EXPECT_EQ(Manager().elapsed, 0.0f) << "the gauge waits while the ad is on screen";
    EXPECT_EQ(EventCount(eventsB(), "ShowInterstitialAdWithoutDirectNet"), 0)
        << "nothing is reported while the ad is still on screen";
    RunSeconds(kFrame + 0.5);
    EXPECT_FALSE(simulation().onScreen());
    EXPECT_NEAR(Manager().elapsed, 0.5f, 2 * kFrame) << "and drains again after it";
    RunSeconds(2.1);
    EXPECT_EQ(EventCount(eventsB(), "ShowInterstitialAdWithoutDirectNet"), 1);
    EXPECT_TRUE(Manager().active);
}

TEST_F(AdsManager, doubleExperienceCountsDownSixtySecondsThenStops) {
    Manager();
    Step();
    Manager().ResetDoubleExpCountDown();
    RunSeconds(60.0 + kFrame);
    EXPECT_LE(Manager().doubleExpCountDown, 0.0f);
    EXPECT_GT(Manager().doubleExpCountDown, -2.0f * static_cast<float>(kFrame));
    const float ended = Manager().doubleExpCountDown;
    RunSeconds(1.0);
    EXPECT_EQ(Manager().doubleExpCountDown, ended);
}

// --- Interstitial sources and load back-off --------------------------------------------------

struct SourceCase {
    const char* name;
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
    if (!c.mainFills) {
        simulation().ScriptLoad(kInter, LoadOutcome::Fail("no fill", kNever));
    }
    if (!c.altFills) {
        simulation().ScriptLoad(kInterAlt, LoadOutcome::Fail("no fill", kNever));
    }
    Manager();
    RunSeconds(9.5);  // the direct interstitial loads 6 s after the network is up
    Manager().ShowInterstitialAds();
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

struct BackOffCase {
    const char* name;
    std::string service;
    std::string unit;
    std::vector<double> gaps;
};

void PrintTo(const BackOffCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadBackOff : public AdsFixture, public ::testing::WithParamInterface<BackOffCase> {};

TEST_P(LoadBackOff, retriesAfterTheGivenGaps) {
    const BackOffCase& c = GetParam();
    simulation().policy().loadDelaySeconds = 1e6;  // the other units never answer
    for (std::size_t i = 0; i <= c.gaps.size() + 1; ++i) {
        simulation().ScriptLoad(c.unit, LoadOutcome::Fail("no fill", 0.0));
    }
    Manager();
    double total = 1.0;
    for (const double gap : c.gaps) {
        total += gap;
    }
    RunSeconds(total);
    const std::vector<double> loads = RequestTimes(c.service, "load", c.unit);
    ASSERT_GE(loads.size(), c.gaps.size() + 1);
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
        EXPECT_NEAR(loads[i + 1] - loads[i], c.gaps[i], 2 * kFrame) << "gap " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Units, LoadBackOff,
                         ::testing::Values(BackOffCase{"mainInterstitial",
                                                       "mediation.interstitial",
                                                       AdsFixture::kInter,
                                                       {2, 4, 8, 16, 32, 64, 64}},
                                           BackOffCase{"rewarded",
                                                       "mediation.rewarded",
                                                       AdsFixture::kRv,
                                                       {2, 4, 8, 16, 32, 64, 64}},
                                           BackOffCase{"alternateInterstitial",
                                                       "mediation.interstitial",
                                                       AdsFixture::kInterAlt,
                                                       {10, 10, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- App-open ads on resume ------------------------------------------------------------------

TEST_F(AdsManager, resumeShowsAReadyAppOpenAdWhichPausesTheAppUntilItCloses) {
    Manager();
    RunSeconds(2.0);
    ASSERT_TRUE(mediation().appOpen().IsReady(kAppOpen));
    engine().SetPaused(true);
    engine().SetPaused(false);
    EXPECT_TRUE(Manager().isShowingAds);
    EXPECT_EQ(RequestTimes("mediation.appOpen", "show").size(), 1u);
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

TEST_F(AdsManager, resumeWhileAnInterstitialIsClosingOnlyLoadsTheAppOpenAd) {
    Manager();
    RunSeconds(2.0);
    const std::size_t loadsBefore = RequestTimes("mediation.appOpen", "load").size();
    Manager().ShowInterstitialAdAlt();  // its end resumes the app before its hidden event
    RunSeconds(6.0);
    EXPECT_TRUE(RequestTimes("mediation.appOpen", "show").empty());
    EXPECT_EQ(RequestTimes("mediation.appOpen", "load").size(), loadsBefore + 1);
    EXPECT_FALSE(Manager().isShowingAds);
}

// --- Rewarded videos -------------------------------------------------------------------------

TEST_F(AdsManager, playRvWithNoVideoReadyDoesNothingAtAll) {
    simulation().policy().canRequestAds = false;
    simulation().ScriptLoad(kRv, LoadOutcome::Fail("no fill", 1e6));
    Manager();
    RunSeconds(3.0);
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

TEST_F(AdsManager, mediationVideoWatchedToTheEndGrantsOnceAndCountsTwice) {
    simulation().policy().canRequestAds = false;
    Manager();
    RunSeconds(2.0);
    int grants = 0;
    Manager().PlayRV(Counting(grants));
    EXPECT_TRUE(Manager().isShowingAds);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 1);
    RunSeconds(11.1);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 2);
    EXPECT_EQ(store().GetInt(keys::kAdsShownCount, 0), 2);
    EXPECT_FALSE(Manager().isShowingAds);
    EXPECT_TRUE(static_cast<bool>(Manager().firingMethod)) << "stays set after it has run";
    RunSeconds(2.1);
    EXPECT_EQ(EventCount(eventsB(), "OnRewardedAdReceivedRewardEvent"), 1);
    EXPECT_TRUE(eventsA().empty());
}

TEST_F(AdsManager, directVideoComesFirstGrantsOnceAndCountsOnce) {
    Manager();
    RunSeconds(9.5);
    ASSERT_TRUE(mediation().rewarded().IsReady(kRv));
    int grants = 0;
    Manager().PlayRV(Counting(grants));
    EXPECT_EQ(RequestTimes("direct", "show", kDirectRv).size(), 1u);
    EXPECT_TRUE(RequestTimes("mediation.rewarded", "show").empty());
    RunSeconds(12.0);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 1);
    EXPECT_FALSE(Manager().isShowingAds);
    EXPECT_TRUE(eventsB().empty());
}

TEST_F(AdsManager, videoClosedEarlyOrFailingToShowGrantsNothing) {
    simulation().policy().canRequestAds = false;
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
    RunSeconds(15.0);
    EXPECT_EQ(grants, 0);
}

TEST_F(AdsManager, secondPlayRvBeforeTheRewardReplacesTheCallback) {
    simulation().policy().canRequestAds = false;
    Manager();
    RunSeconds(2.0);
    int first = 0;
    int second = 0;
    Manager().PlayRV(Counting(first));
    Manager().PlayRV(Counting(second));  // nothing else ready: only the callback changes
    RunSeconds(11.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 2);
}

TEST_F(AdsManager, grantThatStartsAnotherVideoIsSafe) {
    simulation().policy().canRequestAds = false;
    Manager();
    RunSeconds(2.0);
    int grants = 0;
    Manager().PlayRV([this, &grants] {
        ++grants;
        Manager().PlayRV([] {});
    });
    RunSeconds(11.1);
    EXPECT_EQ(grants, 1);
}

// --- Banner and MREC -------------------------------------------------------------------------

class BannerAndMrec : public AdsFixture {
  protected:
    SimulatedAdViews& banners() { return mediation().banners(); }
    SimulatedAdViews& mrecs() { return mediation().mrecs(); }
    // A hidden popup carrying EnableMediationMRec.
    GameObject& Popup(bool showWithMainAdUnit, bool isNeedRandom) {
        GameObject& popup = Object("Popup");
        popup.SetActive(false);
        auto& mrec = popup.AddComponent<EnableMediationMRec>();
        mrec.ShowWithMainAdUnit = showWithMainAdUnit;
        mrec.isNeedRandom = isNeedRandom;
        return popup;
    }
};

TEST_F(BannerAndMrec, bannerShowsWhenLoadedAndMrecTakesItsPlace) {
    Manager();
    RunSeconds(2.0);
    EXPECT_TRUE(Manager().isBannerLoaded);
    EXPECT_TRUE(banners().IsOnScreen(kBanner));
    EXPECT_EQ(banners().Find(kBanner)->backgroundColor, glm::vec4(0.0f));
    EXPECT_TRUE(Manager().isMRecAdLoaded);
    EXPECT_TRUE(Manager().isMRecAltAdLoaded);
    Manager().ShowMRecAds(true);
    EXPECT_TRUE(mrecs().IsOnScreen(kMrec));
    EXPECT_FALSE(mrecs().IsOnScreen(kMrecAlt));
    EXPECT_FALSE(banners().IsOnScreen(kBanner));
    Manager().HideMRecAds();
    EXPECT_FALSE(mrecs().IsOnScreen(kMrec));
    EXPECT_TRUE(banners().IsOnScreen(kBanner));
}

TEST_F(BannerAndMrec, mainMrecAskedForBeforeItLoadedShowsNothingAndHidesTheBanner) {
    simulation().ScriptLoad(kMrec, LoadOutcome::Fill(30.0));
    Manager();
    RunSeconds(2.0);
    Manager().ShowMRecAds(true);
    EXPECT_FALSE(mrecs().IsOnScreen(kMrec));
    EXPECT_FALSE(mrecs().IsOnScreen(kMrecAlt));
    EXPECT_FALSE(banners().IsOnScreen(kBanner));
}

TEST_F(BannerAndMrec, popupShowsTheAlternateMrecUnlessTheDrawIsNeeded) {
    Manager();
    RunSeconds(2.0);
    GameObject& popup = Popup(true, false);
    popup.SetActive(true);
    EXPECT_TRUE(mrecs().IsOnScreen(kMrecAlt));
    EXPECT_FALSE(mrecs().IsOnScreen(kMrec));
    EXPECT_FALSE(banners().IsOnScreen(kBanner));
    popup.SetActive(false);
    EXPECT_FALSE(mrecs().IsOnScreen(kMrecAlt));
    EXPECT_TRUE(banners().IsOnScreen(kBanner));
}

TEST_F(BannerAndMrec, hiddenPopupAsksForTheBannerEvenIfItNeverLoaded) {
    simulation().ScriptLoad(kBanner, LoadOutcome::Fail("no fill"));
    Manager();
    RunSeconds(2.0);
    GameObject& popup = Popup(false, false);
    popup.SetActive(true);
    popup.SetActive(false);
    EXPECT_TRUE(banners().Find(kBanner)->showRequested);
    EXPECT_FALSE(banners().IsOnScreen(kBanner));
}

TEST_F(BannerAndMrec, mrecLoadingWhileThePopupShowsTheOtherHidesBoth) {
    simulation().ScriptLoad(kMrec, LoadOutcome::Fill(10.0));
    Manager();
    RunSeconds(2.0);
    Popup(false, false).SetActive(true);
    EXPECT_TRUE(mrecs().IsOnScreen(kMrecAlt));
    RunSeconds(9.0);
    EXPECT_TRUE(Manager().isMRecAdLoaded);
    EXPECT_FALSE(mrecs().IsOnScreen(kMrecAlt));
    EXPECT_FALSE(mrecs().IsOnScreen(kMrec));
    EXPECT_TRUE(banners().IsOnScreen(kBanner));
}

TEST(EnableMediationMRecDraw, seventyFiveOrMoreGivesTheMainUnit) {
    EXPECT_FALSE(EnableMediationMRec::DrawGivesMainUnit(0));
    EXPECT_FALSE(EnableMediationMRec::DrawGivesMainUnit(74));
    EXPECT_TRUE(EnableMediationMRec::DrawGivesMainUnit(75));
    EXPECT_TRUE(EnableMediationMRec::DrawGivesMainUnit(99));
}

TEST_F(BannerAndMrec, popupThatNeedsTheDrawShowsTheUnitTheDrawGives) {
    Manager();
    RunSeconds(2.0);
    GameObject& popup = Popup(true, true);
    int mainShows = 0;
    constexpr int kTries = 40;
    for (int i = 0; i < kTries; ++i) {
        Random probe = engine().random();
        const bool main =
            EnableMediationMRec::DrawGivesMainUnit(probe.Range(0, EnableMediationMRec::kDrawRange));
        popup.SetActive(true);
        EXPECT_EQ(mrecs().IsOnScreen(kMrec), main);
        EXPECT_EQ(mrecs().IsOnScreen(kMrecAlt), !main);
        mainShows += main ? 1 : 0;
        popup.SetActive(false);
    }
    EXPECT_GT(mainShows, 0);
    EXPECT_LT(mainShows, kTries);
}

}  // namespace
}  // namespace depot::testing
