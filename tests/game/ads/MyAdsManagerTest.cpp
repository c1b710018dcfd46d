// The ads manager's own promises on the simulated services: no secret in its dump, nothing done
// by a callback once its scene has gone, and the back-off shared by the mediation units' loads.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTestSupport.h"

namespace depot::testing {
namespace {

class AdsManager : public AdsFixture {};

TEST_F(AdsManager, describeNeverListsKeysOrUnitIds) {
    // Takes the place of a real dump: describe passes its fields to Field, which keeps just the
    // names, so the test can search them without reading a value.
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
    // A field that does belong in the dump. Without it the zero counts above would also hold for a
    // describe that lists nothing.
    EXPECT_EQ(std::count(names.listed.begin(), names.listed.end(), "waitTime"), 1);
}

TEST_F(AdsManager, callbacksAfterTheManagersSceneHasGoneDoNothing) {
    Manager();
    RunSeconds(0.2);  // consent and both SDKs are still on their way
    scene().Destroy(Manager().gameObject());
    // The fixture's pointer is cleared along with the object, so nothing later in the test reaches
    // the destroyed manager through it.
    manager_ = nullptr;
    Step();
    EXPECT_FALSE(MyAdsManager::instance);
    // Long enough for the answers still under way at 0.2 s to arrive. Had a callback gone on with
    // its work, the request log would now hold a load or an initialize.
    RunSeconds(15.0);
    EXPECT_TRUE(RequestTimes("mediation.rewarded", "load").empty());
    EXPECT_TRUE(RequestTimes("direct", "initialize").empty());
}

// --- Load back-off ---------------------------------------------------------------------------

struct BackOffCase {
    const char* name;
    std::string service;
    // The unit whose loads are scripted to fail; the same string filters the request log.
    std::string unit;
    // Seconds between one load request and the next, in order. A list of n gaps needs n + 1
    // requests.
    std::vector<double> gaps;
};

// The test framework finds this by its name and uses it to print the parameter; a readable name
// replaces a dump of the struct's bytes.
void PrintTo(const BackOffCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadBackOff : public AdsFixture, public ::testing::WithParamInterface<BackOffCase> {};

TEST_P(LoadBackOff, retriesAfterTheGivenGaps) {
    const BackOffCase& c = GetParam();
    simulation().policy().loadDelaySeconds = 1e6;  // the other units never answer
    // Scripts two more failures than there are gaps: 7 gaps need 8 loads and get 9 failures, so
    // the last awaited request still meets a scripted answer. The zero delay makes each failure
    // immediate, leaving just the back-off between two requests.
    for (std::size_t i = 0; i <= c.gaps.size() + 1; ++i) {
        simulation().ScriptLoad(c.unit, LoadOutcome::Fail("no fill", 0.0));
    }
    Manager();
    // One second on top of the gaps for start-up and frame rounding. The doubling lists add up to
    // 190 s, so those cases run 191 s; the fixed one runs 31 s.
    double total = 1.0;
    for (const double gap : c.gaps) {
        total += gap;
    }
    RunSeconds(total);
    const std::vector<double> loads = RequestTimes(c.service, "load", c.unit);
    // An assert, because the loop below reads loads[i + 1] up to the last gap.
    ASSERT_GE(loads.size(), c.gaps.size() + 1);
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
        EXPECT_NEAR(loads[i + 1] - loads[i], c.gaps[i], 2 * kFrame) << "gap " << i;
    }
}

// The repeated 64 shows that the doubling stops there, while the alternate interstitial waits a
// flat 10 s. The names become part of the test names, so they must stay plain letters and digits.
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

}  // namespace
}  // namespace depot::testing
