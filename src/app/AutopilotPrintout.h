// AutopilotPrintout: the autopilot's line, with the run's game time, for every event the game
// posts (a zone, port or step bought, a level up, a claim, a boost, a car sent, an ad, a level
// change with the time the level before took). It reads the engine's event stream, as the
// --events file does, and keeps the latest lines for tests.
// Depends on: events/GameEvents, fmt.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <ostream>
#include <string>

namespace depot {

class GameEvents;

class AutopilotPrintout {
  public:
    struct Event {
        double time = 0;
        std::string text;
    };
    // The latest lines kept, so that days of play keep memory flat.
    static constexpr std::size_t kKeptEvents = 4096;

    explicit AutopilotPrintout(std::ostream& out) : out_(out) {}

    // A new engine: its stream is read from the start.
    void BeginSession() { eventsRead_ = 0; }
    // The first level is timed from `now`; later levels from the change that opened them.
    void LevelBegins(double now) {
        if (!levelStartedAt_) {
            levelStartedAt_ = now;
        }
    }
    // Prints the events the game posted since the last look.
    void PrintEvents(const GameEvents& stream);
    const std::deque<Event>& events() const { return events_; }

  private:
    void Print(double time, const std::string& text);

    std::ostream& out_;
    std::size_t eventsRead_ = 0;
    std::optional<double> levelStartedAt_;  // when the last level began
    std::deque<Event> events_;
};

}  // namespace depot
