// CommandLine: one table row per option, read into CLI11 by one loop; then the checks that
// concern several options at once.
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <CLI/CLI.hpp>

namespace depot {

namespace {

// More frames than this would run for days; it also keeps the frame count within range.
constexpr double kMostHeadlessFrames = 1e10;
// Bounds of the player model's settings.
constexpr double kMostMinutes = 7 * 24 * 60.0;
// CheckCount's message spells this bound out as 1000, so the two have to change together.
constexpr int kMostDaysOrSessions = 1000;
// Applies to each side alone: 16384x16384 passes and 16385x1 does not.
constexpr int kLargestWindowSide = 16384;

// The whole text as a finite number, or nothing.
std::optional<double> ParseNumber(const std::string& text) {
    // std::stod throws invalid_argument for text that starts with no number and out_of_range for
    // one too large for a double, such as "1e999". Both derive from logic_error, so the one catch
    // turns either into nothing.
    try {
        std::size_t used = 0;
        const double number = std::stod(text, &used);
        // std::stod stops at the first character it cannot use and reports no error for the rest,
        // so "5s" would pass as 5 without the length test (1 character used of 2). It also reads
        // "inf" and "nan" as numbers, which isfinite keeps out.
        if (used == text.size() && std::isfinite(number)) {
            return number;
        }
    } catch (const std::logic_error&) {
        // not a number
    }
    return std::nullopt;
}

// The whole text as a whole number of type T (digits only: no sign for an unsigned T), or
// nothing. CLI11 itself would take "-4" for a seed or wrap an overlong number.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    // std::from_chars skips no leading space, takes no plus sign, and reports a number too large
    // for T instead of wrapping it. For a signed T it does accept a minus, so the callers test the
    // lower bound themselves.
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // A good number that ends early is refused too: for "12x" there is no problem code, but `stop`
    // points at the x and not at the end.
    if (text.empty() || problem != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// "WIDTHxHEIGHT" in window points, each from 1 to kLargestWindowSide, or nothing.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    // Splits at the first lower-case x: "540x960" gives "540" and "960", while "1x2x3" gives "1"
    // and "2x3", which ParseWhole then refuses. An empty side, as in "540x", is refused the same
    // way.
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = ParseWhole<int>(std::string_view(text).substr(0, cross));
    const std::optional<int> height = ParseWhole<int>(std::string_view(text).substr(cross + 1));
    // Takes the optional itself, so a side that did not parse and a side out of range get the same
    // answer.
    const auto fits = [](std::optional<int> side) {
        return side && *side >= 1 && *side <= kLargestWindowSide;
    };
    if (!fits(width) || !fits(height)) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

// Each check returns what a good value looks like when the text is not one, else "".
using Check = std::string (*)(const std::string&);

// Zero has to be refused here because --frame-time uses this check as well, and the frame time is
// later a divisor, both in ParseCommandLine and in the headless frame count.
std::string CheckPositiveSeconds(const std::string& text) {
    const std::optional<double> seconds = ParseNumber(text);
    return seconds && *seconds > 0 ? "" : "expected a number of seconds greater than 0";
}

// The upper bound needs no test of its own: 18446744073709551615 is the largest 64-bit value, and
// ParseWhole gives nothing for the next number up.
std::string CheckSeed(const std::string& text) {
    return ParseWhole<std::uint64_t>(text) ? ""
                                           : "expected a whole number from 0 to "
                                             "18446744073709551615";
}

std::string CheckTime(const std::string& text) {
    return LocalDateTime::Parse(text) ? "" : "expected a time as \"YYYY-MM-DD HH:MM:SS\"";
}

// Only the lower bound is compared, since 2147483648 already fails to parse as an int. Zero is
// refused because Options::frames keeps it for "until the window closes".
std::string CheckFrameCount(const std::string& text) {
    const std::optional<int> frames = ParseWhole<int>(text);
    return frames && *frames > 0 ? "" : "expected a whole number of frames from 1 to 2147483647";
}

std::string CheckWindowSize(const std::string& text) {
    return ParseWindowSize(text) ? "" : "expected WIDTHxHEIGHT in window points, as 540x960";
}

// Both ends are good values: 0 fills no load and 1 fills each of them.
std::string CheckFillRate(const std::string& text) {
    const std::optional<double> rate = ParseNumber(text);
    return rate && *rate >= 0 && *rate <= 1 ? "" : "expected a share from 0 to 1";
}

std::string CheckOutcome(const std::string& text) {
    return ParseShowOutcome(text) ? "" : "expected complete, close or fail";
}

// Serves --days and --sessions-per-day. Zero is refused because Options::days keeps it for a run
// whose length --seconds gives.
std::string CheckCount(const std::string& text) {
    const std::optional<int> count = ParseWhole<int>(text);
    return count && *count > 0 && *count <= kMostDaysOrSessions
               ? ""
               : "expected a whole number from 1 to 1000";
}

// The limit is 7 * 24 * 60 = 10080 minutes, itself still allowed; 10081 is refused.
std::string CheckPositiveMinutes(const std::string& text) {
    const std::optional<double> minutes = ParseNumber(text);
    return minutes && *minutes > 0 && *minutes <= kMostMinutes
               ? ""
               : "expected a number of minutes greater than 0, at most a week";
}

// Where an option's value goes. A flag is bound to its bool; every other value is read as
// text, checked, and then stored in the field of its type.
struct WindowSize {};  // windowWidth and windowHeight
using Field =
    std::variant<bool Options::*, double Options::*, int Options::*, std::uint64_t Options::*,
                 std::optional<double> Options::*, std::optional<std::filesystem::path> Options::*,
                 std::optional<LocalDateTime> Options::*, std::optional<ShowOutcome> Options::*,
                 WindowSize, double PlayerHabits::*, int PlayerHabits::*>;

// One row drives both AddOptions and PutInto. A flag is told by the bool alternative of `field`,
// not by a null `value`, so any other row must name its value. Where `field` is a plain number or
// WindowSize, `check` must refuse whatever the matching parser refuses, because PutInto uses the
// parsed result without testing it. `needs` and `excludes` must spell the name of another row
// exactly, since CLI11 looks them up by name.
struct OptionRow {
    const char* name = nullptr;
    const char* value = nullptr;  // the value's name in the usage; nullptr for a flag
    const char* help = nullptr;
    Field field;
    Check check = nullptr;           // nullptr: any text
    const char* needs = nullptr;     // an option without which this one is refused
    const char* excludes = nullptr;  // an option that cannot come with this one (either way)
};

// These names are used again outside their own row, in `needs`, in `excludes` or in
// ParseCommandLine's `given`; sharing a constant keeps the spellings equal. Options named just
// once stay as literals in the table.
constexpr const char* kHeadless = "--headless";
constexpr const char* kSeconds = "--seconds";
constexpr const char* kAutoplay = "--autoplay";
constexpr const char* kScript = "--script";
constexpr const char* kRecord = "--record";
constexpr const char* kSessions = "--sessions";
constexpr const char* kDays = "--days";

// The options in the order the usage lists them.
const OptionRow kOptionRows[] = {
    {kHeadless, nullptr,
     "Run without a window, as fast as possible, for the game time given by --seconds",
     &Options::headless},
    {kSeconds, "SECONDS",
     "How many seconds of game time a headless run lasts (with --script and no --seconds: "
     "until the script ends)",
     &Options::seconds, CheckPositiveSeconds, kHeadless},
    {"--frame-time", "SECONDS", "Game seconds of one frame of a headless run (default 1/60)",
     &Options::frameTime, CheckPositiveSeconds, kHeadless},
    {"--save-dir", "DIR",
     "Folder of the save file and the log; made if missing (default: your data folder)",
     &Options::saveDir},
    {"--assets", "DIR", "Folder of the scene and prefab files (default: the source tree's)",
     &Options::assets},
    {"--seed", "N", "Seed of the game's random numbers, so a run can be repeated (default 1)",
     &Options::seed, CheckSeed},
    {"--now", "TIME",
     "Device time a headless run starts at, as \"YYYY-MM-DD HH:MM:SS\" (default: the time now)",
     &Options::now, CheckTime, kHeadless},
    {"--dump-state", "FILE", "Write the game's state as JSON to this file after the run",
     &Options::dumpState, nullptr, kHeadless},
    {"--events", "FILE",
     "Write each thing that happens in the game (a purchase, a level up, a car sent, ...) to "
     "this file as one JSON object a line",
     &Options::events, nullptr, kHeadless},
    {"--screenshot", "FILE", "Save a PNG picture of the window after the last frame",
     &Options::screenshot, nullptr, nullptr, kHeadless},
    {"--frames", "N", "Draw this many frames in the window, then leave", &Options::frames,
     CheckFrameCount, nullptr, kHeadless},
    {"--stats", nullptr, "Print the frame times and draw calls of the window once a second",
     &Options::stats, nullptr, nullptr, kHeadless},
    {"--window-size", "WxH", "Size of the window in points, as WIDTHxHEIGHT (default 540x960)",
     WindowSize{}, CheckWindowSize, nullptr, kHeadless},
    {kAutoplay, nullptr, "Headless: let the autopilot play, printing what happens",
     &Options::autoplay, nullptr, kHeadless, kScript},
    {kScript, "FILE",
     "Headless: play the input in this file, one command a line: wait SECONDS, joystick H V, "
     "finger down|up, goto \"PATH\" (a test aid: puts the courier on that object), tap "
     "\"PATH\", ad complete|close|fail|nofill, pause, resume, dump FILE; also wait N frames, "
     "close ad, sound on|off, and first seed N and now \"TIME\" (in place of --seed and --now)",
     &Options::script, nullptr, kHeadless},
    {kRecord, "FILE",
     "Window: write the play to this file as a script, which --headless --script replays to "
     "the same state (frames are 1/60 s each)",
     &Options::record, nullptr, nullptr, kHeadless},
    // A recorded play is replayed with the ads' fills the settings give.
    {"--ad-fill", "SHARE",
     "Share of simulated ad loads that fill, from 0 to 1 (default from settings)",
     &Options::adFillRate, CheckFillRate, nullptr, kRecord},
    {"--ad-outcome", "END",
     "How simulated full-screen ads end: complete, close or fail (default from settings)",
     &Options::adOutcome, CheckOutcome},
    {kSessions, nullptr,
     "Headless, with --autoplay: play in sessions as a player does, leaving the app and "
     "starting it afresh from the save after each break; --seconds then counts the play time "
     "of all sessions",
     &Options::sessions, nullptr, kAutoplay},
    {kDays, "N", "With --sessions: play this many days of the player model", &Options::days,
     CheckCount, kSessions},
    {"--session-minutes", "MINUTES", "With --sessions: the mean length of a session (default 7)",
     &PlayerHabits::sessionMinutes, CheckPositiveMinutes, kSessions},
    {"--sessions-per-day", "N", "With --sessions: sessions in a day before the night (default 6)",
     &PlayerHabits::sessionsPerDay, CheckCount, kSessions},
    {"--break-minutes", "MINUTES",
     "With --sessions: the mean break between two sessions of a day (default 150)",
     &PlayerHabits::breakMinutes, CheckPositiveMinutes, kSessions},
    {"--session-dumps", "DIR",
     "With --sessions: write the state at the end of each session to DIR/session-N.json",
     &Options::sessionDumps, nullptr, kSessions},
};

// Joins several lambdas into one object that has all their call operators, so that std::visit
// picks the one for the type held in the variant. As PutInto has no catch-all lambda, a new kind
// of Field does not compile until it is handled there.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets `Overloaded{...}` take its template arguments from the lambdas, which C++17 does not work
// out for an aggregate without this guide.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Stores a value that passed its row's check.
void PutInto(const Field& field, const std::string& text, Options& options) {
    std::visit(
        Overloaded{
            [](bool Options::*) {},  // bound to CLI11 itself
            [&](double Options::*member) { options.*member = *ParseNumber(text); },
            [&](int Options::*member) { options.*member = *ParseWhole<int>(text); },
            [&](std::uint64_t Options::*member) {
                // Parsed a second time, since a check hands back only a message and not the value.
                // The row's CheckSeed has accepted the text, so there is a value to dereference.
                options.*member = *ParseWhole<std::uint64_t>(text);
            },
            [&](std::optional<double> Options::*member) { options.*member = ParseNumber(text); },
            [&](std::optional<std::filesystem::path> Options::*member) { options.*member = text; },
            [&](std::optional<LocalDateTime> Options::*member) {
                // The field is itself optional, so the parser's result is stored as it comes, with
                // no dereference.
                options.*member = LocalDateTime::Parse(text);
            },
            [&](std::optional<ShowOutcome> Options::*member) {
                options.*member = ParseShowOutcome(text);
            },
            [&](WindowSize) {
                // One text fills two fields: "540x960" sets windowWidth to 540 and windowHeight to
                // 960.
                std::tie(options.windowWidth, options.windowHeight) = *ParseWindowSize(text);
            },
            [&](double PlayerHabits::*member) { options.habits.*member = *ParseNumber(text); },
            [&](int PlayerHabits::*member) { options.habits.*member = *ParseWhole<int>(text); },
        },
        field);
}

// Declares each row's option in `app`: a flag bound to its bool, any other option to its text
// in `texts`, with its check; then the options each one needs or excludes, once all are there.
std::vector<CLI::Option*> AddOptions(CLI::App& app, Options& options,
                                     std::vector<std::string>& texts) {
    // Kept in table order, flags included, so that added[i], texts[i] and kOptionRows[i] speak of
    // the same option. Both the second loop below and ParseCommandLine rely on that.
    std::vector<CLI::Option*> added;
    for (std::size_t i = 0; i < std::size(kOptionRows); ++i) {
        const OptionRow& row = kOptionRows[i];
        if (const auto* flag = std::get_if<bool Options::*>(&row.field)) {
            // CLI11 keeps a reference to the bool and sets it during the parse, so `options` must
            // stay in place until then. The flag's slot in `texts` stays empty.
            added.push_back(app.add_flag(row.name, options.*(*flag), row.help));
            continue;
        }
        // CLI11 keeps a reference to texts[i] as well; the caller must have sized `texts` to the
        // whole table and must not resize it before the parse.
        CLI::Option* option = app.add_option(row.name, texts[i], row.help)->type_name(row.value);
        if (row.check) {
            // CLI11 takes an empty result as a pass and any other text as the message of a parse
            // error, which ParseCommandLine prints above the usage.
            option->check(row.check);
        }
        added.push_back(option);
    }
    // Needs a loop of its own because CLI11 throws for a name it does not know yet: --autoplay
    // excludes --script, which stands in a later row.
    for (std::size_t i = 0; i < std::size(kOptionRows); ++i) {
        if (kOptionRows[i].needs) {
            added[i]->needs(kOptionRows[i].needs);
        }
        if (kOptionRows[i].excludes) {
            added[i]->excludes(kOptionRows[i].excludes);
        }
    }
    return added;
}

}  // namespace

// Works in three steps: CLI11 parses and applies each row's check, needs and excludes; the
// accepted texts are stored in `options`; and the rules that weigh several options together run
// last, when the values are in place.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
    Options options;
    CLI::App app{
        "Parcel Depot: run a parcel depot. Without --headless the game opens its window and "
        "plays from the save in your data folder.",
        "parcel-depot"};
    // Made at full length before AddOptions, as CLI11 holds references to the elements.
    std::vector<std::string> texts(std::size(kOptionRows));
    const std::vector<CLI::Option*> added = AddOptions(app, options, texts);

