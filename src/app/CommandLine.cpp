#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include <CLI/CLI.hpp>

namespace depot {

namespace {

// More frames than this would run for days; it also keeps the frame count within range.
constexpr double kMostHeadlessFrames = 1e10;
// Bounds of the player model's settings.
constexpr double kMostMinutes = 7 * 24 * 60.0;
constexpr int kMostDaysOrSessions = 1000;

std::string CheckTime(const std::string& text) {
    return LocalDateTime::Parse(text) ? "" : "expected a time as \"YYYY-MM-DD HH:MM:SS\"";
}

// The whole text as a finite number, or nothing.
std::optional<double> ParseNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        const double number = std::stod(text, &used);
        if (used == text.size() && std::isfinite(number)) {
            return number;
        }
    } catch (const std::logic_error&) {
        // not a number
    }
    return std::nullopt;
}

std::string CheckPositiveSeconds(const std::string& text) {
    const std::optional<double> seconds = ParseNumber(text);
    return seconds && *seconds > 0 ? "" : "expected a number of seconds greater than 0";
}

// Digits only, within 64 bits (CLI11 itself would take "-4" or wrap an overlong number).
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, seed);
    if (text.empty() || problem != std::errc() || stop != end) {
        return std::nullopt;
    }
    return seed;
}

std::string CheckSeed(const std::string& text) {
    return ParseSeed(text) ? "" : "expected a whole number from 0 to 18446744073709551615";
}

std::string CheckFrameCount(const std::string& text) {
    int frames = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, frames);
    if (!text.empty() && problem == std::errc() && stop == end && frames > 0) {
        return "";
    }
    return "expected a whole number of frames from 1 to 2147483647";
}

// "WIDTHxHEIGHT" in window points, each from 1 to 16384, or nothing.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    constexpr int kLargest = 16384;
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    const char* end = text.data() + text.size();
    const auto [widthEnd, widthProblem] = std::from_chars(text.data(), text.data() + cross, width);
    const auto [heightEnd, heightProblem] = std::from_chars(text.data() + cross + 1, end, height);
    if (widthProblem != std::errc() || heightProblem != std::errc() ||
        widthEnd != text.data() + cross || heightEnd != end || width < 1 || height < 1 ||
        width > kLargest || height > kLargest) {
        return std::nullopt;
    }
    return std::pair{width, height};
}

std::string CheckWindowSize(const std::string& text) {
    return ParseWindowSize(text) ? "" : "expected WIDTHxHEIGHT in window points, as 540x960";
}

std::string CheckFillRate(const std::string& text) {
    const std::optional<double> rate = ParseNumber(text);
    return rate && *rate >= 0 && *rate <= 1 ? "" : "expected a share from 0 to 1";
}

std::string CheckPositiveMinutes(const std::string& text) {
    const std::optional<double> minutes = ParseNumber(text);
    return minutes && *minutes > 0 && *minutes <= kMostMinutes
               ? ""
               : "expected a number of minutes greater than 0, at most a week";
}

std::string CheckCount(const std::string& text) {
    int count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, count);
    if (!text.empty() && problem == std::errc() && stop == end && count > 0 &&
        count <= kMostDaysOrSessions) {
        return "";
    }
    return "expected a whole number from 1 to 1000";
}

