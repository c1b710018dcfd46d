// HeadlessRunner: the program without a window. It runs fixed frames of game time as fast as it
// can on a virtual clock, then writes the store back, writes the state dump and tells how long
// the run took, so a run is repeatable and a day of play takes moments.
// Depends on: app (CommandLine, Startup, InputDriver, SessionRunner), engine/Engine,
// loader/StateDump.
#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/InputDriver.h"
#include "platform/engine/Engine.h"

namespace depot {

// The engine's state, and the wallet of the level (null on a scene without one): what
// --dump-state and a script's dump write.
nlohmann::ordered_json DumpGameState(Engine& engine);

// The whole headless program: start-up, the run, the dump (with --sessions, the session run of
// SessionRunner). A script's seed and now lines take the place of --seed and --now. Returns
// the exit status.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

// Runs `engine` for `options.seconds` of game time in frames of `options.frameTime`, then
// quits it and writes `options.dumpState` when given; the game's events go to `options.events`,
// when given, after every frame. `driver`, when given, sets the input before every frame.
// Returns the exit status.
int RunHeadlessFrames(Engine& engine, const Options& options, InputDriver* driver,
                      std::ostream& out, std::ostream& err);

// The number of frames of `frameTime` that `seconds` of game time takes: a frame that is only
// short by rounding does not count twice. An endless count stops at a bound beyond any run.
long long HeadlessFrameCount(double seconds, double frameTime);

}  // namespace depot
