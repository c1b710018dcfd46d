// Tests of the command line: every option is documented, good arguments fill the options, bad
// ones print the usage to the error stream and end with status 2.
#include "app/CommandLine.h"

#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace depot {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Keeps the parse result together with the text of both streams, so one call to Parse lets a test
// check the options, the exit status and where the text went.
struct Parsed {
    ParsedCommandLine result;
    std::string out;
    std::string err;
};

// Takes the arguments by value because the program's name has to go in front of them, as argv[0].
// The tests then list just what a user would type after the name.
Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "parcel-depot");
    std::ostringstream out;
    std::ostringstream err;
    ParsedCommandLine result =
        ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    // The streams are local, so their text is copied out with str() before they end.
    return Parsed{std::move(result), out.str(), err.str()};
}

// Help is the case where empty options do not mean an error: there is nothing to run, yet the
// status is success. A caller has to read exitStatus to tell the two apart.
TEST(CommandLine, helpDescribesEveryOption) {
    const Parsed parsed = Parse({"--help"});
    EXPECT_FALSE(parsed.result.options);
    EXPECT_EQ(parsed.result.exitStatus, kExitSuccess);
    EXPECT_TRUE(parsed.err.empty());
    for (const char* option :
         {"--headless", "--seconds", "--save-dir", "--assets", "--seed", "--now", "--dump-state",
          "--frame-time", "--screenshot", "--frames", "--stats", "--autoplay", "--script",
          "--ad-fill", "--ad-outcome", "--record", "--help"}) {
        EXPECT_THAT(parsed.out, HasSubstr(option));
    }
}

TEST(CommandLine, readsEveryOptionOfAHeadlessRun) {
    // The seed is 2^64 - 1, the largest an unsigned 64-bit number holds, and the date is a real
    // leap day. The bad arguments further down go one past each: a seed ending in 616 and February
    // 30.
    const Parsed parsed = Parse(
        {"--headless", "--seconds", "90", "--save-dir", "/tmp/save", "--assets", "/tmp/a", "--seed",
         "18446744073709551615", "--now", "2024-02-29 23:59:59", "--dump-state", "/tmp/state.json",
         "--frame-time", "0.02", "--ad-fill", "0.25", "--ad-outcome", "close"});
    // An ASSERT, since the next line dereferences the options. The error text is printed because
    // it says which argument was refused.
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const Options& options = *parsed.result.options;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.seconds, 90);
    // Compared exactly, with no tolerance: the text "0.02" must parse to the same double as the
    // literal.
    EXPECT_EQ(options.frameTime, 0.02);
    EXPECT_EQ(options.saveDir, std::filesystem::path("/tmp/save"));
    EXPECT_EQ(options.assets, std::filesystem::path("/tmp/a"));
    EXPECT_EQ(options.seed, 18446744073709551615u);
    EXPECT_EQ(options.now, LocalDateTime::Parse("2024-02-29 23:59:59"));
    EXPECT_EQ(options.dumpState, std::filesystem::path("/tmp/state.json"));
    EXPECT_EQ(options.adFillRate, 0.25);
    EXPECT_EQ(options.adOutcome, ShowOutcome::closeEarly);
    // Options that were not given stay empty, so code can tell "not given" from a given value.
    EXPECT_FALSE(options.events);
    EXPECT_FALSE(options.script);
    EXPECT_FALSE(options.sessionDumps);
}

