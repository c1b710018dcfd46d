// Reading a script needs no game: every command line reads into its typed command with its line
// number, comments and blank lines are passed over, and every malformed line is refused with the
// file and line named before any run starts.
#include "app/ScriptParser.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/loader/ScratchFolder.h"

namespace depot {
namespace {

using Kind = ScriptCommand::Kind;

struct BadLine {
    const char* text;
    // The message alone; the test puts the file name and line number in front.
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup and prints the script line for a failing case
// instead of the struct's raw bytes.
void PrintTo(const BadLine& line, std::ostream* out) {
    *out << line.text;
}

class ScriptParseTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseTest, refusesTheLineWithItsNumber) {
    const std::string text = std::string("# a comment\njoystick 0 1\n\n") + GetParam().text + "\n";
    const ScriptParser::Parsed parsed = ScriptParser::Parse(text, "script.txt");
    EXPECT_FALSE(parsed.script);
    EXPECT_EQ(parsed.error, std::string("script.txt:4: ") + GetParam().error);
}

// A number must use up its whole word, so "2x" fails, and "nan" is refused although C parsers
// accept it. February 30 has the right shape but is no real day. "seed -1" also stands after a
// command, yet its error is about the value, so the value is checked before the place.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseTest,
    ::testing::Values(
        BadLine{"jump 3", "unknown command \"jump\""},
        BadLine{"wait", "wait needs a number of seconds"},
        BadLine{"wait soon", "\"soon\" is not a number"},
        BadLine{"wait 2x", "\"2x\" is not a number"},
        BadLine{"wait -1", "wait needs seconds of 0 or more"},
        BadLine{"wait 1 2", "wait takes a number of seconds; \"2\" is left over"},
        BadLine{"joystick 1", "joystick needs two axes, H and V"},
        BadLine{"joystick 1 nan", "\"nan\" is not a number"},
        BadLine{"joystick 1.5 0", "joystick axes go from -1 to 1"},
        BadLine{"finger sideways", "finger needs down or up, not \"sideways\""},
        BadLine{"goto \"Depot/Table", "unterminated quote"},
        BadLine{"goto Depot", "goto needs an object path in double quotes"},
        BadLine{"tap", "tap needs an object path in double quotes"},
        BadLine{"ad later", "ad needs complete, close, fail or nofill, not \"later\""},
        BadLine{"pause now", "pause takes nothing"}, BadLine{"resume 1", "resume takes nothing"},
        BadLine{"dump", "dump needs a file"},
        BadLine{"wait 1.5 frames", "\"1.5\" is not a whole number of frames"},
        BadLine{"wait -2 frames", "\"-2\" is not a whole number of frames"},
        BadLine{"wait 20000000000 frames", "wait takes at most 10000000000 frames"},
        BadLine{"close door", "close needs ad (close ad)"},
        BadLine{"sound loud", "sound needs on or off, not \"loud\""},
        BadLine{"seed -1",
                "seed needs a whole number from 0 to "
                "18446744073709551615, not \"-1\""},
        BadLine{"now 2024-03-01",
                "now needs a time in double quotes, as "
                "\"2024-03-01 09:00:00\""},
        BadLine{"now \"2024-02-30 09:00:00\"",
                "now needs a time in double quotes, "
                "as \"2024-03-01 09:00:00\""},
        BadLine{"seed 3", "seed must come before every other command"},
        BadLine{"now \"2024-03-01 09:00:00\"", "now must come before every other command"}));

struct GoodLine {
    const char* text;
    ScriptCommand command;  // as read from the first line
};

void PrintTo(const GoodLine& line, std::ostream* out) {
    *out << line.text;
}

class ScriptReadTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptReadTest, readsTheLineIntoItsCommand) {
    const ScriptParser::Parsed parsed = ScriptParser::Parse(GetParam().text, "script.txt");
    // Stops here on a refused line, since the checks below dereference the script.
    ASSERT_TRUE(parsed.script) << parsed.error;
    ASSERT_EQ(parsed.script->commands.size(), 1u);
    EXPECT_EQ(parsed.script->commands[0], GetParam().command);
}