    // Shared by CLI11's own errors and the tests further down, so they all print the problem first
    // and the usage after it.
    const auto usageError = [&](const std::string& problem) {
        err << "parcel-depot: " << problem << "\n\n" << app.help();
        return ParsedCommandLine{std::nullopt, kExitFailure};
    };
    try {
        // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
        // would print to `err` and end with kExitFailure.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return ParsedCommandLine{std::nullopt, kExitSuccess};
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    for (std::size_t i = 0; i < std::size(kOptionRows); ++i) {
        // An option that was not given must be skipped: its text is empty, which the number
        // parsers refuse, and its field has to keep the default from Options.
        if (added[i]->count() > 0) {
            PutInto(kOptionRows[i].field, texts[i], options);
        }
    }
    // Asks whether the option was typed, whatever its value. The name must be one of the table's,
    // as get_option throws for an unknown one.
    const auto given = [&app](const char* name) { return app.get_option(name)->count() > 0; };
    // Testing --days is enough to recognise a session run with a length, because it needs
    // --sessions, which needs --autoplay, which needs --headless. With --sessions but no --days,
    // --seconds is still required.
    if (options.headless && !given(kSeconds) && !given(kScript) && !given(kDays)) {
        return usageError(
            "--headless needs --seconds (or a --script, which runs to its end, or --sessions "
            "with --days)");
    }
    // At the default 1/60 s a frame, the limit is reached at about 167 million game seconds. A
    // quotient that overflows to infinity is refused too, and a run without --seconds passes with
    // 0.
    if (options.headless && options.seconds / options.frameTime > kMostHeadlessFrames) {
        return usageError("--seconds over --frame-time makes too many frames");
    }
    return ParsedCommandLine{options, kExitSuccess};
}

}  // namespace depot
