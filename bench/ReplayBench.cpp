// Benchmarks that replay real saves with the file store: the save a 40-minute autopilot run
// leaves (level 1, four ports open) and one late in level 3 (after 9000 s), kept as text in
// bench/saves/. Each is copied into a fresh save folder, started as the program starts and
// played by the autopilot for five minutes of frames of 1/60 s, after the level's first second.
// Only the engine's frame is timed, not the autopilot's thinking between frames. Each reports the
// median, the 99th percentile and the worst of the frames in which game time runs (a full-screen
// ad pauses it: those frames are counted apart), and in its label what the worst frame held: its
// game time, the navigation mesh builds, a scene opened, the objects made and the game's events
// of that frame; then what the frames at or over the 99th percentile held, counted by kind (a
// frame may count under several).
// Depends on the program's start-up and autopilot, the engine and Google Benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "BenchSupport.h"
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

// The kinds of work a slow frame can hold, read from before and after it.
struct SlowFrameKinds {
    int frames = 0;
    int objectsMade = 0;
    int objectsRemoved = 0;
    int gameEvents = 0;
    int navBuilds = 0;
    int afterObjectChanges = 0;  // the frame after one that made or removed objects
    int noneOfThese = 0;

    // `previousChangedObjects`: the frame before made or removed objects (their Start, their
    // deletion and their first physics step come in the next frame).
    void Count(const FrameContents& before, const FrameContents& after,
               bool previousChangedObjects) {
        ++frames;
        const bool made = after.objects > before.objects;
        const bool removed = after.objects < before.objects;
        const bool events = after.events != before.events;
        const bool built = after.navBuilds != before.navBuilds;
        objectsMade += made;
        objectsRemoved += removed;
        gameEvents += events;
        navBuilds += built;
        afterObjectChanges += previousChangedObjects;
        noneOfThese += !(made || removed || events || built || previousChangedObjects);
    }
    std::string Text() const {
        return fmt::format(
            "over p99: {} frames, {} made objects, {} removed objects, {} with game events, {} "
            "with a nav mesh build, {} right after a frame that made or removed objects, {} none "
            "of these",
            frames, objectsMade, objectsRemoved, gameEvents, navBuilds, afterObjectChanges,
            noneOfThese);
    }
};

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
    std::vector<double> microseconds;
    microseconds.reserve(kFrames);
    std::vector<std::pair<FrameContents, FrameContents>> contents;  // of the timed frames
    contents.reserve(kFrames);
    std::string worst;
    int pausedFrames = 0;
    for (auto _ : state) {
        double total = 0;
        double worstMicroseconds = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            autopilot.BeforeFrame(*engine);
            const bool paused = engine->paused();
            const FrameContents before = FrameContents::Of(*engine);
            const auto start = std::chrono::steady_clock::now();
            engine->RunFrame(kFrameSeconds);
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            total += took.count() * 1e-6;
            if (paused) {
                ++pausedFrames;
                continue;
            }
            const FrameContents after = FrameContents::Of(*engine);
            if (took.count() > worstMicroseconds) {
                worstMicroseconds = took.count();
                worst = Describe(*engine, frame, before, after);
            }
            microseconds.push_back(took.count());
            contents.emplace_back(before, after);
        }
        state.SetIterationTime(total / kFrames);
    }
    engine->Quit();
    SlowFrameKinds slow;
    if (!microseconds.empty()) {
        std::vector<double> sorted = microseconds;
        std::sort(sorted.begin(), sorted.end());
        const double p99 =
            sorted[static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
        for (std::size_t i = 0; i < microseconds.size(); ++i) {
            if (microseconds[i] >= p99) {
                const bool previousChangedObjects =
                    i > 0 && contents[i - 1].first.objects != contents[i - 1].second.objects;
                slow.Count(contents[i].first, contents[i].second, previousChangedObjects);
            }
        }
    }
    state.SetLabel(worst + "; " + slow.Text());
    state.counters["paused"] = pausedFrames;
    bench::ReportFrameTimes(state, std::move(microseconds));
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
