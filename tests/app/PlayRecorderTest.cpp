// Recorded play: input fed as synthesised SDL events through the window's input layer is written
// as script lines before the frame that saw it, waits counted in frames; on the real scenes the
// script replays headless to the same state dump as the recorded run.
#include "app/PlayRecorder.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/Startup.h"
#include "app/WindowInput.h"
#include "game/core/SaveKeys.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/ScratchFolder.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"
#include "support/SdlEvents.h"

namespace depot::testing {
namespace {

using ::testing::HasSubstr;

// A 540 x 960 window: half the reference size.
constexpr glm::vec2 kWindow{540.0f, 960.0f};
constexpr glm::vec2 kGamePoint{270.0f, 600.0f};  // on no HUD area
// Each area is a corner and a size in window pixels: the ad close area spans x 440 to 540, the
// window's right edge. The three areas do not overlap and end at y 50, so a click at a centre,
// such as (50, 25), hits one area and a press at y 600 hits none.
constexpr HudRect kButtonArea{{0.0f, 0.0f}, {100.0f, 50.0f}};
constexpr HudRect kAdCloseArea{{440.0f, 0.0f}, {100.0f, 50.0f}};
constexpr HudRect kGoneArea{{200.0f, 0.0f}, {100.0f, 50.0f}};

// The window's loop without a window: events go through WindowInput, and the recorder hears
// each event and frame where the windowed loop calls it.
class RecordedWindow {
  public:
    // input_ is built on hits_, so hits_ has to stay declared before input_ in the class.
    RecordedWindow(Engine& engine, std::unique_ptr<PlayRecorder> recorder)
        : engine_(engine), input_(engine, hits_), recorder_(std::move(recorder)) {
        // The listener holds this, so the window must stay where it was built.
        hits_.SetClickListener([this](const std::string& path) { recorder_->Tap(engine_, path); });
    }

    // A mute key toggles the saved choice, as the windowed loop does.
    void Send(const SDL_Event& event) {
        // Handling the key only returns a request; the change is made here, before AfterInput, so
        // that it is written ahead of the next frame.
        if (input_.Handle(event, kWindow) == WindowInput::Request::toggleMute) {
            Store& store = engine_.store();
            // A missing key counts as 0, not muted, so the first M stores 1 and the second stores
            // 0 again.
            store.SetInt(keys::kSoundMuted, store.GetInt(keys::kSoundMuted, 0) != 0 ? 0 : 1);
        }
        // The recorder is asked after each event, not once a frame, so a press and a release that
        // fall before the same frame become two lines.
        recorder_->AfterInput(engine_);
    }
    void Click(glm::vec2 at) {
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        Send(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
        Send(Mouse(SDL_MOUSEBUTTONUP, x, y));
    }
    // The order matters: axes are fed, then recorded, then the frame runs on them, and only then
    // is it counted. A failed ASSERT_TRUE leaves this method alone; the calling test goes on.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            input_.FeedAxes();
            recorder_->AfterInput(engine_);
            ASSERT_TRUE(engine_.RunFrame(PlayRecorder::kFrameSeconds));
            recorder_->AfterFrame(engine_);
        }
    }
    HudHitAreas& hits() { return hits_; }
    PlayRecorder& recorder() { return *recorder_; }

  private:
    // Held by reference: the engine must outlive the window.
    Engine& engine_;
    HudHitAreas hits_;
    WindowInput input_;
    std::unique_ptr<PlayRecorder> recorder_;
};

// A failed open is reported with its reason and gives null. EXPECT is used because ASSERT cannot
// return from a function that returns a value.
std::unique_ptr<PlayRecorder> OpenRecorder(const std::filesystem::path& file, std::uint64_t seed,
                                           LocalDateTime start) {
    PlayRecorder::Opened opened = PlayRecorder::Open(file, seed, start);
    EXPECT_NE(opened.recorder, nullptr) << opened.error;
    // The move has to be spelled out, as a member of a local is not moved implicitly on return.
    return std::move(opened.recorder);
}

// The file's lines without its comments.
std::string CommandsOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string commands;
    for (std::string line; std::getline(in, line);) {
        // Only a # in the first column drops a line. A file that cannot be opened gives an empty
        // string.
        if (!line.starts_with('#')) {
            commands += line + '\n';
        }
    }
    return commands;
}

class PlayRecorderTest : public SceneFixture {
  protected:
    ScratchFolder folder_;
};

