// The player model: six sessions a day of about seven minutes, breaks from minutes to hours, a
// night before the next day's first session, and the same days for the same seed.
#include "app/PlayerModel.h"

#include <vector>

#include <gtest/gtest.h>

namespace depot {
namespace {

// All plans come from one model, so they follow each other in time and each continues the days of
// the one before.
std::vector<SessionPlan> Plans(std::uint64_t seed, int count, PlayerHabits habits = {}) {
    PlayerModel model(seed, habits);
    std::vector<SessionPlan> plans;
    for (int i = 0; i < count; ++i) {
        plans.push_back(model.Next());
    }
    return plans;
}

TEST(PlayerModel, playsSixSessionsADayOfAboutSevenMinutesAndSleepsBeforeTheNextDay) {
    const std::vector<SessionPlan> plans = Plans(1, 18);
    // clock adds up play, look-away and break times; dayStart is its value at the current day's
    // first session.
    double dayStart = 0;
    double clock = 0;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SessionPlan& plan = plans[i];
        SCOPED_TRACE(i);
        // Integer division gives the day: plans 0 to 5 are day 0, and plan 13 is day 2.
        EXPECT_EQ(plan.day, static_cast<int>(i / 6));
        if (i % 6 == 0) {
            // Each morning about a day after the one before.
            if (i > 0) {
                EXPECT_NEAR(clock - dayStart, PlayerModel::kDaySeconds,
                            PlayerModel::kMorningJitterSeconds / 2 + 1);
            }
            dayStart = clock;
        }
        // Half to one and a half times seven minutes, 210 to 630 seconds, with a little room for
        // rounding.
        EXPECT_GE(plan.playSeconds, 3.5 * 60 - 1e-3);
        EXPECT_LE(plan.playSeconds, 10.5 * 60 + 1e-3);
        // A negative time means the player does not look away in this session.
        if (plan.lookAwayAt >= 0) {
            EXPECT_LT(plan.lookAwayAt, plan.playSeconds);
            EXPECT_GE(plan.lookAwaySeconds, PlayerModel::kShortestLookAwaySeconds);
            EXPECT_LE(plan.lookAwaySeconds, PlayerModel::kLongestLookAwaySeconds);
        }
        // Plans 5, 11 and 17 end a day, so their break is the night and has only a lower bound
        // here.
        if (i % 6 == 5) {
            EXPECT_GE(plan.breakAfterSeconds, PlayerModel::kShortestNightSeconds);
        } else {
            EXPECT_GE(plan.breakAfterSeconds, 150 * 60 * PlayerModel::kShortestBreakShare - 1);
            EXPECT_LE(plan.breakAfterSeconds, 300 * 60);
        }
        clock += plan.playSeconds + plan.lookAwaySeconds + plan.breakAfterSeconds;
    }
}

TEST(PlayerModel, theSameSeedGivesTheSameDaysAndAnotherSeedOtherOnes) {
    const std::vector<SessionPlan> first = Plans(7, 12);
    const std::vector<SessionPlan> again = Plans(7, 12);
    const std::vector<SessionPlan> other = Plans(8, 12);
    // One differing session is enough; two seeds may agree on some.
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].playSeconds, again[i].playSeconds);
        EXPECT_EQ(first[i].breakAfterSeconds, again[i].breakAfterSeconds);
        differs = differs || first[i].playSeconds != other[i].playSeconds;
    }
    EXPECT_TRUE(differs);
}

TEST(PlayerModel, followsTheHabitsItIsGiven) {
    // As the checks below show, these are two-minute sessions, two a day, with ten-minute breaks.
    // Plan 2 therefore opens day 1, play stays within 1.5 times two minutes, plan 0's break is at
    // most twice ten, and plan 1 is followed by the night.
    const std::vector<SessionPlan> plans = Plans(3, 4, PlayerHabits{2.0, 2, 10.0});
    EXPECT_EQ(plans[2].day, 1);
    for (const SessionPlan& plan : plans) {
        EXPECT_GE(plan.playSeconds, PlayerModel::kShortestSessionSeconds);
        EXPECT_LE(plan.playSeconds, 3.0 * 60 + 1e-3);
    }
    EXPECT_LE(plans[0].breakAfterSeconds, 20 * 60);
    EXPECT_GE(plans[1].breakAfterSeconds, PlayerModel::kShortestNightSeconds);
}

}  // namespace
}  // namespace depot
