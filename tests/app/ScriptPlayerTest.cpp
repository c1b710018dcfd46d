// Playing a script on a small scene: each command acts before the frame it is due, waits count
// game time, and a command that cannot act (a path that names no object, a dump that cannot be
// written, no ad to close) stops the run at its line.
#include "app/ScriptPlayer.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ScriptParser.h"
#include "game/core/SaveKeys.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

using ::testing::HasSubstr;

// Each test builds its scene, starts a script text and steps the engine with Play. The frame step
// handed to the player is the one RunFrame uses, so waits and frames agree.
class ScriptPlayTest : public testing::SceneFixture {
  protected:
    // The text is parsed under the name run.txt, which the error checks expect before the line
    // number. Tests put their objects in the scene before calling this, as loading is its last
    // step.
    void Start(const std::string& text) {
        ScriptParser::Parsed parsed = ScriptParser::Parse(text, "run.txt");
        ASSERT_TRUE(parsed.script) << parsed.error;
        runner = std::make_unique<ScriptPlayer>(std::move(*parsed.script), kFrameSeconds);
        Load();
    }
    // Frames as the headless loop runs them: the script first, then the frame. False when the
    // script stopped the run.
    bool Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            // A refusal returns before RunFrame, so the scene's time stays where the last
            // completed frame left it.
            if (!runner->BeforeFrame(engine())) {
                return false;
            }
            RunFrame(kFrameSeconds);
        }
        return true;
    }

    std::unique_ptr<ScriptPlayer> runner;
};

