// SessionRunner: headless autoplay in sessions (--sessions). The player model says how long
// each session lasts and how long the player is away after it. A session starts the program
// afresh from the save on the device clock's time, through the start scene as a real start;
// the autopilot plays; within it the app may go to the background for a moment and come back;
// at its end the player leaves: the app goes to the background (the store is written back) and
// the engine is ended. The clock then moves on by the break. Each session is marked in the
// event stream ("session start" with the stored wallet and the break before it, "session end"
// with its full-screen ad time), so the printout and --events show it; --session-dumps writes
// its state at the end.
// Depends on: app (CommandLine, Startup, Autopilot, PlayerModel, EventFile), engine, loader.
#pragma once

#include <ostream>

#include "app/CommandLine.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

// Plays `options.days` days of the player model, or sessions until `options.seconds` of play
// time, whichever ends first. Returns the exit status.
int RunSessions(const Options& options, const ComponentTypes& types, std::ostream& out,
                std::ostream& err);

}  // namespace depot
