// Benchmarks that replay real saves with the file store: the save a 40-minute autopilot run
// leaves (level 1, four ports open) and one late in level 3 (after 9000 s), kept as text in
// bench/saves/. Each is copied into a fresh save folder, started as the program starts and
// played by the autopilot for five minutes of frames of 1/60 s, after the level's first second.
// Only the engine's frame is timed, not the autopilot's thinking between frames. Each reports the
// median, the 99th percentile and the worst of the frames in which game time runs (a full-screen
// ad pauses it: those frames are counted apart), in microseconds and in the instructions the
// game's thread ran in user space (the processor's counter: the figure the machine's noise does
// not move), and in its label what the worst frame held: its game time, the navigation mesh
// builds, a scene opened, the objects made and the game's events of that frame; then what the
// frames at or over the 99th percentile of time, and of instructions, held, counted by kind (a
// frame may count under several). Where the counter cannot be opened the label says so and the
// time figures stay; there, running the bench under Valgrind's callgrind counts each frame apart
// (each timed frame is one dump, named after what it held): `bench/frame-instructions` does it.
// Depends on the program's start-up and autopilot, the engine and Google Benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "BenchSupport.h"
#include "InstructionCounter.h"
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define DEPOT_HAS_CALLGRIND 1
#endif
#include "app/Autopilot.h"
#include "app/Startup.h"
#include "platform/Log.h"
#include "platform/scenenav/NavigationSystem.h"

namespace depot {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kFrames = 5 * 60 * 60;
constexpr int kSettleFrames = 60;  // the level's first second, with its first mesh build

int NavBuilds(Engine& engine) {
    const NavigationSystem* navigation =
        engine.activeScene() ? NavigationSystem::Find(*engine.activeScene()) : nullptr;
    return navigation ? navigation->buildCount() : 0;
}

// What a frame held, read from before and after it.
struct FrameContents {
    const Scene* scene = nullptr;
    int navBuilds = 0;
    std::size_t objects = 0;
    std::size_t events = 0;

    static FrameContents Of(Engine& engine) {
        return {engine.activeScene(), NavBuilds(engine),
                engine.activeScene() ? engine.activeScene()->objects().size() : 0,
                engine.events().size()};
    }
};

// One timed frame: its cost and what it held.
struct FrameRecord {
    double microseconds = 0;
    std::uint64_t instructions = 0;
    FrameContents before;
    FrameContents after;
    bool previousChangedObjects = false;  // the frame before made or removed objects

    bool changedObjects() const { return after.objects != before.objects; }
};

// The kinds of work a slow frame can hold, read from before and after it.
struct SlowFrameKinds {
    int frames = 0;
    int objectsMade = 0;
    int objectsRemoved = 0;
    int gameEvents = 0;
    int navBuilds = 0;
    // The frame after one that made or removed objects: their Start, their deletion and their
    // first physics step come in the next frame.
    int afterObjectChanges = 0;
    int noneOfThese = 0;

