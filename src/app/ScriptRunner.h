// ScriptRunner: scripted input for headless runs (--script FILE). A script is plain text, one
// command a line, "#" starts a comment, object paths are in double quotes:
//   seed N                  the run's seed, in place of --seed
//   now "YYYY-MM-DD HH:MM:SS"
//                           the device clock's start, in place of --now (seed and now: once
//                           each, before every other command)
//   wait SECONDS            lets game time run on
//   wait N frames           lets N frames run (a recorded play counts its waits so)
//   joystick H V            sets the joystick axes (-1..1) until changed
//   finger down | finger up presses or lifts the primary pointer
//   goto "PATH"             test aid: puts the courier on that object's position (x and z)
//   tap "PATH"              clicks the button on that object, if it is interactable
//   ad complete | close | fail | nofill
//                           how the next full-screen ad ends (nofill: the next full-screen load
//                           finds none)
//   close ad                the player closes the full-screen ad on screen now (its close
//                           button); stops the run when none is on screen
//   pause | resume          sends the app to the background or brings it back (game time stands
//                           still in between; coming back may show an app-open ad)
//   sound on | sound off    the player's sound choice, as the settings panel saves it
//   dump FILE               writes the state dump now (a relative path is from the working folder)
// The whole file is checked when it is read; a path that names no object is found when its line
// runs, since the scene changes. Either error names the file and the line.
// Depends on: InputDriver, scene (Engine, Scene), ads (AdSimulation), loader/StateDump,
// game/player/PlayerController (to find the courier), ui/Button, game/core SaveKeys, Log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputDriver.h"
#include "platform/ads/AdSimulation.h"
#include "platform/time/LocalDateTime.h"

namespace depot {

// How the next full-screen ad ends, as a script fixes it.
enum class ScriptedAd { complete, close, fail, noFill };

struct ScriptCommand {
    enum class Kind {
        seed,
        now,
        wait,
        waitFrames,
        joystick,
        fingerDown,
        fingerUp,
        goTo,
        tap,
        ad,
        closeAd,
        pause,
        resume,
        soundOn,
        soundOff,
        dump
    };

    Kind kind = Kind::wait;
    int line = 0;            // in the file, from 1
    std::uint64_t seed = 0;  // seed
    LocalDateTime time;      // now
    double seconds = 0;      // wait
    long long frames = 0;    // waitFrames
    float horizontal = 0;    // joystick
    float vertical = 0;      // joystick
    std::string argument;    // the object path of goto and tap, the file of dump
    ScriptedAd ad = ScriptedAd::complete;
};

// What a script fixes before its run starts (its seed and now lines).
struct ScriptStart {
    std::optional<std::uint64_t> seed;
    std::optional<LocalDateTime> now;
};

class ScriptRunner : public InputDriver {
  public:
    using StateDumper = std::function<nlohmann::ordered_json(Engine&)>;

    // A runner, or why the script could not be read ("script.txt:7: unknown command "jump"").
    struct Loaded {
        std::unique_ptr<ScriptRunner> runner;
        std::string error;
    };

    // A script is a regular file of at most this size.
    static constexpr std::size_t kBytesPerMegabyte = 1024 * 1024;
    static constexpr std::size_t kLargestScriptBytes = 16 * kBytesPerMegabyte;

    // `frameSeconds` is the game time of one headless frame; waits are counted in frames of it.
    static Loaded Load(const std::filesystem::path& file, double frameSeconds);
    // `fileName` names the script in error texts.
    static Loaded Parse(std::string_view text, std::string fileName, double frameSeconds);

    ScriptRunner(std::string fileName, std::vector<ScriptCommand> commands, double frameSeconds,
                 ScriptStart start = {});

    // What "dump" writes; DumpState by default. The program passes its own, which adds the
    // game's keys.
    void SetStateDumper(StateDumper dumper) { dumper_ = std::move(dumper); }

    // Runs the lines that are due before this frame. False when a line failed; see error().
    bool BeforeFrame(Engine& engine) override;
    // True once the last line is done (a last wait is done when its time has passed).
    bool Finished() const override { return next_ >= commands_.size() && !Waiting(); }
    std::string error() const override { return error_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }
    // The seed and clock start the run must begin with; the program applies them.
    const ScriptStart& start() const { return start_; }

  private:
    // An ad ending that holds until the next full-screen ad show is seen.
    struct PendingAd {
        std::size_t requestsSeen = 0;  // requests recorded when the setting was made
        std::optional<ShowOutcome> restoreShow;
    };

    bool Waiting() const { return framesRun_ < waitUntilFrame_; }
    bool Run(const ScriptCommand& command, Engine& engine);
    bool GoTo(const ScriptCommand& command, Scene& scene);
    bool Tap(const ScriptCommand& command, Scene& scene);
    bool Dump(const ScriptCommand& command, Engine& engine);
    bool CloseAd(const ScriptCommand& command, AdSimulation& simulation);
    void ScriptNextAd(ScriptedAd ad, AdSimulation& simulation);
    void RestoreAdPolicyWhenUsed(AdSimulation& simulation);
    bool Fail(const ScriptCommand& command, const std::string& message);

    std::string fileName_;
    std::vector<ScriptCommand> commands_;
    double frameSeconds_;
    ScriptStart start_;
    StateDumper dumper_;
    std::size_t next_ = 0;  // the next line to run
    long long framesRun_ = 0;
    long long waitUntilFrame_ = 0;
    PendingAd pendingAd_;
    std::string error_;
};

}  // namespace depot
