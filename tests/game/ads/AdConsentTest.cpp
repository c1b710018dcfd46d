// The ads manager's consent steps: which answers start the direct ad network.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTestSupport.h"

namespace depot::testing {
namespace {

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
    // A reference into the running simulation, so the answers set here are in place before the
    // manager is made and asks for consent.
    AdSimulationPolicy& policy = simulation().policy();
    policy.consentInfoError = c.infoError;
    policy.consentFormError = c.formError;
    policy.canRequestAds = c.canRequestAds;
    Manager();
    // Two initialisations of 0.5 s, the 6 s wait and the short consent delays end well within 12
    // s, so a request absent by then was never made rather than being late.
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
    // The second initialise request goes out when the first one completes, which puts one
    // initialisation delay between them.
    EXPECT_NEAR(inits[1] - inits[0], policy.initDelaySeconds, 2 * kFrame);
    ASSERT_EQ(interstitialLoads.size(), 1u);
    ASSERT_EQ(rewardedLoads.size(), 1u);
    // Counted from the second request: 0.5 s until it completes, then the 6 s wait, so both loads
    // are due 6.5 s after it.
    EXPECT_NEAR(interstitialLoads[0] - inits[1], policy.initDelaySeconds + 6.0, 2 * kFrame);
    EXPECT_NEAR(rewardedLoads[0] - inits[1], policy.initDelaySeconds + 6.0, 2 * kFrame);
}

// The two error rows both allow ad requests, so they differ only in the step that fails: an error
// in the consent info is passed over, while an error in the form keeps the direct network off
// whatever the permission says.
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
    // The refusal has to be set before the manager exists, or its own start-up would already bring
    // the network up.
    simulation().policy().canRequestAds = false;
    Manager();
    RunSeconds(12.0);
    ASSERT_TRUE(RequestTimes("direct", "initialize").empty()) << "refused at the first start";

    simulation().policy().canRequestAds = true;
    manager_->ShowPrivacyOptions();
    RunSeconds(12.0);
    EXPECT_EQ(RequestTimes("consent", "privacy options").size(), 1u);
    // Two requests are one start, since each start initialises twice. The same count after the
    // second yes below shows that no further start took place.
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
    // The full 12 s also rules out a start that is merely delayed, either from the manager's
    // start-up or from the privacy form.
    RunSeconds(12.0);
    EXPECT_EQ(RequestTimes("consent", "privacy options").size(), 1u);
    EXPECT_TRUE(RequestTimes("direct", "initialize").empty());
}

}  // namespace
}  // namespace depot::testing
