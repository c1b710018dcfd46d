// The ads manager's attribution: level milestones and the sends to both services.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "game/core/SaveKeys.h"

namespace depot::testing {
namespace {

class AdsAttribution : public AdsFixture {};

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
    // Both values go into the store before the first Manager() call, because the manager takes its
    // show count and install time from there when it starts. An age of 1201 puts the install 1201
    // s before the fixture's start time.
    store().SetInt(keys::kAdsShownCount, c.countedShows);
    store().SetString(keys::kInstallTime, StartTime().AddSeconds(-c.installAgeSeconds).ToText());
    Manager();
    Load();
    Manager().OnRecordLv(c.level);
    // A send arrives one to two seconds after its event, so 2.1 s covers both services.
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

// The level 30 rows pin both limits of the special name: 4 shows at 1201 s and 5 shows at 1200 s
// still give "L_USER_V30", while 5 shows at 1201 s give "tok30abcde_LV30". Levels 10, 25 and 95
// keep the plain name even with 9 shows and 9000 s, and levels 0, 5 and 32 send nothing.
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

TEST_F(AdsAttribution, oneRecordedEventReachesEachServiceOnceOneToTwoSecondsLater) {
    Manager();
    Step();
    const double sentAt = simulation().now();
    Manager().RecordEvent("L_USER_V15");
    RunSeconds(1.0 - 2 * kFrame);
    EXPECT_TRUE(eventsA().empty());
    EXPECT_TRUE(eventsB().empty());
    // Together with the run before it this makes 2.0 s plus one frame, the latest arrival the loop
    // below accepts.
    RunSeconds(1.0 + 3 * kFrame);
    ASSERT_EQ(eventsA().size(), 1u);
    ASSERT_EQ(eventsB().size(), 1u);
    for (const AttributionEvent& event : {eventsA()[0], eventsB()[0]}) {
        EXPECT_EQ(event.name, "L_USER_V15");
        EXPECT_GE(event.time, sentAt + 1.0 - 1e-9);
        EXPECT_LE(event.time, sentAt + 2.0 + kFrame);
    }
    // Service A gets the bare name; service B also gets a value map with the event name as its
    // key.
    EXPECT_TRUE(eventsA()[0].values.empty());
    EXPECT_EQ(eventsB()[0].values, (std::map<std::string, std::string>{{"L_USER_V15", "1"}}));
    RunSeconds(5.0);
    EXPECT_EQ(eventsA().size(), 1u);
    EXPECT_EQ(eventsB().size(), 1u);
}

}  // namespace
}  // namespace depot::testing
