// Benchmarks of PhysicsWorld::Step: the cost of a step as the number of moving colliders grows,
// and a step of a busy depot. Depends on Google Benchmark and PhysicsWorld.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace depot {
namespace {

constexpr float kStep = 0.02f;
constexpr float kWobble = 0.1f;        // metres a moving collider strays from its place
constexpr float kWobbleSpeed = 0.05f;  // radians of its wobble per step: 5 mm a step, 0.25 m/s

Pose At(glm::vec3 position) {
    return Pose{position, glm::quat(1, 0, 0, 0), glm::vec3(1)};
}

ColliderShape Solid(ShapeKind kind, glm::vec3 size) {
    return {kind, glm::vec3(0), size, false};
}
ColliderShape Trigger(glm::vec3 size) {
    return {ShapeKind::Box, glm::vec3(0), size, true};
}

struct Mover {
    BodyKey key;
    glm::vec3 home;
};

// Moves every mover a little around its home, as the game does by setting transforms.
void MoveAll(PhysicsWorld& world, const std::vector<Mover>& movers, int step) {
    for (const Mover& mover : movers) {
        const float phase = kWobbleSpeed * static_cast<float>(step) + static_cast<float>(mover.key);
        world.SetPose(mover.key,
                      At(mover.home + kWobble * glm::vec3(std::sin(phase), 0, std::cos(phase))));
    }
}

void RunSteps(benchmark::State& state, PhysicsWorld& world, const std::vector<Mover>& movers) {
    int step = 0;
    std::size_t contacts = 0;
    for (auto _ : state) {
        MoveAll(world, movers, step++);
        world.Step(kStep);
        contacts += world.Contacts().size();
    }
    state.counters["contacts/step"] =
        static_cast<double>(contacts) / static_cast<double>(state.iterations());
}

// N small colliders on a 2 m grid, each moving every step; every tenth sits inside a trigger.
void BM_StepWithMovingColliders(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    PhysicsWorld world;
    std::vector<Mover> movers;
    BodyKey nextTrigger = static_cast<BodyKey>(count);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 home(2.0f * static_cast<float>(i % side), 0,
                             2.0f * static_cast<float>(i / side));
        const BodyKey key = static_cast<BodyKey>(i);
        const bool isBox = i % 2 == 0;
        world.AddCollider(key,
                          isBox ? Solid(ShapeKind::Box, glm::vec3(0.3f))
                                : Solid(ShapeKind::Sphere, glm::vec3(0.15f)),
                          At(home));
        movers.push_back({key, home});
        if (i % 10 == 0) {
            world.AddCollider(nextTrigger++, Trigger(glm::vec3(1)), At(home));
        }
    }
    RunSteps(state, world, movers);
}
BENCHMARK(BM_StepWithMovingColliders)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// A busy depot: 600 packages (boxes and spheres), 12 table triggers with 20 packages stacked on
// each, 5 car triggers with 40 packages loaded in each, the rest moving about the floor, and the
// courier's capsule walking between the tables. The share of packages that move is the argument,
// in percent.
void BM_BusyDepotStep(benchmark::State& state) {
    constexpr int kTables = 12;
    constexpr int kPackagesPerTable = 20;
    constexpr int kCars = 5;
    constexpr int kPackagesPerCar = 40;
    constexpr int kPackages = 600;
    constexpr float kPackageSize = 0.3f;
    constexpr BodyKey kCourier = 10000;
    const int movingPercent = static_cast<int>(state.range(0));

    PhysicsWorld world;
    BodyKey nextKey = 0;
    std::vector<glm::vec3> tables;
    for (int t = 0; t < kTables; ++t) {
        tables.emplace_back(4.0f * static_cast<float>(t % 6), 0.5f,
                            4.0f * static_cast<float>(t / 6));
        world.AddCollider(nextKey++, Trigger({1.5f, 1.0f, 1.5f}), At(tables.back()));
    }
    std::vector<glm::vec3> cars;
    for (int c = 0; c < kCars; ++c) {
        cars.emplace_back(6.0f * static_cast<float>(c), 1.0f, 16.0f);
        world.AddCollider(nextKey++, Trigger({2.0f, 2.0f, 4.0f}), At(cars.back()));
    }
    std::vector<Mover> movers;
    std::vector<glm::vec3> homes;
    for (int t = 0; t < kTables; ++t) {
        for (int p = 0; p < kPackagesPerTable; ++p) {
            homes.push_back(tables[t] + glm::vec3(0, kPackageSize * static_cast<float>(p), 0));
        }
    }
    for (int c = 0; c < kCars; ++c) {
        for (int p = 0; p < kPackagesPerCar; ++p) {
            homes.push_back(cars[c] + glm::vec3(static_cast<float>(p % 4) * 0.4f - 0.6f, 0,
                                                static_cast<float>(p / 4) * 0.35f - 1.6f));
        }
    }
    while (static_cast<int>(homes.size()) < kPackages) {
        const float i = static_cast<float>(homes.size());
        homes.emplace_back(std::fmod(i * 0.7f, 24.0f), 0.15f, 10.0f + std::fmod(i * 0.3f, 3.0f));
    }
    for (std::size_t i = 0; i < homes.size(); ++i) {
        const BodyKey key = nextKey++;
        world.AddCollider(key,
                          i % 2 == 0 ? Solid(ShapeKind::Box, glm::vec3(kPackageSize))
                                     : Solid(ShapeKind::Sphere, glm::vec3(kPackageSize / 2)),
                          At(homes[i]));
        if (static_cast<int>(i % 100) < movingPercent) {
            movers.push_back({key, homes[i]});
        }
    }
    world.AddCollider(kCourier, {ShapeKind::Capsule, {0, 0.9f, 0}, {0.3f, 1.8f, 0.3f}, false},
                      At(tables[0]));

    int step = 0;
    std::size_t contacts = 0;
    for (auto _ : state) {
        MoveAll(world, movers, step);
        const float walk = 0.01f * static_cast<float>(step++);
        world.SetPose(kCourier, At({std::fmod(walk, 20.0f), 0, 2.0f}));
        world.Step(kStep);
        contacts += world.Contacts().size();
    }
    state.counters["contacts/step"] =
        static_cast<double>(contacts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BusyDepotStep)->Arg(100)->Arg(25)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace depot
