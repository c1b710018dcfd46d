// ScriptPlayer: plays a parsed script (ScriptParser) in a headless run, before the frames: each
// command acts before the frame it is due, waits count frames of game time, and a command that
// cannot act (a path that names no object now, a dump that cannot be written, no ad to close)
// stops the run with the file and line named.
// Depends on: InputDriver, ScriptParser, scene (Engine, Scene), ads (AdSimulation),
// loader/StateDump, game/player/PlayerController (to find the courier), ui/Button,
// game/core SaveKeys, Log.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputDriver.h"
#include "app/ScriptParser.h"
#include "platform/ads/AdSimulation.h"

namespace depot {

class ScriptPlayer : public InputDriver {
  public:
    using StateDumper = std::function<nlohmann::ordered_json(Engine&)>;

    // `frameSeconds` is the game time of one headless frame; waits are counted in frames of it.
    ScriptPlayer(Script script, double frameSeconds);

    // What "dump" writes; DumpState by default. The program passes its own, which adds the
    // game's keys.
    void SetStateDumper(StateDumper dumper) { dumper_ = std::move(dumper); }

    // Runs the lines that are due before this frame. False when a line failed; see error().
    bool BeforeFrame(Engine& engine) override;
    // True once the last line is done (a last wait is done when its time has passed).
    bool Finished() const override { return next_ >= commands().size() && !Waiting(); }
    std::string error() const override { return error_; }
    const std::vector<ScriptCommand>& commands() const { return script_.commands; }
    // The seed and clock start the run must begin with; the program applies them.
    const ScriptStart& start() const { return script_.start; }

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

    Script script_;
    double frameSeconds_;
    StateDumper dumper_;
    std::size_t next_ = 0;  // the next line to run
    long long framesRun_ = 0;
    long long waitUntilFrame_ = 0;
    PendingAd pendingAd_;
    std::string error_;
};

}  // namespace depot
