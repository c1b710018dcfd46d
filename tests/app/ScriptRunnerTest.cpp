// Scripted input: every malformed line is refused with its file and line number before the run;
// on a small scene each command acts before the frame it is due, waits count game time, and a
// path that names no object stops the run at its line.
#include "app/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/SaveKeys.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

using ::testing::HasSubstr;

// The parse tests have no scene but must still hand Parse a frame step; this is the one the run
// tests use.
constexpr double kFrame = testing::SceneFixture::kFrameSeconds;

struct BadLine {
    const char* text;
    const char* error;
};

class ScriptParseTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseTest, refusesTheLineWithItsNumber) {
    const std::string text = std::string("# a comment\njoystick 0 1\n\n") + GetParam().text + "\n";
    const ScriptRunner::Loaded loaded = ScriptRunner::Parse(text, "script.txt", kFrame);
    // One bad line refuses the whole script: no runner comes back, although the joystick line is
    // valid.
    EXPECT_EQ(loaded.runner, nullptr);
    EXPECT_EQ(loaded.error, std::string("script.txt:4: ") + GetParam().error);
}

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

TEST(ScriptParse, readsEveryCommandWithItsLineAndIgnoresCommentsAndBlankLines) {
    // The text mixes in what a script file may hold besides bare commands: comments after a
    // command, a blank line, a carriage return before the line end and spaces inside a quoted
    // path.
    const ScriptRunner::Loaded loaded = ScriptRunner::Parse(
        "wait 1.5  # settle\n"
        "\n"
        "joystick -1 0.25\r\n"
        "finger down\n"
        "finger up\n"
        "goto \"Depot/Port 1/Stop\" # a path with spaces\n"
        "tap \"HUD/Play\"\n"
        "ad nofill\n"
        "dump state.json\n"
        "pause\n"
        "resume\n",
        "s.txt", kFrame);
    ASSERT_NE(loaded.runner, nullptr) << loaded.error;
    const std::vector<ScriptCommand>& commands = loaded.runner->commands();
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::wait);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 1.5);
    EXPECT_EQ(commands[1].line, 3);
    EXPECT_FLOAT_EQ(commands[1].horizontal, -1.0f);
    EXPECT_FLOAT_EQ(commands[1].vertical, 0.25f);
    EXPECT_EQ(commands[2].kind, ScriptCommand::Kind::fingerDown);
    EXPECT_EQ(commands[3].kind, ScriptCommand::Kind::fingerUp);
    EXPECT_EQ(commands[4].kind, ScriptCommand::Kind::goTo);
    EXPECT_EQ(commands[4].argument, "Depot/Port 1/Stop");
    EXPECT_EQ(commands[5].argument, "HUD/Play");
    EXPECT_EQ(commands[6].ad, ScriptedAd::noFill);
    EXPECT_EQ(commands[7].argument, "state.json");
    EXPECT_EQ(commands[7].line, 9);
    EXPECT_EQ(commands[8].kind, ScriptCommand::Kind::pause);
    EXPECT_EQ(commands[9].kind, ScriptCommand::Kind::resume);
}

TEST(ScriptParse, takesTheSeedAndClockStartFromTheFirstLinesOnly) {
    const ScriptRunner::Loaded loaded = ScriptRunner::Parse(
        "# recorded\nseed 42\nnow \"2025-01-02 03:04:05\"\nwait 3 frames\nclose ad\nsound off\n",
        "s.txt", kFrame);
    ASSERT_NE(loaded.runner, nullptr) << loaded.error;
    // seed and now go into start() and not into the command list, so these six lines leave three
    // commands.
    EXPECT_EQ(loaded.runner->start().seed, 42u);
    EXPECT_EQ(loaded.runner->start().now, LocalDateTime::Parse("2025-01-02 03:04:05"));
    const std::vector<ScriptCommand>& commands = loaded.runner->commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::waitFrames);
    EXPECT_EQ(commands[0].frames, 3);
    EXPECT_EQ(commands[1].kind, ScriptCommand::Kind::closeAd);
    EXPECT_EQ(commands[2].kind, ScriptCommand::Kind::soundOff);

    // The second seed still stands before other commands, so it is the repeat that is refused, at
    // its own line.
    EXPECT_EQ(ScriptRunner::Parse("seed 1\nseed 2\n", "s.txt", kFrame).error,
              "s.txt:2: seed is given twice");
}

