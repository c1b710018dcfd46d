// GameEvents: the one stream of what happens in the game that a person would want to read or
// chart: a purchase, a zone or port opened, a step bought, a worker hired, a boost offered or
// taken, a level up, a claim, a car sent, a level change, a full-screen ad shown and closed, and
// a session run's start and end of each session. Each is posted once, where it happens, as a
// small typed event; the autopilot's printout, the --events file and the economy report all read
// this stream, so they cannot disagree. The engine holds it for the whole run, across scenes,
// and stamps each event with the run's time (a session run starts each new engine's stream at
// the play time so far); readers keep their own place in it.
// Depends on: nlohmann/json (in the source file only).
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BoundedRecord.h"

namespace depot {

enum class GameEventKind {
    purchase,      // a zone that opens a room rather than a machine or a port: office, gift room
    zoneOpened,    // a machine's pay zone or video pad
    portOpened,    // a port's pay zone or video pad
    stationStep,   // a car capacity station's step
    upgradeStep,   // a step of an upgrade station (not a hire)
    workerHired,   // the hire step of the workers' station
    boost,         // a drone, a hover board ride, double experience, the gift room
    levelUp,       // the player's level rose
    taskClaim,     // a task's reward was claimed
    dailyClaim,    // the daily reward was claimed
    carSent,       // a full car left its port
    levelChange,   // the next-level zone was paid; the next depot opens
    boostOffered,  // a boost offer came up on the HUD
    welcomeBack,   // the earnings while away were claimed
    sessionStart,  // a headless session run: the program started
    sessionEnd,    // and the player left
    adShown,       // a full-screen ad was asked to show: its format is the name
    adClosed,      // the full-screen ad of the last adShown has gone: its format is the name
};

// The kind as it is written in the event file ("zone opened").
std::string_view KindName(GameEventKind kind);

struct GameEvent {
    double time = 0;  // seconds of the run, at the start of the frame it happened in
    int level = 0;    // the depot level (the scene's build index) it happened on
    GameEventKind kind = GameEventKind::purchase;
    std::string name;  // its object's path, a stored key, a task's or boost's name
    int price = 0;     // money paid for it (0 for a video), or paid out by a claim
    int wallet = 0;    // the wallet right after it
    int count = 0;     // the step reached, the player level, the packages sent; 0 when none
    // Sessions only: the break before a session start, the full-screen ad time of a session end.
    double seconds = 0;
};

// One line of the event file: a JSON object with the fields in the order above ("seconds" only
// on session events).
std::string ToJsonLine(const GameEvent& event);

class GameEvents {
  public:
    // Stamps the event with the run's time and keeps it.
    void Post(GameEvent event);
    // The run's time moves on by one frame.
    void Advance(double seconds) { time_ += seconds; }
    double time() const { return time_; }
    // The latest kKeptEvents events of the run, in the order posted; size() counts every event
    // of the run, and a reader that keeps how many it has read finds the new ones with After().
    static constexpr std::size_t kKeptEvents = 4096;
    const std::deque<GameEvent>& events() const { return events_.kept(); }
    std::size_t size() const { return events_.count(); }
    std::vector<GameEvent> After(std::size_t read) const { return events_.After(read); }

  private:
    double time_ = 0;
    BoundedRecord<GameEvent, kKeptEvents> events_;
};

}  // namespace depot
