// PlayerModel: when a headless session run plays and when it is away. Its defaults follow how
// players of idle games play: about six sessions a day of about seven minutes each, breaks of
// minutes to hours between them and a night's sleep before the next day's first. Now and then
// the player also looks away within a session (a message, a call): the app goes to the
// background for a little while and comes back. All of it is drawn from the run's seed, on a
// generator of its own, so the same seed and settings give the same days.
// Depends on: platform/Random.
#pragma once

#include <cstdint>

#include "platform/Random.h"

namespace depot {

struct PlayerHabits {
    double sessionMinutes = 7.0;  // the mean length of a session; each lies within ±50 %
    int sessionsPerDay = 6;
    double breakMinutes = 150.0;  // the mean break between two sessions of a day
};

struct SessionPlan {
    int day = 0;             // 0 for the first day
    double playSeconds = 0;  // game time of the session
    double lookAwayAt = -1;  // seconds into the session the app goes to the background; <0: never
    double lookAwaySeconds = 0;    // and how long it stays there
    double breakAfterSeconds = 0;  // device time from its end to the next session's start
};

class PlayerModel {
  public:
    static constexpr double kShortestSessionSeconds = 60.0;
    static constexpr double kShortestBreakShare = 0.02;  // of the mean break
    static constexpr double kShortestNightSeconds = 6 * 3600.0;
    static constexpr double kDaySeconds = 24 * 3600.0;
    static constexpr double kMorningJitterSeconds = 3600.0;  // the first session starts ±30 min
    static constexpr float kLookAwayChance = 0.5f;           // of a session
    static constexpr double kShortestLookAwaySeconds = 10.0;
    static constexpr double kLongestLookAwaySeconds = 120.0;

    PlayerModel(std::uint64_t seed, PlayerHabits habits);

    // The next session: its day, its length, its look away and the break after it.
    SessionPlan Next();

  private:
    Random random_;
    PlayerHabits habits_;
    int day_ = 0;
    int sessionOfDay_ = 0;
    double sinceDayStart_ = 0;  // device seconds from this day's first session to now
};

}  // namespace depot