TEST(ScriptParse, aFileThatCannotBeReadIsNamed) {
    const ScriptRunner::Loaded loaded = ScriptRunner::Load("/nonexistent/script.txt", kFrame);
    EXPECT_EQ(loaded.runner, nullptr);
    EXPECT_EQ(loaded.error, "/nonexistent/script.txt: cannot be read");
}

TEST(ScriptParse, aScriptIsARegularFileOfBoundedSize) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "depot-script-load-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path tooLarge = folder / "large.txt";
    std::ofstream(tooLarge).close();
    // resize_file needs an existing file, hence the empty one above; it sets the size without the
    // test writing the bytes. One byte over kLargestScriptBytes tests the limit closely.
    std::filesystem::resize_file(tooLarge, ScriptRunner::kLargestScriptBytes + 1);

    struct Case {
        std::filesystem::path file;
        std::string error;
    };
    // /dev/zero never reaches an end and a folder has no text to read, so the kind of file has to
    // be settled before reading. The checks in the loop are EXPECT, so the folder is removed even
    // after a failed case.
    for (const Case& c : std::vector<Case>{
             {folder, folder.string() + ": is not a regular file"},
             {"/dev/zero", "/dev/zero: is not a regular file"},
             {"/dev/full", "/dev/full: is not a regular file"},
             {tooLarge, tooLarge.string() + ": is larger than 16 MB"},
         }) {
        const ScriptRunner::Loaded loaded = ScriptRunner::Load(c.file, kFrame);
        EXPECT_EQ(loaded.runner, nullptr) << c.file;
        EXPECT_EQ(loaded.error, c.error);
    }
    std::filesystem::remove_all(folder);
}

