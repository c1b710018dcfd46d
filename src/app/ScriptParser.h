// ScriptParser: reads the scripted input of a headless run (--script FILE) into a list of typed
// commands, each with its line number. A script is plain text, one command a line, "#" starts a
// comment, object paths are in double quotes:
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
// The whole file is checked when it is read, and any error names the file and the line. What a
// line does to the game (ScriptPlayer) is not known here: a path is only found when it is played.
// Depends on: time/LocalDateTime, Decimal, fmt (in the source file only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    LocalDateTime time{};    // now
    double seconds = 0;      // wait
    long long frames = 0;    // waitFrames
    float horizontal = 0;    // joystick
    float vertical = 0;      // joystick
    std::string argument{};  // the object path of goto and tap, the file of dump
    ScriptedAd ad = ScriptedAd::complete;

    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

// What a script fixes before its run starts (its seed and now lines).
struct ScriptStart {
    std::optional<std::uint64_t> seed;
    std::optional<LocalDateTime> now;
};

// A script as read: its start, then the commands to play (seed and now lines are in `start`).
struct Script {
    std::string fileName;  // names the script in error texts
    ScriptStart start;
    std::vector<ScriptCommand> commands;
};

class ScriptParser {
  public:
    // A script, or why it could not be read ("script.txt:7: unknown command "jump"").
    struct Parsed {
        std::optional<Script> script;
        std::string error;
    };

    // A script is a regular file of at most this size.
    static constexpr std::size_t kBytesPerMegabyte = 1024 * 1024;
    static constexpr std::size_t kLargestScriptBytes = 16 * kBytesPerMegabyte;

    static Parsed Load(const std::filesystem::path& file);
    // `fileName` names the script in error texts.
    static Parsed Parse(std::string_view text, std::string fileName);
};

}  // namespace depot
