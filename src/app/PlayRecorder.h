// PlayRecorder: writes a play in the window (--record FILE) as a script that a headless run
// replays to the same state. The window runs fixed frames of kFrameSeconds while it records and
// calls the recorder after each event and around each frame; the recorder compares the engine's
// input, background pause and ad on screen with what its lines have fed so far, and writes what
// changed: finger, joystick, pause and resume, taps on named controls, the player closing an ad,
// the sound choice, and before the frame in which a full-screen ad shows, how that ad ends.
// What changes during a frame is the game's own doing, which the replay's frame does again. Waits
// are counted in frames. The first lines name the seed and the device clock's start. Each frame's
// lines are written and flushed once the frame has run, and a second without input is written as it
// passes, so a crash or a closed window keeps what was played.
// Depends on: engine/Engine (input, pause, ad simulation), time/LocalDateTime, app/CommandLine
// (the headless frame time), game/core/SaveKeys, store, Log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/time/LocalDateTime.h"

namespace depot {

class PlayRecorder {
  public:
    // Game seconds of each frame while recording: a headless run's default frame.
    static constexpr double kFrameSeconds = Options::kDefaultFrameTime;
    // Frames without input longer than this are written as they pass.
    static constexpr long long kMostFramesUnwritten = 60;

    // A recorder, or why the file cannot be written.
    struct Opened {
        std::unique_ptr<PlayRecorder> recorder;
        std::string error;
    };

    // Makes `file` (replacing it) and writes its first lines: the run's seed and the start of
    // its device clock.
    static Opened Open(const std::filesystem::path& file, std::uint64_t seed, LocalDateTime start);

    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;
    ~PlayRecorder();

    // After each window event has been handled, and once more before the frame, when the
    // joystick axes have been fed.
    void AfterInput(Engine& engine);
    // A click on the HUD control at this object path, before the click runs. Nothing is
    // written when the path names no button any more (the click does nothing either), so
    // the replay does not stop at it.
    void Tap(const Engine& engine, const std::string& path);
    // After each engine frame.
    void AfterFrame(Engine& engine);
    // The play ends: writes the frames run since the last line. Lines of input no frame has
    // seen are left out.
    void Finish();

  private:
    // What the lines written so far have fed to the engine, as the replay will see it.
    struct Fed {
        bool held = false;
        bool pressPending = false;
        bool releasePending = false;
        float horizontal = 0;
        float vertical = 0;
        bool background = false;
        std::optional<int> sound;  // the saved sound choice; empty while none is saved
    };

    PlayRecorder(std::filesystem::path file, std::ofstream out);
    void FeedPointer(const Input& input);
    void NoteAdOnScreen(const AdSimulation& simulation);
    // `byPlayer`: a change since the last look is the player's, to be written.
    void NoteSound(const Store& store, bool byPlayer);
    void WriteWait();
    void Write(const std::string& text);

    std::filesystem::path file_;
    std::ofstream out_;
    Fed fed_;
    std::vector<std::string> frameLines_;  // input for the coming frame
    long long framesUnwritten_ = 0;        // frames run since the last line
    std::size_t requestsSeen_ = 0;         // ad requests looked at
    std::optional<double> adEnd_;          // when the ad on screen was last seen to end
    bool finished_ = false;
    bool writeFailed_ = false;
};

}  // namespace depot