std::string CheckOutcome(const std::string& text) {
    return ParseShowOutcome(text) ? "" : "expected complete, close or fail";
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
    Options options;
    std::string saveDir;
    std::string assets;
    std::string now;
    std::string dumpState;
    std::string events;
    std::string screenshot;
    std::string seed;
    std::string script;
    std::string record;
    std::string adOutcome;
    std::string windowSize;

    CLI::App app{
        "Parcel Depot: run a parcel depot. Without --headless the game opens its window and "
        "plays from the save in your data folder.",
        "parcel-depot"};
    auto* headless = app.add_flag(
        "--headless", options.headless,
        "Run without a window, as fast as possible, for the game time given by --seconds");
    auto* seconds = app.add_option("--seconds", options.seconds,
                                   "How many seconds of game time a headless run lasts "
                                   "(with --script and no --seconds: until the script ends)")
                        ->check(CheckPositiveSeconds)
                        ->type_name("SECONDS");
    auto* frameTime = app.add_option("--frame-time", options.frameTime,
                                     "Game seconds of one frame of a headless run (default 1/60)")
                          ->check(CheckPositiveSeconds)
                          ->type_name("SECONDS");
    auto* saveDirOption =
        app.add_option(
               "--save-dir", saveDir,
               "Folder of the save file and the log; made if missing (default: your data folder)")
            ->type_name("DIR");
    auto* assetsOption =
        app.add_option("--assets", assets,
                       "Folder of the scene and prefab files (default: the source tree's)")
            ->type_name("DIR");
    auto* seedOption =
        app.add_option("--seed", seed,
                       "Seed of the game's random numbers, so a run can be repeated (default 1)")
            ->check(CheckSeed)
            ->type_name("N");
    auto* nowOption =
        app.add_option("--now", now,
                       "Device time a headless run starts at, as \"YYYY-MM-DD HH:MM:SS\" "
                       "(default: the time now)")
            ->check(CheckTime)
            ->type_name("TIME");
    auto* dumpOption = app.add_option("--dump-state", dumpState,
                                      "Write the game's state as JSON to this file after the run")
                           ->type_name("FILE");
    auto* eventsOption =
        app.add_option("--events", events,
                       "Write each thing that happens in the game (a purchase, a level up, a car "
                       "sent, ...) to this file as one JSON object a line")
            ->type_name("FILE");
    auto* screenshotOption = app.add_option("--screenshot", screenshot,
                                            "Save a PNG picture of the window after the last frame")
                                 ->type_name("FILE");
    auto* framesOption = app.add_option("--frames", options.frames,
                                        "Draw this many frames in the window, then leave")
                             ->check(CheckFrameCount)
                             ->type_name("N");
    auto* statsOption =
        app.add_flag("--stats", options.stats,
                     "Print the frame times and draw calls of the window once a second");
    auto* windowSizeOption =
        app.add_option("--window-size", windowSize,
                       "Size of the window in points, as WIDTHxHEIGHT (default 540x960)")
            ->check(CheckWindowSize)
            ->type_name("WxH");
    auto* autoplayOption = app.add_flag("--autoplay", options.autoplay,
                                        "Headless: let the autopilot play, printing what happens");
    auto* scriptOption =
        app.add_option(
               "--script", script,
               "Headless: play the input in this file, one command a line: wait SECONDS, "
               "joystick H V, finger down|up, goto \"PATH\" (a test aid: puts the courier "
               "on that object), tap \"PATH\", ad complete|close|fail|nofill, pause, resume, "
               "dump FILE; also wait N frames, close ad, sound on|off, and first seed N and "
               "now \"TIME\" (in place of --seed and --now)")
            ->type_name("FILE");
    auto* recordOption =
        app.add_option("--record", record,
                       "Window: write the play to this file as a script, which --headless "
                       "--script replays to the same state (frames are 1/60 s each)")
            ->type_name("FILE");
    auto* adFillOption =
        app.add_option("--ad-fill", options.adFillRate,
                       "Share of simulated ad loads that fill, from 0 to 1 (default from settings)")
            ->check(CheckFillRate)
            ->type_name("SHARE");
    auto* adOutcomeOption =
        app.add_option("--ad-outcome", adOutcome,
                       "How simulated full-screen ads end: complete, close or fail "
                       "(default from settings)")
            ->check(CheckOutcome)
            ->type_name("END");
    std::string sessionDumps;
    auto* sessionsOption =
        app.add_flag("--sessions", options.sessions,
                     "Headless, with --autoplay: play in sessions as a player does, leaving the "
                     "app and starting it afresh from the save after each break; --seconds then "
                     "counts the play time of all sessions");
    auto* daysOption = app.add_option("--days", options.days,
                                      "With --sessions: play this many days of the player model")
                           ->check(CheckCount)
                           ->type_name("N");
    auto* sessionMinutesOption =
        app.add_option("--session-minutes", options.habits.sessionMinutes,
                       "With --sessions: the mean length of a session (default 7)")
            ->check(CheckPositiveMinutes)
            ->type_name("MINUTES");
    auto* sessionsPerDayOption =
        app.add_option("--sessions-per-day", options.habits.sessionsPerDay,
                       "With --sessions: sessions in a day before the night (default 6)")
            ->check(CheckCount)
            ->type_name("N");
    auto* breakMinutesOption =
        app.add_option("--break-minutes", options.habits.breakMinutes,
                       "With --sessions: the mean break between two sessions of a day "
                       "(default 150)")
            ->check(CheckPositiveMinutes)
            ->type_name("MINUTES");
    auto* sessionDumpsOption =
        app.add_option("--session-dumps", sessionDumps,
                       "With --sessions: write the state at the end of each session to "
                       "DIR/session-N.json")
            ->type_name("DIR");
    sessionsOption->needs(autoplayOption);
    for (CLI::Option* sessionOnly : {daysOption, sessionMinutesOption, sessionsPerDayOption,
                                     breakMinutesOption, sessionDumpsOption}) {
        sessionOnly->needs(sessionsOption);
    }
    // A replay draws the ads' fills as the settings say.
    recordOption->excludes(adFillOption);
    autoplayOption->needs(headless);
    scriptOption->needs(headless);
    autoplayOption->excludes(scriptOption);
    seconds->needs(headless);
    frameTime->needs(headless);
    nowOption->needs(headless);
    dumpOption->needs(headless);
    eventsOption->needs(headless);
    for (CLI::Option* windowOnly :
         {screenshotOption, framesOption, statsOption, windowSizeOption, recordOption}) {
        windowOnly->excludes(headless);
    }

    const auto usageError = [&](const std::string& problem) {
        err << "parcel-depot: " << problem << "\n\n" << app.help();
        return ParsedCommandLine{std::nullopt, kExitFailure};
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return ParsedCommandLine{std::nullopt, kExitSuccess};
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    if (options.headless && seconds->count() == 0 && scriptOption->count() == 0 &&
        daysOption->count() == 0) {
        return usageError(
            "--headless needs --seconds (or a --script, which runs to its end, or --sessions "
            "with --days)");
    }
    if (sessionDumpsOption->count() > 0) {
        options.sessionDumps = sessionDumps;
    }
    if (options.headless && options.seconds / options.frameTime > kMostHeadlessFrames) {
        return usageError("--seconds over --frame-time makes too many frames");
    }
    if (saveDirOption->count() > 0) {
        options.saveDir = saveDir;
    }
    if (assetsOption->count() > 0) {
        options.assets = assets;
    }
    if (seedOption->count() > 0) {
        options.seed = ParseSeed(seed).value();
    }
    if (nowOption->count() > 0) {
        options.now = LocalDateTime::Parse(now);
    }
    if (dumpOption->count() > 0) {
        options.dumpState = dumpState;
    }
    if (eventsOption->count() > 0) {
        options.events = events;
    }
    if (screenshotOption->count() > 0) {
        options.screenshot = screenshot;
    }
    if (scriptOption->count() > 0) {
        options.script = script;
    }
    if (recordOption->count() > 0) {
        options.record = record;
    }
    if (windowSizeOption->count() > 0) {
        std::tie(options.windowWidth, options.windowHeight) = *ParseWindowSize(windowSize);
    }
    if (adOutcomeOption->count() > 0) {
        options.adOutcome = ParseShowOutcome(adOutcome);
    }
    return ParsedCommandLine{options, kExitSuccess};
}

}  // namespace depot