TEST_F(ScriptPlayTest, joystickAndFingerHoldUntilChangedAndWaitsCountGameTime) {
    Start(
        "joystick 1 -0.5\n"
        "finger down\n"
        "wait 0.5\n"
        "joystick 0 0\n"
        "finger up\n");
    // Both input lines and the start of the wait are handled before the first frame, so that frame
    // sees the stick moved and the finger newly pressed.
    ASSERT_TRUE(Play(1));
    EXPECT_FLOAT_EQ(input().horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(input().vertical(), -0.5f);
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_TRUE(input().pointerPressedThisFrame());

    ASSERT_TRUE(Play(29));  // 0.5 s have run: the next lines are due before the next frame
    EXPECT_FLOAT_EQ(input().horizontal(), 1.0f);
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_FALSE(runner->Finished());

    ASSERT_TRUE(Play(1));
    EXPECT_FLOAT_EQ(input().horizontal(), 0.0f);
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_TRUE(input().pointerReleasedThisFrame());
    EXPECT_TRUE(runner->Finished());
}

TEST_F(ScriptPlayTest, aWaitInFramesLetsThatManyFramesRun) {
    Start("joystick 1 0\nwait 2 frames\njoystick 0 0\nwait 0 frames\n");
    // The stick set before frame 1 holds through frames 1 and 2; the line after the wait acts
    // before frame 3, and wait 0 frames then holds nothing back.
    ASSERT_TRUE(Play(2));
    EXPECT_FLOAT_EQ(input().horizontal(), 1.0f);
    EXPECT_FALSE(runner->Finished());
    ASSERT_TRUE(Play(1));
    EXPECT_FLOAT_EQ(input().horizontal(), 0.0f);
    EXPECT_TRUE(runner->Finished());
}

TEST_F(ScriptPlayTest, aLastWaitFinishesTheScriptOnlyWhenItsTimeHasRun) {
    Start("wait 1\n");
    // At 60 frames a second, 59 frames are about 0.983 s, short of the wait. Frame 60 completes
    // it, and Finished turns true with no further BeforeFrame call.
    ASSERT_TRUE(Play(59));
    EXPECT_FALSE(runner->Finished());
    ASSERT_TRUE(Play(1));
    EXPECT_TRUE(runner->Finished());
}

TEST_F(ScriptPlayTest, gotoPutsTheCourierOnTheObjectKeepingHisHeight) {
    GameObject& courier = Object("Courier", {0.0f, 0.7f, 0.0f});
    courier.tag = "Player";
    Object("Depot");
    Object("Table", {4.0f, 1.5f, -3.0f}, scene().Find("Depot"));
    Start("goto \"Depot/Table\"\n");
    ASSERT_TRUE(Play(1));
    // x and z come from the table and y from the courier: 0.7 stays, not the table's 1.5.
    EXPECT_EQ(courier.transform.position(), glm::vec3(4.0f, 0.7f, -3.0f));
}

TEST_F(ScriptPlayTest, tapClicksAnInteractableButtonOnly) {
    auto& play = ObjectWith<Button>("Play");
    auto& locked = ObjectWith<Button>("Locked");
    locked.interactable = false;
    int playClicks = 0;
    int lockedClicks = 0;
    play.AddListener([&] { ++playClicks; });
    locked.AddListener([&] { ++lockedClicks; });
    // Two taps act before frame 1, and the tap on the locked button passes without a click and
    // without stopping the run. The 0.1 s wait takes six frames, so the last tap acts before frame
    // 7, within the ten played.
    Start("tap \"Play\"\ntap \"Locked\"\nwait 0.1\ntap \"Play\"\n");
    ASSERT_TRUE(Play(10));
    EXPECT_EQ(playClicks, 2);
    EXPECT_EQ(lockedClicks, 0);
}

TEST_F(ScriptPlayTest, aPathThatNamesNoObjectStopsTheRunAtItsLine) {
    Object("Courier").tag = "Player";
    Start("wait 0.1\n# the zone is not there\ngoto \"Depot/Zone 9\"\n");
    // Sixty frames are only an upper bound: six run for the wait, and the seventh BeforeFrame
    // refuses.
    EXPECT_FALSE(Play(60));
    EXPECT_EQ(runner->error(), "run.txt:3: no object \"Depot/Zone 9\"");
    EXPECT_NEAR(scene().time(), 0.1, 1e-9);  // it stopped before the frame after the wait
}

TEST_F(ScriptPlayTest, tappingAnObjectWithoutAButtonStopsTheRunAtItsLine) {
    Object("Label");
    Start("tap \"Label\"\n");
    EXPECT_FALSE(Play(1));
    EXPECT_EQ(runner->error(), "run.txt:1: \"Label\" has no button");
}

TEST_F(ScriptPlayTest, anAdEndingHoldsForTheNextFullScreenShowOnly) {
    AdSimulation& ads = SimulatedAdServices::Of(engine().ads()).simulation();
    Start("ad close\n");
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(ads.policy().showOutcome, ShowOutcome::closeEarly);

    // Entries recorded by hand take the place of real shows. The script has no lines left by now,
    // yet the ending it set must hold until a full-screen show is recorded.
    ads.Record("mediation.banner", "show", "banner");  // not full-screen: no change
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(ads.policy().showOutcome, ShowOutcome::closeEarly);

    ads.Record("direct", "show", "direct rv");
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(ads.policy().showOutcome, ShowOutcome::complete);
}

TEST_F(ScriptPlayTest, closeAdEndsTheAdOnScreenAtOnceAndStopsTheRunWhenNoneIs) {
    AdSimulation& ads = SimulatedAdServices::Of(engine().ads()).simulation();
    bool ended = false;
    ASSERT_TRUE(
        ads.BeginShow(FullScreenShow{"interstitial", 0.0, 5.0, {}, {}, [&] { ended = true; }}));
    // The first close acts before frame 3 and the second before frame 4, where nothing is left to
    // close.
    Start("wait 2 frames\nclose ad\nwait 1 frames\nclose ad\n");
    ASSERT_TRUE(Play(2));
    EXPECT_FALSE(ended) << "the ad runs on until the player closes it";
    ASSERT_TRUE(Play(1));
    EXPECT_TRUE(ended) << "closed before this frame";
    EXPECT_EQ(ads.onScreen(), nullptr);
    EXPECT_FALSE(Play(1));
    EXPECT_EQ(runner->error(), "run.txt:4: close ad: no full-screen ad is on screen");
}

TEST_F(ScriptPlayTest, noFillFailsOnlyTheNextFullScreenLoad) {
    SimulatedMediationSdk& mediation = SimulatedAdServices::Of(engine().ads()).simulatedMediation();
    Start("ad nofill\n");
    ASSERT_TRUE(Play(1));
    // The banner and the MREC are asked for first, so a no-fill that counted every load would be
    // spent on them and the interstitial would fill.
    mediation.banners().Create("banner", AdViewPosition::bottomCenter);
    mediation.mrecs().Create("mrec", AdViewPosition::bottomCenter);
    mediation.interstitial().Load("inter");
    mediation.rewarded().Load("rv");
    RunSeconds(SimulatedAdServices::Of(engine().ads()).simulation().policy().loadDelaySeconds +
               kFrameSeconds);
    EXPECT_FALSE(mediation.interstitial().IsReady("inter")) << "the next full-screen load";
    EXPECT_TRUE(mediation.rewarded().IsReady("rv")) << "the one after it fills";
    EXPECT_TRUE(mediation.banners().Find("banner")->loaded);
    EXPECT_TRUE(mediation.mrecs().Find("mrec")->loaded);
}

TEST_F(ScriptPlayTest, pauseAndResumeSendTheAppToTheBackgroundAndBack) {
    Start("pause\nwait 1\nresume\n");
    ASSERT_TRUE(Play(1));
    EXPECT_TRUE(engine().paused());
    // The wait goes on while the app is paused: 60 frames bring resume due before frame 61,
    // although scene time stands still. Only that last frame adds to scene time.
    ASSERT_TRUE(Play(60));
    EXPECT_FALSE(engine().paused());
    EXPECT_NEAR(scene().time(), kFrameSeconds, 1e-9) << "game time stood still in between";
}

TEST_F(ScriptPlayTest, soundOffAndOnSaveTheChoiceAsTheSpeakerButtonDoes) {
    Start("sound off\nwait 1 frames\nsound on\n");
    ASSERT_TRUE(Play(1));
    // The default of -1 tells a key that was not saved from a stored 0.
    EXPECT_EQ(store().GetInt(keys::kSoundMuted, -1), 1);
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(store().GetInt(keys::kSoundMuted, -1), 0);
}

TEST_F(ScriptPlayTest, dumpWritesTheStateAtThatMoment) {
    Object("Table", {1.0f, 0.0f, 2.0f});
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "script-dump.json";
    // A dump left by an earlier run would let the test pass without a new one.
    std::filesystem::remove(file);
    Start("wait 0.5\ndump " + file.string() + "\n");
    ASSERT_TRUE(Play(31));
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_THAT(state.dump(), HasSubstr("Table"));
}

TEST_F(ScriptPlayTest, aDumpThatCannotBeWrittenStopsTheRunAtItsLine) {
    Start("dump /nonexistent/folder/state.json\n");
    EXPECT_FALSE(Play(1));
    EXPECT_THAT(runner->error(), HasSubstr("run.txt:1: cannot write the state dump to"));
}

}  // namespace
}  // namespace depot
