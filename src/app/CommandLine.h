// CommandLine: the program's options and their parsing (CLI11). Bad arguments print the usage
// to the error stream and end the program with kExitFailure; --help prints it to the output.
// Depends on: CLI11 (in the source file only), time/LocalDateTime.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/PlayerModel.h"
#include "platform/ads/AdSimulation.h"
#include "platform/time/LocalDateTime.h"

namespace depot {

// The program's exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 2;

struct Options {
    static constexpr double kDefaultFrameTime = 1.0 / 60.0;
    static constexpr std::uint64_t kDefaultSeed = 1;

    bool headless = false;
    double seconds = 0;  // game seconds a headless run lasts; 0 with a script: to its end
    double frameTime = kDefaultFrameTime;          // game seconds of one headless frame
    std::optional<std::filesystem::path> saveDir;  // default: the user's data folder
    std::optional<std::filesystem::path> assets;   // default: the source tree's assets
    std::uint64_t seed = kDefaultSeed;
    std::optional<LocalDateTime> now;  // start of a headless run's clock; default: real now
    std::optional<std::filesystem::path> dumpState;
    std::optional<std::filesystem::path> events;  // headless: the game's events as JSON lines
    std::optional<std::filesystem::path> screenshot;
    int frames = 0;  // windowed frames to draw before leaving; 0: until the window closes
    bool stats = false;
    int windowWidth = 0;  // window points; 0: the window's default size
    int windowHeight = 0;
    bool autoplay = false;                        // headless: the autopilot plays
    std::optional<std::filesystem::path> script;  // headless: input played from this file
    std::optional<std::filesystem::path> record;  // windowed: the play is written to this file
    std::optional<double> adFillRate;             // share of simulated ad loads that fill
    std::optional<ShowOutcome> adOutcome;         // how simulated full-screen ads end
    // Headless autoplay in sessions: the program starts afresh from the save for each one.
    bool sessions = false;
    int days = 0;  // days of the player model to play; 0: as long as --seconds says
    PlayerHabits habits;
    std::optional<std::filesystem::path> sessionDumps;  // a state dump per session in this folder
};

struct ParsedCommandLine {
    std::optional<Options> options;  // empty: leave at once with `exitStatus`
    int exitStatus = kExitSuccess;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);

}  // namespace depot