TEST_F(PlayRecorderTest, writesEachFramesInputBeforeItAndCountsWaitsInFrames) {
    const std::filesystem::path file = folder_.Path() / "play.txt";
    RecordedWindow window(engine(), OpenRecorder(file, 7, StartTime()));
    AdSimulation& ads = SimulatedAdServices::Of(engine().ads()).simulation();
    window.hits().Add(
        kButtonArea,
        [&ads] {
            // The button shows a full-screen ad at once.
            ads.Record("mediation.rewarded", "show", "rv");
            FullScreenShow show;
            show.endTime = ads.now() + 15.0;
            ads.BeginShow(std::move(show));
        },
        "HUD/Watch Button");
    // Added without a path, so a click here has no object to name and is expected as "close ad",
    // not as a tap.
    window.hits().Add(kAdCloseArea, [&ads] { ads.CloseEarly(); });
    window.hits().Add(
        kGoneArea, [] {}, "HUD/Gone Button");  // names no object
    // Gives the path "HUD/Watch Button" a real object; the gone button gets none, and its click is
    // expected to leave no line.
    ObjectWith<Button>("Watch Button", glm::vec3{0.0f}, &Object("HUD"));
    Load();

    window.Click(kGamePoint);  // down and up before one frame
    window.Frames(3);
    window.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_D));  // the keys hold the finger too
    window.Frames(1);
    // D is never released by a key event. Losing focus lets go of it, which is why "finger up" and
    // "joystick 0 0" surround "pause" below.
    window.Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    window.Frames(1);
    window.Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    window.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_M));
    window.Frames(1);
    // Clicks on HUD areas give no finger lines. The ad's outcome is expected before the tap, since
    // on replay the tap shows the ad at once.
    window.Click(kButtonArea.centre());
    window.Click(kGoneArea.centre());
    window.Frames(1);
    window.Click(kAdCloseArea.centre());
    window.Frames(70);
    window.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));  // no frame sees it: left out
    // Read before Finish: of the 70 frames, 60 are already written as one wait, and the other 10
    // follow only when Finish is called.
    EXPECT_THAT(CommandsOf(file), ::testing::EndsWith("close ad\nwait 60 frames\n"))
        << "what was played is in the file before the play ends";
    window.recorder().Finish();

    EXPECT_EQ(CommandsOf(file),
              "seed 7\n"
              "now \"2024-03-01 09:00:00\"\n"
              "finger down\n"
              "finger up\n"
              "wait 3 frames\n"
              "finger down\n"
              "joystick 1 0\n"
              "wait 1 frames\n"
              "finger up\n"
              "pause\n"
              "joystick 0 0\n"
              "wait 1 frames\n"
              "resume\n"
              "sound off\n"
              "wait 1 frames\n"
              "ad complete\n"
              "tap \"HUD/Watch Button\"\n"
              "wait 1 frames\n"
              "close ad\n"
              "wait 60 frames\n"
              "wait 10 frames\n");
}

TEST_F(PlayRecorderTest, writesEveryPressAndReleaseTheFrameWillSeeWhenFedAtOnce) {
    const std::filesystem::path file = folder_.Path() / "play.txt";
    RecordedWindow window(engine(), OpenRecorder(file, 1, StartTime()));
    Load();
    // Feeds the engine's input directly, past Send, so the recorder looks only once before each
    // frame.
    input().PressPointer();
    window.Frames(1);
    // Three changes before one look. Comparing only the finger's state would show a single
    // release, yet all three must be written, in order.
    input().ReleasePointer();
    input().PressPointer();
    input().ReleasePointer();
    window.Frames(1);
    window.recorder().Finish();
    EXPECT_THAT(CommandsOf(file), HasSubstr("finger down\nwait 1 frames\n"
                                            "finger up\nfinger down\nfinger up\nwait 1 frames\n"));
}

// Open does not create the missing parent folder; it returns no recorder and an error with the
// full path and the system's reason.
TEST_F(PlayRecorderTest, aFileThatCannotBeMadeIsNamedBeforeAnythingRuns) {
    const PlayRecorder::Opened opened =
        PlayRecorder::Open(folder_.Path() / "missing" / "play.txt", 1, StartTime());
    EXPECT_EQ(opened.recorder, nullptr);
    EXPECT_EQ(opened.error, "Cannot record to " +
                                (folder_.Path() / "missing" / "play.txt").string() +
                                ": No such file or directory");
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    // With exceptions off, a missing or malformed file gives a discarded value instead of
    // throwing.
    return nlohmann::json::parse(file, nullptr, false);
}

