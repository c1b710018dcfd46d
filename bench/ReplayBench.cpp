// Benchmarks that replay real saves with the file store: the save a 40-minute autopilot run
// leaves (level 1, four ports open) and one late in level 3 (after 9000 s), kept as text in
// bench/saves/. Each is copied into a fresh save folder, started as the program starts and
// played by the autopilot for five minutes of frames of 1/60 s, after the level's first second.
// Only the engine's frame is timed, not the autopilot's thinking between frames. Each reports the
// median, the 99th percentile and the worst of the frames in which game time runs (a full-screen
// ad pauses it: those frames are counted apart), and in its label what the worst frame held: its
// game time, the navigation mesh builds, a scene opened, the objects made and the game's events
// of that frame.
// Depends on the program's start-up and autopilot, the engine and Google Benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ostream>
#include <string>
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
            if (took.count() > worstMicroseconds) {
                worstMicroseconds = took.count();
                worst = Describe(*engine, frame, before, FrameContents::Of(*engine));
            }
            microseconds.push_back(took.count());
        }
        state.SetIterationTime(total / kFrames);
    }
    engine->Quit();
    state.SetLabel(worst);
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