    void Count(const FrameRecord& frame) {
        ++frames;
        const bool made = frame.after.objects > frame.before.objects;
        const bool removed = frame.after.objects < frame.before.objects;
        const bool events = frame.after.events != frame.before.events;
        const bool built = frame.after.navBuilds != frame.before.navBuilds;
        objectsMade += made;
        objectsRemoved += removed;
        gameEvents += events;
        navBuilds += built;
        afterObjectChanges += frame.previousChangedObjects;
        noneOfThese += !(made || removed || events || built || frame.previousChangedObjects);
    }
    std::string Text() const {
        return fmt::format(
            "{} frames, {} made objects, {} removed objects, {} with game events, {} with a nav "
            "mesh build, {} right after a frame that made or removed objects, {} none of these",
            frames, objectsMade, objectsRemoved, gameEvents, navBuilds, afterObjectChanges,
            noneOfThese);
    }
};

// What the frames at or over the 99th percentile of time, and of instructions, held.
std::string SlowFramesText(const std::vector<FrameRecord>& frames, bool counted) {
    std::vector<double> microseconds;
    std::vector<std::uint64_t> instructions;
    for (const FrameRecord& frame : frames) {
        microseconds.push_back(frame.microseconds);
        instructions.push_back(frame.instructions);
    }
    const double timeP99 = bench::ValueAtShare(microseconds, 0.99);
    const std::uint64_t instructionsP99 = bench::ValueAtShare(instructions, 0.99);
    SlowFrameKinds slowInTime;
    SlowFrameKinds slowInInstructions;
    int slowInBoth = 0;
    for (const FrameRecord& frame : frames) {
        const bool slowTime = frame.microseconds >= timeP99;
        const bool manyInstructions = frame.instructions >= instructionsP99;
        if (slowTime) {
            slowInTime.Count(frame);
        }
        if (manyInstructions) {
            slowInInstructions.Count(frame);
        }
        slowInBoth += slowTime && manyInstructions;
    }
    if (!counted) {
        return "over the time p99: " + slowInTime.Text() +
               "; no instruction counter here (perf_event_open refused): time figures only "
               "(bench/frame-instructions counts them under callgrind)";
    }
    return fmt::format(
        "over the time p99: {} ({} of them over the instruction p99); over the "
        "instruction p99: {}",
        slowInTime.Text(), slowInBoth, slowInInstructions.Text());
}

bool UnderValgrind() {
#ifdef DEPOT_HAS_CALLGRIND
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

// Callgrind's counts start from nothing at the frame's start and stop at its end, so that the
// bench's own reading of the frame is left out.
void StartCallgrindCounts() {
#ifdef DEPOT_HAS_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
}
void StopCallgrindCounts() {
#ifdef DEPOT_HAS_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

// One callgrind dump of the frame, described as `bench/frame-instructions` reads it: "frame",
// the save, the frame, whether it was paused, the change in objects, the events, the mesh
// builds, and whether the frame before changed objects.
void DumpFrameToCallgrind(const char* saveName, int frame, bool paused, const FrameRecord& record) {
    const std::string name = fmt::format("frame {} {} {:d} {} {} {} {:d}", saveName, frame, paused,
                                         static_cast<long long>(record.after.objects) -
                                             static_cast<long long>(record.before.objects),
                                         record.after.events - record.before.events,
                                         record.after.navBuilds - record.before.navBuilds,
                                         record.previousChangedObjects);
#ifdef DEPOT_HAS_CALLGRIND
    CALLGRIND_DUMP_STATS_AT(name.c_str());
    CALLGRIND_TOGGLE_COLLECT;  // collecting again, for the next frame's start
#else
    static_cast<void>(name);
#endif
}

std::string Describe(Engine& engine, int frame, const FrameContents& before,
                     const FrameContents& after) {
    std::string text = fmt::format("worst: frame {} ({:.2f} s)", frame, frame * kFrameSeconds);
    if (after.scene != before.scene) {
        return text + ", a scene opened";
    }
    if (after.navBuilds != before.navBuilds) {
        text += fmt::format(", {} nav mesh build", after.navBuilds - before.navBuilds);
    }
    if (after.objects != before.objects) {
        text += fmt::format(", objects {:+}", static_cast<long long>(after.objects) -
                                                  static_cast<long long>(before.objects));
    }
    const auto& events = engine.events().events();
    for (std::size_t i = before.events; i < after.events && i < events.size(); ++i) {
        text += fmt::format(", {} '{}'", KindName(events[i].kind), events[i].name);
    }
    return text;
}

void BM_ReplaySave(benchmark::State& state, const char* saveName) {
    Log::SetQuiet(true);
    bench::SaveFolder folder;
    if (!bench::WriteSaveFromText(fmt::format("{}/{}.tsv", DEPOT_BENCH_SAVES, saveName),
                                  folder.path())) {
        state.SkipWithError("the save cannot be read");
        return;
    }
    ComponentTypes types;
    RegisterProgramTypes(types);
    std::string error;
    std::unique_ptr<Engine> engine = bench::StartOnSave(folder.path(), types, error);
    if (!engine || !bench::RunUntilLevel(*engine)) {
        state.SkipWithError(error.empty() ? "no level opens" : error.c_str());
        return;
    }
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        engine->RunFrame(kFrameSeconds);
    }
    std::ostream nowhere(nullptr);
    Autopilot autopilot(nowhere, kFrameSeconds);
    const bench::InstructionCounter counter;
    std::vector<FrameRecord> frames;  // the timed frames in which game time runs
    frames.reserve(kFrames);
    std::string worst;
    int pausedFrames = 0;
    for (auto _ : state) {
        double total = 0;
        double worstMicroseconds = 0;
        bool previousChangedObjects = false;
        for (int frame = 0; frame < kFrames; ++frame) {
            autopilot.BeforeFrame(*engine);
            const bool paused = engine->paused();
            FrameRecord record;
            record.before = FrameContents::Of(*engine);
            record.previousChangedObjects = previousChangedObjects;
            const std::uint64_t instructionsBefore = counter.Read();
            StartCallgrindCounts();
            const auto start = std::chrono::steady_clock::now();
            engine->RunFrame(kFrameSeconds);
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            const bool underValgrind = UnderValgrind();
            if (underValgrind) {
                StopCallgrindCounts();
            }
            record.instructions = counter.Read() - instructionsBefore;
            record.microseconds = took.count();
            record.after = FrameContents::Of(*engine);
            if (underValgrind) {
                DumpFrameToCallgrind(saveName, frame, paused, record);
            }
            previousChangedObjects = record.changedObjects();
            total += took.count() * 1e-6;
            if (paused) {
                ++pausedFrames;
                continue;
            }
            if (took.count() > worstMicroseconds) {
                worstMicroseconds = took.count();
                worst = Describe(*engine, frame, record.before, record.after);
            }
            frames.push_back(record);
        }
        state.SetIterationTime(total / kFrames);
    }
    engine->Quit();
    if (frames.empty()) {
        return;
    }
    state.SetLabel(worst + "; " + SlowFramesText(frames, counter.available()));
    state.counters["paused"] = pausedFrames;
    std::vector<double> microseconds;
    std::vector<double> instructions;
    for (const FrameRecord& frame : frames) {
        microseconds.push_back(frame.microseconds);
        instructions.push_back(static_cast<double>(frame.instructions));
    }
    bench::ReportFrameTimes(state, std::move(microseconds));
    if (counter.available()) {
        state.counters["p50_instr"] = bench::ValueAtShare(instructions, 0.5);
        state.counters["p99_instr"] = bench::ValueAtShare(instructions, 0.99);
        state.counters["worst_instr"] = bench::ValueAtShare(instructions, 1.0);
    }
}
BENCHMARK_CAPTURE(BM_ReplaySave, fortyMinutes, "forty-minutes")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReplaySave, levelThreeLate, "level-three-late")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace depot