TEST(CommandLine, readsTheEventsFile) {
    const Parsed parsed = Parse({"--headless", "--seconds", "1", "--events", "run.jsonl"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    EXPECT_EQ(parsed.result.options->events, std::filesystem::path("run.jsonl"));
}

// Zero seconds stands for no time limit. It comes from leaving --seconds out beside a script,
// while a typed "--seconds 0" is refused in the bad cases below.
TEST(CommandLine, aScriptRunWithNoTimeGivenLastsUntilTheScriptEnds) {
    const Parsed parsed = Parse({"--headless", "--script", "play.txt"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    EXPECT_EQ(parsed.result.options->seconds, 0) << "no time limit";
    EXPECT_EQ(parsed.result.options->script, std::filesystem::path("play.txt"));
    EXPECT_FALSE(Parse({"--headless", "--autoplay"}).result.options)
        << "the autopilot never ends by itself";
}

TEST(CommandLine, helpSaysStatsShowsFrameTimesAndDrawCalls) {
    const Parsed parsed = Parse({"--help"});
    // The line break and two spaces tie the search to the start of the option's own entry, so a
    // mention of --stats inside another description is not found.
    const std::size_t at = parsed.out.find("\n  --stats");
    ASSERT_NE(at, std::string::npos);
    // The entry runs to the next line that starts an option, so wrapped description lines belong
    // to it. Searching from at + 1 steps over the entry's own start. If --stats came last, find
    // would give npos and substr would cut the huge length down to the end of the text.
    const std::string line = parsed.out.substr(at, parsed.out.find("\n  --", at + 1) - at);
    EXPECT_THAT(line, HasSubstr("frame times"));
    EXPECT_THAT(line, HasSubstr("draw calls"));
    EXPECT_THAT(line, Not(HasSubstr("object counts")));
}

TEST(CommandLine, readsTheWindowSize) {
    const Parsed parsed = Parse({"--window-size", "1080x1920"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    EXPECT_EQ(parsed.result.options->windowWidth, 1080);
    EXPECT_EQ(parsed.result.options->windowHeight, 1920);
    // Both halves must be there, positive and within a limit, with nothing after them. A zero
    // width is refused when typed, though 0 is what the field holds when the option is left out.
    for (const char* bad : {"1080", "1080x", "x1920", "0x100", "-5x100", "100x100x3", "20000x10"}) {
        EXPECT_FALSE(Parse({"--window-size", bad}).result.options) << bad;
    }
}

TEST(CommandLine, leavesDefaultsForAWindowedRun) {
    const Parsed parsed =
        Parse({"--screenshot", "shot.png", "--frames", "3", "--stats", "--record", "play.txt"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const Options& options = *parsed.result.options;
    EXPECT_FALSE(options.headless);
    // Written as the same division, not as a rounded decimal, because the comparison is exact.
    EXPECT_EQ(options.frameTime, 1.0 / 60.0);
    EXPECT_EQ(options.seed, 1u);
    EXPECT_FALSE(options.saveDir);
    EXPECT_FALSE(options.now);
    EXPECT_EQ(options.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(options.frames, 3);
    EXPECT_TRUE(options.stats);
    EXPECT_EQ(options.record, std::filesystem::path("play.txt"));
    // Empty and not 1.0: with no rate on the command line, the one from the ad settings stays in
    // force.
    EXPECT_FALSE(options.adFillRate);
    EXPECT_EQ(options.windowWidth, 0) << "the window's default size";
}

TEST(CommandLine, badArgumentsPrintTheUsageAndEndWithStatus2) {
    // The problem is a piece of text the error output must contain, and it also labels the case
    // when a check fails.
    struct Case {
        std::vector<const char*> args;
        std::string problem;
    };
    // Some of these look valid to a simple parser. "inf" and "nan" are read as numbers by the
    // standard library, and nan makes every < and > comparison false, so it can slip through a
    // range check. strtoull would turn the seed "-1" into a huge number. "1e12" is a fine number
    // of seconds but gives 6e13 frames at 1/60 s each.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--headless"}, "--headless needs --seconds"},
        {{"--headless", "--seconds", "0"}, "--seconds"},
        {{"--headless", "--seconds", "-3"}, "--seconds"},
        {{"--headless", "--seconds", "inf"}, "--seconds"},
        {{"--headless", "--seconds", "ten"}, "--seconds"},
        {{"--headless", "--seconds", "5", "--frame-time", "0"}, "--frame-time"},
        {{"--headless", "--seconds", "1e12"}, "too many frames"},
        {{"--headless", "--seconds", "5", "--now", "2024-02-30 10:00:00"}, "--now"},
        {{"--headless", "--seconds", "5", "--now", "tomorrow"}, "--now"},
        {{"--headless", "--seconds", "5", "--seed", "-1"}, "--seed"},
        {{"--headless", "--seconds", "5", "--seed", "18446744073709551616"}, "--seed"},
        {{"--seconds", "5"}, "--headless"},
        {{"--dump-state", "x.json"}, "--headless"},
        {{"--events", "x.jsonl"}, "--headless"},
        {{"--headless", "--seconds", "5", "--screenshot", "x.png"}, "--screenshot"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "3.5"}, "--frames"},
        {{"--ad-fill", "1.5"}, "--ad-fill"},
        {{"--ad-fill", "-0.1"}, "--ad-fill"},
        {{"--ad-fill", "nan"}, "--ad-fill"},
        {{"--ad-outcome", "sometimes"}, "--ad-outcome"},
        {{"--headless", "--seconds", "5", "--record", "play.txt"}, "--record"},
        {{"--record", "play.txt", "--ad-fill", "0.5"}, "excludes"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.problem);
        const Parsed parsed = Parse(bad.args);
        EXPECT_FALSE(parsed.result.options);
        EXPECT_EQ(parsed.result.exitStatus, kExitFailure);
        EXPECT_THAT(parsed.err, HasSubstr(bad.problem));
        EXPECT_THAT(parsed.err, HasSubstr("Usage: parcel-depot"));
        // The usage goes to one stream only: standard output for --help, the error stream for a
        // mistake.
        EXPECT_TRUE(parsed.out.empty());
    }
}

}  // namespace
}  // namespace depot

namespace depot {
namespace {

TEST(CommandLine, readsTheSessionOptionsAndNeedsTheAutopilotForThem) {
    const Parsed help = Parse({"--help"});
    for (const char* option : {"--sessions", "--days", "--session-minutes", "--sessions-per-day",
                               "--break-minutes", "--session-dumps"}) {
        EXPECT_THAT(help.out, HasSubstr(option));
    }
    // There is no --seconds here: with --sessions, the number of days sets the length of the run.
    // Session minutes may have a fraction, as 4.5 shows.
    const Parsed parsed =
        Parse({"--headless", "--autoplay", "--sessions", "--days", "3", "--session-minutes", "4.5",
               "--sessions-per-day", "8", "--break-minutes", "30", "--session-dumps", "dumps"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const Options& options = *parsed.result.options;
    EXPECT_TRUE(options.sessions);
    EXPECT_EQ(options.days, 3);
    EXPECT_EQ(options.habits.sessionMinutes, 4.5);
    EXPECT_EQ(options.habits.sessionsPerDay, 8);
    EXPECT_EQ(options.habits.breakMinutes, 30.0);
    EXPECT_EQ(options.sessionDumps, std::filesystem::path("dumps"));

    struct Case {
        std::vector<const char*> args;
        std::string problem;
    };
    // Each of the first three leaves out one thing the others need: the autopilot, --sessions
    // itself, then any length for the run. The last three have all of that and give a value out of
    // range.
    const std::vector<Case> cases = {
        {{"--headless", "--seconds", "5", "--sessions"}, "--autoplay"},
        {{"--headless", "--autoplay", "--days", "2"}, "--sessions"},
        {{"--headless", "--autoplay", "--sessions"}, "--headless needs --seconds"},
        {{"--headless", "--autoplay", "--sessions", "--days", "0"}, "--days"},
        {{"--headless", "--autoplay", "--sessions", "--days", "2", "--session-minutes", "0"},
         "--session-minutes"},
        {{"--headless", "--autoplay", "--sessions", "--days", "2", "--sessions-per-day", "-1"},
         "--sessions-per-day"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.problem);
        const Parsed failed = Parse(bad.args);
        EXPECT_FALSE(failed.result.options);
        EXPECT_EQ(failed.result.exitStatus, kExitFailure);
        EXPECT_THAT(failed.err, HasSubstr(bad.problem));
    }
}

}  // namespace
}  // namespace depot
