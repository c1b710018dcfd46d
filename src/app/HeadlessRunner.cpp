/*
 * Runs the game without a window. RunHeadless chooses the input driver, a script or the autopilot,
 * starts the engine and hands both to RunHeadlessFrames; a session run goes to RunSessions
 * instead. Each frame keeps one order: the driver acts, the engine runs, a store notice is
 * printed, new events are written. An error in the loop ends the run at once with kExitFailure and
 * no dump.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "app/EventFile.h"
#include "app/ScriptParser.h"
#include "app/ScriptPlayer.h"
#include "app/SessionRunner.h"
#include "app/Startup.h"
#include "game/core/GameManager.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/StateDump.h"

namespace depot {

namespace {

// How far seconds / frameTime may lie from a whole number and still be that number.
constexpr double kFrameRatioTolerance = 1e-9;
// Far beyond any run (a script may ask for a wait of 1e300 seconds), and well within long long.
constexpr double kMostFrames = 1e15;

}  // namespace

// With no scene open, or no GameManager in it, `wallet` is still written, as null, so the key is
// present in each dump.
nlohmann::ordered_json DumpGameState(Engine& engine) {
    nlohmann::ordered_json state = DumpState(engine);
    const Scene* scene = engine.activeScene();
    const GameManager* manager = scene ? scene->FindObjectOfType<GameManager>() : nullptr;
    state["wallet"] = manager ? nlohmann::ordered_json(manager->currentMoney) : nullptr;
    return state;
}

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    ComponentTypes types;
    RegisterProgramTypes(types);
    if (options.sessions) {
        return RunSessions(options, types, out, err);
    }
    // A copy, because a script's own seed and clock may replace the command line's before the
    // engine starts.
    Options run = options;
    std::unique_ptr<InputDriver> driver;
    if (options.script) {
        ScriptParser::Parsed parsed = ScriptParser::Load(*options.script);
        if (!parsed.script) {
            err << parsed.error << '\n';
            return kExitFailure;
        }
        // A recorded play names the seed and the clock it was played with.
        const ScriptStart& start = parsed.script->start;
        run.seed = start.seed.value_or(run.seed);
        run.now = start.now ? start.now : run.now;
        // `start` refers into the script moved from here, so the seed and clock have to be read
        // before this line.
        auto player = std::make_unique<ScriptPlayer>(std::move(*parsed.script), options.frameTime);
        player->SetStateDumper(DumpGameState);
        driver = std::move(player);
    } else if (options.autoplay) {
        driver = std::make_unique<Autopilot>(out, options.frameTime, options.seed);
    }
    std::unique_ptr<Engine> engine = StartEngine(run, types, err);
    if (!engine) {
        return kExitFailure;
    }
    // The driver is null when neither a script nor the autopilot was asked for; the frames then
    // run without input.
    return RunHeadlessFrames(*engine, run, driver.get(), out, err);
}

int RunHeadlessFrames(Engine& engine, const Options& options, InputDriver* driver,
                      std::ostream& out, std::ostream& err) {
    // With no time given, a script run lasts until its last line is done.
    const bool toTheEnd = options.seconds <= 0 && driver;
    // The limit is not looked at when `toTheEnd` is set. With a time given, a script stops at the
    // limit even if lines are left.
    const long long limit = toTheEnd ? 0 : HeadlessFrameCount(options.seconds, options.frameTime);
    std::optional<EventFile> events;
    if (options.events) {
        events = EventFile::Open(*options.events);
        if (!events) {
            err << "Cannot write the events to " << options.events->string() << '\n';
            return kExitFailure;
        }
    }
    const auto wallStart = std::chrono::steady_clock::now();
    long long frames = 0;
    for (; toTheEnd ? !driver->Finished() : frames < limit; ++frames) {
        if (driver && !driver->BeforeFrame(engine)) {
            err << driver->error() << '\n';
            return kExitFailure;
        }
        if (!engine.RunFrame(options.frameTime)) {
            err << fmt::format("Frame {}: the scene it asked for cannot be opened; see the log\n",
                               frames + 1);
            return kExitFailure;
        }
        if (std::optional<std::string> notice = engine.store().TakeNotice()) {
            err << *notice << '\n';
        }
        if (events && !events->Write(engine.events())) {
            err << "Cannot write the events to " << options.events->string() << '\n';
            return kExitFailure;
        }
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    // Quitting comes before the dump, so the dump shows the state the game is left in.
    engine.Quit();

    if (options.dumpState) {
        if (!WriteStateDump(DumpGameState(engine), *options.dumpState)) {
            err << "Cannot write the state dump to " << options.dumpState->string() << '\n';
            return kExitFailure;
        }
    }
    const std::string summary =
        fmt::format("Ran {:.3f} s of game time in {} frames ({:.3f} s of wall time)",
                    static_cast<double>(frames) * options.frameTime, frames, wall.count());
    out << summary << '\n';
    return kExitSuccess;
}

// Rounds a part frame up: 0.25 s at 0.1 s a frame is 2.5, so 3 frames run.
long long HeadlessFrameCount(double seconds, double frameTime) {
    // Capped before the casts, as converting a double beyond the range of long long is undefined.
    const double ratio = std::min(seconds / frameTime, kMostFrames);
    const double whole = std::round(ratio);
    // Keeps a rounding error from adding a frame: 60.00000000001 counts as 60, where ceil alone
    // would give 61. The tolerance grows with the ratio, as the error of the division does.
    if (std::abs(ratio - whole) <= kFrameRatioTolerance * std::max(1.0, ratio)) {
        return static_cast<long long>(whole);
    }
    return static_cast<long long>(std::ceil(ratio));
}

}  // namespace depot
