// Benchmarks of the core loop: the frames of the shipped level 1 from the one in which a floor area
// opens to the one that swaps the rebuilt navigation mesh in, and one physics step of a busy depot:
// five parked cars, twelve machines with full stock tables, the courier carrying 30 packages and
// loading a car, and about 600 packages sliding on belts. Variants without package colliders and
// without any package show where the time of a step goes. Depends on the game's behaviours, the
// scene loader and Google Benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/GameTypes.h"
#include "game/cars/CarController.h"
#include "game/cars/CarManager.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageController.h"
#include "game/production/PackageMaker.h"
#include "game/production/StockTableManager.h"
#include "platform/Log.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/SceneLoader.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/scenephysics/Collider.h"
#include "platform/ui/Joystick.h"

namespace depot {
namespace {

constexpr int kMachines = 12;
constexpr int kTablePackages = 6;  // a full table of a normal machine
constexpr int kCars = 5;
constexpr int kCarried = 30;
constexpr int kRefillBelow = 20;  // the courier's stack is topped up outside the timing
constexpr int kCarSlots = 64;     // more than a car ever holds between two top-ups
constexpr float kBeltSpacing = 0.8f;

Engine MakeEngine() {
    return Engine(Store::OpenInMemory(),
                  DeviceClock::Virtual(LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0).value()), 1,
                  std::make_unique<SimulatedAdServices>());
}

// The worst frame of an opening: the mesh is rebuilt on a worker thread while the frames go on at
// 60 a second (the wait between frames stands for the rest of a real frame and the display's
// pace), and swapped in a fixed number of steps later. Reported: the worst frame, and the mean
// cost of the frame that starts the rebuild and of the one that swaps it in.
void BM_CoreLoopNavMeshBuildLevelOne(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFramePace = std::chrono::microseconds(16667);
    Log::SetQuiet(true);
    ComponentTypes types;
    RegisterPlatformTypes(types);
    RegisterGameTypes(types);
    Engine engine = MakeEngine();
    Result<std::unique_ptr<Scene>> level = SceneLoader(DEPOT_SOURCE_ASSETS, types).Load(engine, 1);
    if (!level) {
        state.SkipWithError(level.error().ToText().c_str());
        return;
    }
    Scene& scene = engine.OpenScene(std::move(*level));
    NavigationSystem* navigation = NavigationSystem::Find(scene);
    engine.RunFrame(Scene::kFixedStep);
    double openingSeconds = 0.0;
    double swapSeconds = 0.0;
    for (auto _ : state) {
        navigation->MarkLayoutChanged();
        double worst = 0.0;
        for (int frame = 0; frame <= NavigationSystem::kRebuildSteps; ++frame) {
            const Clock::time_point start = Clock::now();
            engine.RunFrame(Scene::kFixedStep);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            worst = std::max(worst, seconds);
            openingSeconds += frame == 0 ? seconds : 0.0;
            swapSeconds += frame == NavigationSystem::kRebuildSteps ? seconds : 0.0;
            std::this_thread::sleep_until(start + kFramePace);
        }
        if (navigation->rebuildUnderWay()) {
            state.SkipWithError("the rebuilt mesh was not swapped in");
            break;
        }
        state.SetIterationTime(worst);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["opening_ms"] = 1e3 * openingSeconds / iterations;
    state.counters["swap_ms"] = 1e3 * swapSeconds / iterations;
}
BENCHMARK(BM_CoreLoopNavMeshBuildLevelOne)
    ->UseManualTime()
    ->Iterations(40)  // each one takes five paced frames of real time
    ->Unit(benchmark::kMillisecond);

enum class Packages { WithColliders, WithoutColliders, None };

// The busy depot, built in code with the game's behaviours.
class BusyDepot {
  public:
    explicit BusyDepot(int slidingPackages, Packages packages) : engine_(MakeEngine()) {
        auto scene = std::make_unique<Scene>(engine_, "Busy Depot", 1);
        scene_ = scene.get();
        packages_ = packages;
        auto& manager = scene_->CreateObject("Game Manager").AddComponent<GameManager>();
        // Without packages the tables stay empty; a capacity of 0 keeps the machines from filling
        // them.
        manager.machinesMaxCapacity = packages == Packages::None ? 0 : kTablePackages;
        packageTemplate_ = &scene_->CreateTemplate("Package");
        packageTemplate_->tag = "New Orange Package";
        AddPackageParts(*packageTemplate_).moveInsidePackagingMachine = true;

        std::vector<GameObject*> tables;
        for (int i = 0; i < kMachines; ++i) {
            tables.push_back(&MakeMachine(i));
        }
        MakeCourier(*tables.front());
        for (int i = 0; i < kCars; ++i) {
            cars_.push_back(&MakeCar(i));
        }
        if (packages_ != Packages::None) {
            for (int i = 0; i < slidingPackages; ++i) {
                GameObject& sliding = Package("Sliding " + std::to_string(i),
                                              {-200.0f + kBeltSpacing * (i / kMachines), 1.0f,
                                               -60.0f + 10.0f * (i % kMachines)});
                sliding.GetComponent<PackageController>()->moveInsidePackagingMachine = true;
            }
        }
        engine_.OpenScene(std::move(scene));
        courier_->transform().SetPosition(cars_.front()->transform().position() +
                                          glm::vec3{0.0f, 0.0f, -2.5f});
        engine_.RunFrame(Scene::kFixedStep);  // Start of every behaviour
    }

    void Step() { engine_.RunFrame(Scene::kFixedStep); }

    // Puts packages loaded into the first car back on the courier, so that loading goes on.
    bool NeedsRefill() const { return courier_->carriedCount() < kRefillBelow; }
    void Refill() {
        GameObject& load = *cars_.front()->carLoadPlace;
        while (courier_->carriedCount() < kCarried && load.transform.childCount() > 0) {
            GameObject& package = *load.transform.GetChild(load.transform.childCount() - 1);
            auto* motion = package.GetComponent<PackageController>();
            motion->pick = false;
            motion->IsMovingToCar = false;
            motion->speed = 1.0f;
            package.transform.SetParent(courier_->holdPlace.get());
            package.transform.SetLocalPosition({0.0f, 0.5f * (courier_->carriedCount() - 1), 0.0f});
        }
    }
    std::size_t objectCount() const { return scene_->objects().size(); }
    std::size_t packageCount() const {
        return scene_->FindObjectsOfType<PackageController>().size();
    }

  private:
    PackageController& AddPackageParts(GameObject& package) {
        if (packages_ == Packages::WithColliders) {
            auto& box = package.AddComponent<Collider>();
            box.shape.center = {0.0f, 0.24f, 0.0f};
            box.shape.size = {0.6f, 0.45f, 0.6f};
        }
        return package.AddComponent<PackageController>();
    }
    GameObject& Package(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
        GameObject& package = scene_->CreateObject(name, parent);
        package.transform.SetPosition(position);
        AddPackageParts(package);
        return package;
    }
    // A machine whose belt runs +x into its table, which is full of ready packages.
    GameObject& MakeMachine(int index) {
        const glm::vec3 origin{-20.0f + 10.0f * (index % 4), 0.0f, -20.0f + 10.0f * (index / 4)};
        GameObject& line = scene_->CreateObject("Line " + std::to_string(index));
        line.transform.SetPosition(origin);
        GameObject& table = scene_->CreateObject("Stock Table", &line);
        table.transform.SetLocalPosition({3.6f, 0.9f, 0.0f});
        table.tag = "Packages Stock Table";
        auto& trigger = table.AddComponent<Collider>();
        trigger.shape.center = {0.0f, 0.1f, 0.0f};
        trigger.shape.size = {3.4f, 2.2f, 3.4f};
        trigger.shape.isTrigger = true;
        auto& stock = table.AddComponent<StockTableManager>();
        if (packages_ != Packages::None) {
            for (int i = 0; i < kTablePackages; ++i) {
                GameObject& ready = Package("Ready", table.transform.position());
                stock.PreparePackage("Orange Ready Package", ready);
            }
        }
        GameObject& machineObject = scene_->CreateObject("Machine", &line);
        machineObject.transform.SetLocalPosition({0.0f, 1.7f, 0.0f});
        auto& machine = machineObject.AddComponent<PackageMaker>();
        machine.packageMakerAnimator = &machineObject.AddComponent<Animator>();
        machine.packageTemplate = packageTemplate_;
        machine.stockTable = &table;
        return table;
    }
    void MakeCourier(GameObject& table) {
        GameObject& body = scene_->CreateObject("Courier");
        body.tag = "Player";
        body.transform.SetPosition(table.transform.position());
        auto& capsule = body.AddComponent<Collider>();
        capsule.shape.kind = ShapeKind::Capsule;
        capsule.shape.center = {0.0f, 0.95f, 0.0f};
        capsule.shape.size = {0.35f, 1.8f, 0.0f};
        courier_ = &body.AddComponent<PlayerController>();
        courier_->joystick = &scene_->CreateObject("Joystick").AddComponent<Joystick>();
        courier_->animator = &body.AddComponent<Animator>();
        courier_->holdPlace = &scene_->CreateObject("Hold Place", &body);
        courier_->holdPlace->transform.SetLocalPosition({0.0f, 0.9f, 0.6f});
        courier_->maxUI = &scene_->CreateObject("Max Label");
        courier_->maxHold = kCarried;
        if (packages_ != Packages::None) {
            for (int i = 0; i < kCarried; ++i) {
                GameObject& carried = Package("Carried", {}, courier_->holdPlace.get());
                carried.tag = "Orange Ready Package";
                if (auto* collider = carried.GetComponent<Collider>()) {
                    collider->enabled = false;  // as the stock table left it
                }
                carried.transform.SetLocalPosition({0.0f, 0.5f * i, 0.0f});
            }
        }
    }
    CarManager& MakeCar(int index) {
        GameObject& car = scene_->CreateObject("Car " + std::to_string(index));
        car.transform.SetPosition({-10.0f + 5.0f * index, 0.0f, 40.0f});
        auto& trigger = car.AddComponent<Collider>();
        trigger.shape.center = {0.0f, 1.0f, -2.5f};
        trigger.shape.size = {2.4f, 2.0f, 3.0f};
        trigger.shape.isTrigger = true;
        auto& controller = car.AddComponent<CarController>();
        auto& loader = car.AddComponent<CarManager>();
        controller.carManager = &loader;
        loader.carController = &controller;
        loader.carLoadPlace = &scene_->CreateObject("Load Place", &car);
        loader.maxCapacity = kCarSlots;
        for (int slot = 0; slot < kCarSlots; ++slot) {
            loader.packagesPositions.push_back({0.0f, 0.1f * slot, 0.0f});
        }
        loader.isReadyToLoad = true;
        return loader;
    }

    Engine engine_;
    Scene* scene_ = nullptr;
    Packages packages_ = Packages::WithColliders;
    GameObject* packageTemplate_ = nullptr;
    PlayerController* courier_ = nullptr;
    std::vector<CarManager*> cars_;
};

void RunBusyDepot(benchmark::State& state, Packages packages) {
    Log::SetQuiet(true);
    BusyDepot depot(static_cast<int>(state.range(0)), packages);
    for (auto _ : state) {
        depot.Step();
        if (depot.NeedsRefill()) {
            state.PauseTiming();
            depot.Refill();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(depot.objectCount());
    // The time of a step per package in play, which should not grow with their number.
    state.counters["per package"] = benchmark::Counter(
        static_cast<double>(depot.packageCount()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CoreLoopBusyDepotStep(benchmark::State& state) {
    RunBusyDepot(state, Packages::WithColliders);
}
void BM_CoreLoopBusyDepotStepPackagesWithoutColliders(benchmark::State& state) {
    RunBusyDepot(state, Packages::WithoutColliders);
}
void BM_CoreLoopBusyDepotStepWithoutPackages(benchmark::State& state) {
    RunBusyDepot(state, Packages::None);
}
BENCHMARK(BM_CoreLoopBusyDepotStep)
    ->Arg(0)
    ->Arg(12)
    ->Arg(150)
    ->Arg(600)
    ->Arg(4800)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreLoopBusyDepotStepPackagesWithoutColliders)
    ->Arg(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreLoopBusyDepotStepWithoutPackages)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace depot