// A short play on level 1: a drag, muting, the keys, a quick tap, the task list opened, the app
// sent away and back, and the app-open ad that greets it closed by the player or left to end.
void PlayLevelOne(RecordedWindow& window, Engine& engine, bool closeTheAd) {
    window.Frames(60);  // the start scene opens the level
    window.Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 600));
    // Ten steps of (7, -5), six frames each: step 3 is at (291, 585) and step 10 at (340, 550),
    // where the finger is then lifted.
    for (int step = 1; step <= 10; ++step) {
        window.Send(Mouse(SDL_MOUSEMOTION, 270 + 7 * step, 600 - 5 * step));
        window.Frames(6);
    }
    window.Send(Mouse(SDL_MOUSEBUTTONUP, 340, 550));
    window.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_M));
    window.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_S));
    window.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    window.Frames(45);
    window.Send(Key(SDL_KEYUP, SDL_SCANCODE_S));
    window.Send(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    window.Frames(2);
    window.Click(kGamePoint);
    window.Frames(1);
    window.hits().Add(
        kButtonArea,
        [&engine] { engine.activeScene()->Find("Tasks Button")->GetComponent<Button>()->Click(); },
        "Tasks Button");
    window.Click(kButtonArea.centre());
    window.hits().BeginFrame();
    window.Frames(470);  // ten seconds in
    window.Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    window.Frames(30);
    window.Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    window.Frames(90);
    AdSimulation& ads = SimulatedAdServices::Of(engine.ads()).simulation();
    // Without an ad on screen the rest would prove nothing. The assertion ends only this function,
    // not the test that called it.
    ASSERT_NE(ads.onScreen(), nullptr) << "the app-open ad shows";
    if (closeTheAd) {
        window.hits().Add(kAdCloseArea, [&ads] { ads.CloseEarly(); });
        window.Click(kAdCloseArea.centre());
    }
    window.Frames(150);
    EXPECT_EQ(ads.onScreen(), nullptr);
}

TEST(RecordedPlay, replaysHeadlessToTheSameState) {
    // "ad complete" and "ad close" set how ads will end, while "close ad" is the player's own
    // click. The first case must contain that click and the second must not.
    const struct {
        const char* what;
        ShowOutcome adsEnd;  // in the recorded run
        bool closeTheAd;
        const char* adLines;
    } cases[] = {
        {"the player closes the ad", ShowOutcome::complete, true, "ad complete\n"},
        {"ads close early by themselves", ShowOutcome::closeEarly, false, "ad close\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::filesystem::path script = folder.Path() / "play.txt";
        Options recording;
        // The replay saves to a different folder, so it does not start from what this run saved.
        recording.saveDir = folder.Path() / "recorded";
        recording.seed = 7;
        recording.now = LocalDateTime::Parse("2025-06-01 12:00:00");
        recording.record = script;
        recording.adOutcome = c.adsEnd;
        ComponentTypes types;
        RegisterProgramTypes(types);
        std::ostringstream err;
        std::unique_ptr<Engine> engine = StartEngine(recording, types, err);
        ASSERT_NE(engine, nullptr) << err.str();
        // The recorder gets the engine's own seed and start time, because the replay learns both
        // from the script.
        RecordedWindow window(*engine, OpenRecorder(script, recording.seed, *recording.now));
        PlayLevelOne(window, *engine, c.closeTheAd);
        // Writes the frames still being counted; without it the replay would stop short of the
        // recorded run.
        window.recorder().Finish();
        engine->Quit();
        const nlohmann::json recorded = DumpGameState(*engine);

        // Seed, clock and ad outcome are left unset here on purpose: they have to come from the
        // script's lines.
        Options replay;
        replay.headless = true;
        replay.saveDir = folder.Path() / "replayed";
        replay.script = script;
        replay.dumpState = folder.Path() / "replayed.json";
        std::ostringstream out;
        ASSERT_EQ(RunHeadless(replay, out, err), kExitSuccess) << err.str();
        // The diff is a JSON patch, empty when both states are equal.
        const nlohmann::json differences =
            nlohmann::json::diff(recorded, ReadJson(*replay.dumpState));
        EXPECT_TRUE(differences.empty()) << differences.dump().substr(0, 2000);

        const std::string commands = CommandsOf(script);
        // Guards against a play that matches because little happened. "joystick 0." needs a
        // fractional axis, as the drag gives; "joystick 0 0" would not match.
        for (const char* line : {"joystick 0.", "finger down", "tap \"Tasks Button\"", "pause",
                                 "resume", "sound off", c.adLines}) {
            EXPECT_THAT(commands, HasSubstr(line)) << "the play uses every kind of input";
        }
        EXPECT_EQ(commands.find("close ad") != std::string::npos, c.closeTheAd);
    }
}

}  // namespace
}  // namespace depot::testing