// Here parsing yields a ready runner with the frame step already in it; each test reaches it
// through the fixture's pointer, which is empty until Start.
class ScriptRunTest : public testing::SceneFixture {
  protected:
    void Start(const std::string& text) {
        ScriptRunner::Loaded loaded = ScriptRunner::Parse(text, "run.txt", kFrameSeconds);
        ASSERT_NE(loaded.runner, nullptr) << loaded.error;
        runner = std::move(loaded.runner);
        Load();
    }
    // Frames as the headless loop runs them: the script first, then the frame. False when the
    // script stopped the run.
    bool Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            // BeforeFrame comes first so that a command affects the frame about to run. On a
            // refusal that frame is skipped, and the reason is in runner->error().
            if (!runner->BeforeFrame(engine())) {
                return false;
            }
            RunFrame(kFrameSeconds);
        }
        return true;
    }

    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunTest, joystickAndFingerHoldUntilChangedAndWaitsCountGameTime) {
    Start(
        "joystick 1 -0.5\n"
        "finger down\n"
        "wait 0.5\n"
        "joystick 0 0\n"
        "finger up\n");
    ASSERT_TRUE(Play(1));
    EXPECT_FLOAT_EQ(input().horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(input().vertical(), -0.5f);
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_TRUE(input().pointerPressedThisFrame());

    ASSERT_TRUE(Play(29));  // 0.5 s have run: the next lines are due before the next frame
    EXPECT_FLOAT_EQ(input().horizontal(), 1.0f);
    EXPECT_TRUE(input().pointerHeld());
    // The wait has run out, but the lines behind it act only in the next BeforeFrame, so Finished
    // stays false.
    EXPECT_FALSE(runner->Finished());

    ASSERT_TRUE(Play(1));
    EXPECT_FLOAT_EQ(input().horizontal(), 0.0f);
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_TRUE(input().pointerReleasedThisFrame());
    EXPECT_TRUE(runner->Finished());
}

TEST_F(ScriptRunTest, aWaitInFramesLetsThatManyFramesRun) {
    // A wait of 0 frames is valid and lets none run, so the script is finished once frame 3 has
    // run.
    Start("joystick 1 0\nwait 2 frames\njoystick 0 0\nwait 0 frames\n");
    ASSERT_TRUE(Play(2));
    EXPECT_FLOAT_EQ(input().horizontal(), 1.0f);
    EXPECT_FALSE(runner->Finished());
    ASSERT_TRUE(Play(1));
    EXPECT_FLOAT_EQ(input().horizontal(), 0.0f);
    EXPECT_TRUE(runner->Finished());
}

TEST_F(ScriptRunTest, aLastWaitFinishesTheScriptOnlyWhenItsTimeHasRun) {
    Start("wait 1\n");
    ASSERT_TRUE(Play(59));
    EXPECT_FALSE(runner->Finished());
    ASSERT_TRUE(Play(1));
    EXPECT_TRUE(runner->Finished());
}

TEST_F(ScriptRunTest, gotoPutsTheCourierOnTheObjectKeepingHisHeight) {
    GameObject& courier = Object("Courier", {0.0f, 0.7f, 0.0f});
    courier.tag = "Player";
    Object("Depot");
    Object("Table", {4.0f, 1.5f, -3.0f}, scene().Find("Depot"));
    Start("goto \"Depot/Table\"\n");
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(courier.transform.position(), glm::vec3(4.0f, 0.7f, -3.0f));
}

TEST_F(ScriptRunTest, tapClicksAnInteractableButtonOnly) {
    auto& play = ObjectWith<Button>("Play");
    auto& locked = ObjectWith<Button>("Locked");
    locked.interactable = false;
    int playClicks = 0;
    int lockedClicks = 0;
    play.AddListener([&] { ++playClicks; });
    locked.AddListener([&] { ++lockedClicks; });
    Start("tap \"Play\"\ntap \"Locked\"\nwait 0.1\ntap \"Play\"\n");
    // Ten frames cover the script: the first two taps act before frame 1, and the six frames of
    // the 0.1 s wait put the third before frame 7. A true result also shows that tapping a locked
    // button is no error.
    ASSERT_TRUE(Play(10));
    EXPECT_EQ(playClicks, 2);
    EXPECT_EQ(lockedClicks, 0);
}

TEST_F(ScriptRunTest, aPathThatNamesNoObjectStopsTheRunAtItsLine) {
    Object("Courier").tag = "Player";
    Start("wait 0.1\n# the zone is not there\ngoto \"Depot/Zone 9\"\n");
    EXPECT_FALSE(Play(60));
    EXPECT_EQ(runner->error(), "run.txt:3: no object \"Depot/Zone 9\"");
    EXPECT_NEAR(scene().time(), 0.1, 1e-9);  // it stopped before the frame after the wait
}

TEST_F(ScriptRunTest, tappingAnObjectWithoutAButtonStopsTheRunAtItsLine) {
    Object("Label");
    Start("tap \"Label\"\n");
    EXPECT_FALSE(Play(1));
    EXPECT_EQ(runner->error(), "run.txt:1: \"Label\" has no button");
}

TEST_F(ScriptRunTest, anAdEndingHoldsForTheNextFullScreenShowOnly) {
    AdSimulation& ads = SimulatedAdServices::Of(engine().ads()).simulation();
    Start("ad close\n");
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(ads.policy().showOutcome, ShowOutcome::closeEarly);

    ads.Record("mediation.banner", "show", "banner");  // not full-screen: no change
    // Playing a frame after each record gives a change the chance to show: the banner must leave
    // closeEarly in place, and the full-screen show brings back complete.
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(ads.policy().showOutcome, ShowOutcome::closeEarly);

    ads.Record("direct", "show", "direct rv");
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(ads.policy().showOutcome, ShowOutcome::complete);
}

TEST_F(ScriptRunTest, closeAdEndsTheAdOnScreenAtOnceAndStopsTheRunWhenNoneIs) {
    AdSimulation& ads = SimulatedAdServices::Of(engine().ads()).simulation();
    bool ended = false;
    // The callback holds a reference to ended and must run at the close, not at some later frame:
    // the flag is still false after frame 2 and true after frame 3.
    ASSERT_TRUE(
        ads.BeginShow(FullScreenShow{"interstitial", 0.0, 5.0, {}, {}, [&] { ended = true; }}));
    Start("wait 2 frames\nclose ad\nwait 1 frames\nclose ad\n");
    ASSERT_TRUE(Play(2));
    EXPECT_FALSE(ended) << "the ad runs on until the player closes it";
    ASSERT_TRUE(Play(1));
    EXPECT_TRUE(ended) << "closed before this frame";
    EXPECT_EQ(ads.onScreen(), nullptr);
    EXPECT_FALSE(Play(1));
    EXPECT_EQ(runner->error(), "run.txt:4: close ad: no full-screen ad is on screen");
}

TEST_F(ScriptRunTest, noFillFailsOnlyTheNextFullScreenLoad) {
    SimulatedMediationSdk& mediation = SimulatedAdServices::Of(engine().ads()).simulatedMediation();
    Start("ad nofill\n");
    ASSERT_TRUE(Play(1));
    mediation.banners().Create("banner", AdViewPosition::bottomCenter);
    mediation.mrecs().Create("mrec", AdViewPosition::bottomCenter);
    mediation.interstitial().Load("inter");
    mediation.rewarded().Load("rv");
    // This runs one frame beyond the simulated load delay, so that all four requests have had time
    // to end.
    RunSeconds(SimulatedAdServices::Of(engine().ads()).simulation().policy().loadDelaySeconds +
               kFrameSeconds);
    EXPECT_FALSE(mediation.interstitial().IsReady("inter")) << "the next full-screen load";
    EXPECT_TRUE(mediation.rewarded().IsReady("rv")) << "the one after it fills";
    EXPECT_TRUE(mediation.banners().Find("banner")->loaded);
    EXPECT_TRUE(mediation.mrecs().Find("mrec")->loaded);
}

TEST_F(ScriptRunTest, pauseAndResumeSendTheAppToTheBackgroundAndBack) {
    Start("pause\nwait 1\nresume\n");
    ASSERT_TRUE(Play(1));
    EXPECT_TRUE(engine().paused());
    // Were the wait measured by scene time, resume would not come due, since that time stands
    // still during the pause. The wait runs through frames 1 to 60, and frame 61 is the only one
    // the scene counts.
    ASSERT_TRUE(Play(60));
    EXPECT_FALSE(engine().paused());
    EXPECT_NEAR(scene().time(), kFrameSeconds, 1e-9) << "game time stood still in between";
}

TEST_F(ScriptRunTest, soundOffAndOnSaveTheChoiceAsTheSpeakerButtonDoes) {
    Start("sound off\nwait 1 frames\nsound on\n");
    ASSERT_TRUE(Play(1));
    // Neither stored value is -1, so the default would show a choice that was not saved.
    EXPECT_EQ(store().GetInt(keys::kSoundMuted, -1), 1);
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(store().GetInt(keys::kSoundMuted, -1), 0);
}

TEST_F(ScriptRunTest, dumpWritesTheStateAtThatMoment) {
    Object("Table", {1.0f, 0.0f, 2.0f});
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "script-dump.json";
    std::filesystem::remove(file);
    Start("wait 0.5\ndump " + file.string() + "\n");
    // Thirty frames use up the wait and the dump acts before frame 31, so 31 are needed.
    ASSERT_TRUE(Play(31));
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    // Parsing with exceptions off turns malformed text into a discarded value, which the assertion
    // below reports. dump() on the parsed value is the JSON library's own and only turns it back
    // into text.
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_THAT(state.dump(), HasSubstr("Table"));
}

TEST_F(ScriptRunTest, aDumpThatCannotBeWrittenStopsTheRunAtItsLine) {
    Start("dump /nonexistent/folder/state.json\n");
    EXPECT_FALSE(Play(1));
    // Only the fixed words of the message are pinned; what follows them is left open.
    EXPECT_THAT(runner->error(), HasSubstr("run.txt:1: cannot write the state dump to"));
}

}  // namespace
}  // namespace depot
