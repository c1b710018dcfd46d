// Benchmarks of navigation: building the mesh of a depot-sized floor with its machines, tables,
// walls and separators (done at scene load and whenever a floor area opens), and one physics
// step of a crowd of workers. Depends on NavMesh, NavCrowd and Google Benchmark.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace depot {
namespace {

constexpr float kDepotHalfWidth = 20.0f;   // 40 m along x
constexpr float kDepotHalfLength = 30.0f;  // 60 m along z
constexpr float kObstacleHeight = 1.2f;

NavBox StandingBox(float x, float z, float halfX, float halfZ, float yaw = 0.0f) {
    return {{x, kObstacleHeight / 2.0f, z}, {halfX, kObstacleHeight / 2.0f, halfZ}, yaw};
}

// 12 machines (3 x 2 m) with 12 stock tables (2 x 1.5 m) in two rows, four outer walls, and five
// separators with a doorway in the middle (two boxes each): 38 obstacle boxes.
NavLayout DepotLayout() {
    NavLayout layout;
    layout.walkable.push_back(
        {{0.0f, -0.25f, 0.0f}, {kDepotHalfWidth, 0.25f, kDepotHalfLength}, 0.0f});
    for (int row = 0; row < 6; ++row) {
        const float z = -25.0f + 10.0f * static_cast<float>(row);
        for (const float side : {-1.0f, 1.0f}) {
            layout.obstacles.push_back(StandingBox(side * 12.0f, z, 1.5f, 1.0f));
            layout.obstacles.push_back(StandingBox(side * 7.5f, z, 1.0f, 0.75f, 90.0f));
        }
    }
    layout.obstacles.push_back(StandingBox(0.0f, kDepotHalfLength, kDepotHalfWidth, 0.2f));
    layout.obstacles.push_back(StandingBox(0.0f, -kDepotHalfLength, kDepotHalfWidth, 0.2f));
    layout.obstacles.push_back(StandingBox(kDepotHalfWidth, 0.0f, 0.2f, kDepotHalfLength));
    layout.obstacles.push_back(StandingBox(-kDepotHalfWidth, 0.0f, 0.2f, kDepotHalfLength));
    for (int separator = 0; separator < 5; ++separator) {
        const float z = -20.0f + 10.0f * static_cast<float>(separator);
        // From the side walls to x = -3 and x = +3, leaving a 6 m doorway.
        layout.obstacles.push_back(StandingBox(-11.5f, z, 8.5f, 0.15f));
        layout.obstacles.push_back(StandingBox(11.5f, z, 8.5f, 0.15f));
    }
    return layout;
}

void BM_NavMeshBuildDepot(benchmark::State& state) {
    const NavLayout layout = DepotLayout();
    NavSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    for (auto _ : state) {
        std::optional<NavMesh> mesh = NavMesh::Build(layout, settings);
        if (!mesh) {
            state.SkipWithError("the depot layout did not build");
            break;
        }
        benchmark::DoNotOptimize(mesh);
    }
    state.SetLabel("cell size " + std::to_string(settings.cellSize) + " m");
}
BENCHMARK(BM_NavMeshBuildDepot)->Arg(15)->Arg(20)->Arg(25)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_NavCrowdStepOfWorkers(benchmark::State& state) {
    const std::optional<NavMesh> mesh = NavMesh::Build(DepotLayout(), NavSettings{});
    if (!mesh) {
        state.SkipWithError("the depot layout did not build");
        return;
    }
    NavCrowd crowd(*mesh);
    const int workers = static_cast<int>(state.range(0));
    std::vector<glm::vec3> homes;
    std::vector<glm::vec3> tables;
    for (int i = 0; i < workers; ++i) {
        const float x = -1.0f + 2.0f * static_cast<float>(i % 2);
        const float z = -24.0f + 3.0f * static_cast<float>(i / 2);
        homes.push_back({x, 0.0f, z});
        tables.push_back({-x * 10.0f, 0.0f, -z});
        crowd.AddAgent(homes.back(), 0.4f, 3.5f);
    }
    // Send everyone across the depot and back, so that the crowd keeps walking.
    constexpr int kStepsPerTrip = 250;
    int step = 0;
    for (auto _ : state) {
        if (step % kStepsPerTrip == 0) {
            const bool outbound = (step / kStepsPerTrip) % 2 == 0;
            for (int id = 0; id < workers; ++id) {
                crowd.SetDestination(id, outbound ? tables[static_cast<std::size_t>(id)]
                                                  : homes[static_cast<std::size_t>(id)]);
            }
        }
        crowd.Update(0.02f);
        ++step;
    }
}
BENCHMARK(BM_NavCrowdStepOfWorkers)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace depot