// The third case shows that leading spaces, a tab, a trailing comment and a carriage return are
// all dropped. Spaces inside quotes are kept, and dump takes its file with or without quotes.
// 10000000000 frames is the limit itself and still accepted, so the count needs more than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptReadTest,
    ::testing::Values(
        GoodLine{"wait 1.5", {.kind = Kind::wait, .line = 1, .seconds = 1.5}},
        GoodLine{"wait 0", {.kind = Kind::wait, .line = 1}},
        GoodLine{"  wait 2\t# settle\r", {.kind = Kind::wait, .line = 1, .seconds = 2}},
        GoodLine{"wait 3 frames", {.kind = Kind::waitFrames, .line = 1, .frames = 3}},
        GoodLine{"wait 10000000000 frames",
                 {.kind = Kind::waitFrames, .line = 1, .frames = 10'000'000'000}},
        GoodLine{"joystick -1 0.25",
                 {.kind = Kind::joystick, .line = 1, .horizontal = -1, .vertical = 0.25f}},
        GoodLine{"finger down", {.kind = Kind::fingerDown, .line = 1}},
        GoodLine{"finger up", {.kind = Kind::fingerUp, .line = 1}},
        GoodLine{"goto \"Depot/Port 1/Stop\" # a path with spaces",
                 {.kind = Kind::goTo, .line = 1, .argument = "Depot/Port 1/Stop"}},
        GoodLine{"tap \"HUD/Play\"", {.kind = Kind::tap, .line = 1, .argument = "HUD/Play"}},
        GoodLine{"ad complete", {.kind = Kind::ad, .line = 1, .ad = ScriptedAd::complete}},
        GoodLine{"ad close", {.kind = Kind::ad, .line = 1, .ad = ScriptedAd::close}},
        GoodLine{"ad fail", {.kind = Kind::ad, .line = 1, .ad = ScriptedAd::fail}},
        GoodLine{"ad nofill", {.kind = Kind::ad, .line = 1, .ad = ScriptedAd::noFill}},
        GoodLine{"close ad", {.kind = Kind::closeAd, .line = 1}},
        GoodLine{"pause", {.kind = Kind::pause, .line = 1}},
        GoodLine{"resume", {.kind = Kind::resume, .line = 1}},
        GoodLine{"sound on", {.kind = Kind::soundOn, .line = 1}},
        GoodLine{"sound off", {.kind = Kind::soundOff, .line = 1}},
        GoodLine{"dump state.json", {.kind = Kind::dump, .line = 1, .argument = "state.json"}},
        GoodLine{"dump \"my state.json\"",
                 {.kind = Kind::dump, .line = 1, .argument = "my state.json"}}));

TEST(ScriptParse, numbersEachCommandByItsLineInTheFile) {
    const ScriptParser::Parsed parsed = ScriptParser::Parse(
        "wait 1.5  # settle\n"
        "\n"
        "joystick -1 0.25\r\n"
        "# a comment\n"
        "finger down\n",
        "s.txt");
    ASSERT_TRUE(parsed.script) << parsed.error;
    EXPECT_EQ(parsed.script->fileName, "s.txt");
    const std::vector<ScriptCommand> expected = {
        {.kind = Kind::wait, .line = 1, .seconds = 1.5},
        {.kind = Kind::joystick, .line = 3, .horizontal = -1, .vertical = 0.25f},
        {.kind = Kind::fingerDown, .line = 5},
    };
    EXPECT_EQ(parsed.script->commands, expected);
}

TEST(ScriptParse, takesTheSeedAndClockStartFromTheFirstLinesOnly) {
    const ScriptParser::Parsed parsed = ScriptParser::Parse(
        "# recorded\nseed 42\nnow \"2025-01-02 03:04:05\"\nwait 3 frames\nclose ad\nsound off\n",
        "s.txt");
    ASSERT_TRUE(parsed.script) << parsed.error;
    EXPECT_EQ(parsed.script->start.seed, 42u);
    EXPECT_EQ(parsed.script->start.now, LocalDateTime::Parse("2025-01-02 03:04:05"));
    const std::vector<ScriptCommand> expected = {
        {.kind = Kind::waitFrames, .line = 4, .frames = 3},
        {.kind = Kind::closeAd, .line = 5},
        {.kind = Kind::soundOff, .line = 6},
    };
    EXPECT_EQ(parsed.script->commands, expected);

    // The first seed is no command, so the second is not too late; it is refused as a repeat, with
    // its own message.
    EXPECT_EQ(ScriptParser::Parse("seed 1\nseed 2\n", "s.txt").error,
              "s.txt:2: seed is given twice");
    const ScriptParser::Parsed none = ScriptParser::Parse("wait 1\n", "s.txt");
    ASSERT_TRUE(none.script) << none.error;
    // Left unset rather than given a default, so a caller can tell that the script did not choose
    // them.
    EXPECT_FALSE(none.script->start.seed);
    EXPECT_FALSE(none.script->start.now);
}

TEST(ScriptFile, aFileThatCannotBeReadIsNamed) {
    const ScriptParser::Parsed parsed = ScriptParser::Load("/nonexistent/script.txt");
    EXPECT_FALSE(parsed.script);
    // The failure concerns the file as a whole, so the message has no line number.
    EXPECT_EQ(parsed.error, "/nonexistent/script.txt: cannot be read");
}

TEST(ScriptFile, aLineOfAFileIsRefusedWithTheFileAndLineNamed) {
    const testing::ScratchFolder folder;
    const std::filesystem::path file = folder.Write("play.txt", "wait 1\njump\n");
    const ScriptParser::Parsed parsed = ScriptParser::Load(file);
    EXPECT_FALSE(parsed.script);
    // Load names the file by its full path, where Parse uses the name it is handed.
    EXPECT_EQ(parsed.error, file.string() + ":2: unknown command \"jump\"");

    // The same file is written again and loaded afresh: the earlier refusal leaves nothing behind,
    // and the good script keeps the full path as its file name.
    folder.Write("play.txt", "wait 1\nfinger down\n");
    const ScriptParser::Parsed read = ScriptParser::Load(file);
    ASSERT_TRUE(read.script) << read.error;
    EXPECT_EQ(read.script->fileName, file.string());
    EXPECT_EQ(read.script->commands.size(), 2u);
}

TEST(ScriptFile, aScriptIsARegularFileOfBoundedSize) {
    const testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.Path();
    const std::filesystem::path tooLarge = scratch.Write("large.txt", "");
    // Growing the file sets its size without writing 16 MB from the test. One byte over the limit
    // is the smallest size that must be refused.
    std::filesystem::resize_file(tooLarge, ScriptParser::kLargestScriptBytes + 1);

    struct Case {
        std::filesystem::path file;
        std::string error;
    };
    // The kind of file has to be checked before reading: /dev/zero never ends, so reading it to
    // its end would hang. Both devices exist on Linux, and a folder is refused with the same
    // message.
    for (const Case& c : std::vector<Case>{
             {folder, folder.string() + ": is not a regular file"},
             {"/dev/zero", "/dev/zero: is not a regular file"},
             {"/dev/full", "/dev/full: is not a regular file"},
             {tooLarge, tooLarge.string() + ": is larger than 16 MB"},
         }) {
        const ScriptParser::Parsed parsed = ScriptParser::Load(c.file);
        EXPECT_FALSE(parsed.script) << c.file;
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
}  // namespace depot
