/*
 * Draws a simulated player's sessions one at a time, each call planning the next one. The plans
 * depend on the seed, the habits and how many calls came before, so the order of the draws
 * matters. Device time since the day's first session carries over between calls, and the night is
 * sized from it.
 */
#include "app/PlayerModel.h"

#include <algorithm>

namespace depot {

namespace {

// Its own stream of numbers, apart from the autopilot's and the game's.
constexpr std::uint64_t kPlayerModelStream = 0x706c61796572;

}  // namespace

PlayerModel::PlayerModel(std::uint64_t seed, PlayerHabits habits)
    : random_(seed ^ kPlayerModelStream), habits_(habits) {}

SessionPlan PlayerModel::Next() {
    SessionPlan plan;
    plan.day = day_;
    const double mean = habits_.sessionMinutes * 60.0;
    plan.playSeconds = std::max(kShortestSessionSeconds, mean * random_.Range(0.5f, 1.5f));
    if (random_.Range(0.0f, 1.0f) < kLookAwayChance) {
        plan.lookAwayAt = plan.playSeconds * random_.Range(0.2f, 0.8f);
        plan.lookAwaySeconds = random_.Range(static_cast<float>(kShortestLookAwaySeconds),
                                             static_cast<float>(kLongestLookAwaySeconds));
    }
    sinceDayStart_ += plan.playSeconds + plan.lookAwaySeconds;
    ++sessionOfDay_;
    if (sessionOfDay_ < habits_.sessionsPerDay) {
        const double meanBreak = habits_.breakMinutes * 60.0;
        plan.breakAfterSeconds =
            meanBreak * random_.Range(static_cast<float>(kShortestBreakShare),
                                      static_cast<float>(2.0 - kShortestBreakShare));
    } else {
        // Asleep until the next morning, whenever the day ended.
        const double morning = kDaySeconds + random_.Range(-0.5f, 0.5f) * kMorningJitterSeconds;
        // With 17 h gone and no jitter the night is 24 - 17 = 7 h; with 20 h gone the floor of 6 h
        // wins and the next day starts late.
        plan.breakAfterSeconds = std::max(kShortestNightSeconds, morning - sinceDayStart_);
        ++day_;
        sessionOfDay_ = 0;
        // The addition below brings this back to exactly 0, where the next day's first session
        // starts.
        sinceDayStart_ = -plan.breakAfterSeconds;
    }
    sinceDayStart_ += plan.breakAfterSeconds;
    return plan;
}

}  // namespace depot
