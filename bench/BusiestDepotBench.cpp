// Benchmarks of the busiest level-1 depot, played as the program plays it: a save in which
// everything is bought but one machine, whose zone is left with a price that never runs out,
// written to a save file in a folder of its own and started as the program starts (the file
// store, the build's scene list, the start scene opening the level). Five ports load, every
// machine produces, four workers walk and load, and the courier walks a loop through the joystick:
// a stock table, a parked car that takes his packages, the open zone that he pays into standing
// still. BM_BusiestDepotFrame times one whole engine frame of 1/60 s; BM_BusiestDepotFloor times
// only what the libraries must do for the same scene: Bullet's collision detection for the same
// colliders at the poses they had in play, plus the DetourCrowd update for the same agents, for
// the physics steps of the same game time. The ratio of the two is the engine's own overhead.
// Depends on the program's start-up, the game's behaviours, the scene loader, the physics and
// navigation wrappers and Google Benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "BenchSupport.h"
#include "app/AutopilotSteering.h"
#include "app/Startup.h"
#include "game/cars/CarManager.h"
#include "game/cars/UpgradeCar.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageController.h"
#include "game/production/StockTableManager.h"
#include "game/unlocks/UnlockMachine.h"
#include "game/unlocks/UnlockMachineWithRV.h"
#include "game/unlocks/UnlockOffice.h"
#include "game/upgrades/UpgradePlayer.h"
#include "game/upgrades/UpgradeWorkers.h"
#include "platform/Log.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/SceneLoader.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scenenav/NavAgent.h"
#include "platform/scenenav/NavSurface.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/scenephysics/Collider.h"

namespace depot {
namespace {

constexpr int kPorts = 5;
constexpr int kWorkers = 4;
constexpr int kRichWallet = 100'000'000;
constexpr int kEndlessPrice = 90'000'000;  // pay steps take at most 500: never paid in full
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kWarmUpSeconds = 240.0;  // game time for tables, belts and cars to fill
constexpr int kRecordedFrames = 300;      // frames whose poses the floor replays
constexpr int kStandFrames = 90;          // frames the courier stands at each stop of his loop
constexpr float kArrived = 0.5f;          // metres from a floor agent's goal that turn it around

template <class T>
int LastStep(const std::vector<T>& ladder) {
    return std::max(0, static_cast<int>(ladder.size()) - 1);
}

glm::vec3 TriggerCentre(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (auto* collider = ComponentCast<Collider>(component.get());
            collider && collider->shape.isTrigger) {
            return object.transform.position() +
                   object.transform.rotation() * collider->shape.center;
        }
    }
    return object.transform.position();
}

// The keys of a depot with everything bought but `openZone`'s machine, read from level 1's scene.
bool WriteBoughtSave(const ComponentTypes& types, const std::filesystem::path& folder, int workers,
                     std::string& error, std::string& openZone) {
    Engine reader(Store::OpenInMemory(),
                  DeviceClock::Virtual(LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0).value()), 1,
                  std::make_unique<SimulatedAdServices>());
    Result<std::unique_ptr<Scene>> level = SceneLoader(DEPOT_SOURCE_ASSETS, types).Load(reader, 1);
    if (!level) {
        error = level.error().ToText();
        return false;
    }
    const Scene& scene = **level;
    Store store = Store::OpenFile(folder);
    store.SetString(keys::kUserStatus, keys::kOld);
    store.SetString(keys::kTutorial, keys::kCompleted);
    store.SetInt(keys::kLevel, 1);
    store.SetInt(keys::kCurrentMoney, kRichWallet);
    store.SetInt(keys::kUnlockedPort, kPorts);
    store.SetInt(keys::kHireWorkerIndex, workers);
    const std::vector<UnlockMachine*> machineZones = scene.FindObjectsOfType<UnlockMachine>();
    for (std::size_t i = 0; i < machineZones.size(); ++i) {
        if (i + 1 == machineZones.size()) {
            openZone = machineZones[i]->gameObject().Path();
            store.SetInt(keys::MachinePrice(machineZones[i]->machineName), kEndlessPrice);
        } else {
            store.SetString(machineZones[i]->machineName, keys::kUnlocked);
        }
    }
    for (auto* zone : scene.FindObjectsOfType<UnlockMachineWithRV>()) {
        store.SetString(zone->machineName, keys::kUnlocked);
    }
    for (auto* office : scene.FindObjectsOfType<UnlockOffice>()) {
        store.SetString(office->officeName, keys::kUnlocked);
    }
    // Every upgrade at its last step: the most packages on tables, couriers and cars.
    for (auto* station : scene.FindObjectsOfType<UpgradeCar>()) {
        store.SetInt(keys::CarUpgradeIndex(station->portNumber),
                     LastStep(station->carCapacityList));
    }
    if (auto* courier = scene.FindObjectOfType<UpgradePlayer>()) {
        store.SetInt(keys::kPlayerCapacityIndex, LastStep(courier->playerCapacityList));
        store.SetInt(keys::kMachinesCapacityIndex, LastStep(courier->machinesCapacityList));
    }
    if (auto* workers = scene.FindObjectOfType<UpgradeWorkers>()) {
        store.SetInt(keys::kWorkerCapacityIndex, LastStep(workers->workerCapacityList));
    }
    store.Save();
    return true;
}

// The level opened on that save, run until it is busy.
class BusiestDepot {
  public:
    explicit BusiestDepot(int workers = kWorkers) {
        RegisterProgramTypes(types_);
        std::string openZone;
        if (!WriteBoughtSave(types_, folder_.path(), workers, error_, openZone)) {
            return;
        }
        engine_ = bench::StartOnSave(folder_.path(), types_, error_);
        if (!engine_ || !bench::RunUntilLevel(*engine_)) {
            error_ = error_.empty() ? "the level does not open" : error_;
            engine_.reset();
            return;
        }
        scene_ = engine_->activeScene();
        courier_ = scene_->FindObjectOfType<PlayerController>();
        navigation_ = NavigationSystem::Find(*scene_);
        zone_ = scene_->Find(openZone);
        if (!courier_ || !navigation_ || !zone_) {
            error_ = "the courier, the navigation or the open zone is missing";
            scene_ = nullptr;
            return;
        }
        for (auto* table : scene_->FindObjectsOfType<StockTableManager>()) {
            if (table->gameObject().activeInHierarchy()) {
                table_ = &table->gameObject();
                break;
            }
        }
        for (int frame = 0; frame < static_cast<int>(kWarmUpSeconds / kFrameSeconds); ++frame) {
            Step();
        }
    }
    ~BusiestDepot() {
        if (engine_) {
            engine_->Quit();
        }
    }

    bool ok() const { return scene_ != nullptr && table_ != nullptr; }
    const std::string& error() const { return error_; }
    void Step() {
        WalkTheLoop();
        engine_->RunFrame(kFrameSeconds);
    }
    Scene& scene() { return *scene_; }

    int packageCount() const { return static_cast<int>(FindAll<PackageController>().size()); }
    int agentCount() const { return static_cast<int>(ActiveAgents().size()); }

    // The agents in the crowd, the courier (steered by the game) among them.
    std::vector<NavAgent*> ActiveAgents() const {
        std::vector<NavAgent*> active;
        for (NavAgent* agent : FindAll<NavAgent>()) {
            if (agent->isActiveAndEnabled()) {
                active.push_back(agent);
            }
        }
        return active;
    }

  private:
    template <class T>
    std::vector<T*> FindAll() const {
        return scene_->FindObjectsOfType<T>();
    }

    // The next stop: the table, a car parked ready to load, the zone.
    std::optional<glm::vec3> NextStop() {
        stop_ = (stop_ + 1) % 3;
        if (stop_ == 0) {
            return TriggerCentre(*table_);
        }
        if (stop_ == 2) {
            return TriggerCentre(*zone_);
        }
        for (CarManager* car : FindAll<CarManager>()) {
            if (car->isActiveAndEnabled() && car->isReadyToLoad && !car->_carOnTheMove) {
                return TriggerCentre(car->gameObject());
            }
        }
        return std::nullopt;  // no car parked now: on to the zone
    }

    // The courier walks his loop through the joystick and stands a while at each stop.
    void WalkTheLoop() {
        Input& input = engine_->input();
        const glm::vec3 at = courier_->transform().position();
        if (standing_ > 0) {
            --standing_;
            AutopilotSteering::StandStill(input);
            return;
        }
        if (AutopilotSteering::Arrived(at, path_)) {
            if (!path_.empty()) {
                path_.clear();
                standing_ = kStandFrames;
                AutopilotSteering::StandStill(input);
                return;
            }
            std::optional<glm::vec3> stop = NextStop();
            if (!stop) {
                stop = NextStop();
            }
            path_ = navigation_->FindPath(at, *stop);
        }
        AutopilotSteering::Steer(input, at, path_);
    }

    bench::SaveFolder folder_;
    ComponentTypes types_;
    std::unique_ptr<Engine> engine_;
    Scene* scene_ = nullptr;
    PlayerController* courier_ = nullptr;
    NavigationSystem* navigation_ = nullptr;
    GameObject* table_ = nullptr;
    GameObject* zone_ = nullptr;
    std::string error_;
    int stop_ = 2;
    int standing_ = 0;
    std::vector<glm::vec3> path_;
};

// The argument is the number of hired workers; the floor below has the four of the busiest depot.
void BM_BusiestDepotFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    BusiestDepot depot(static_cast<int>(state.range(0)));
    if (!depot.ok()) {
        state.SkipWithError(depot.error().c_str());
        return;
    }
    for (auto _ : state) {
        depot.Step();
    }
    state.counters["packages"] = depot.packageCount();
    state.counters["agents"] = depot.agentCount();
    state.counters["objects"] = static_cast<double>(depot.scene().objects().size());
}
BENCHMARK(BM_BusiestDepotFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// The colliders that take part, with the poses they had over a stretch of play.
struct RecordedColliders {
    std::vector<ColliderShape> shapes;
    std::vector<std::vector<Pose>> posesPerStep;
};

std::vector<Collider*> TakingPart(Scene& scene) {
    std::vector<Collider*> colliders;
    for (Collider* collider : scene.FindObjectsOfType<Collider>()) {
        if (collider->isActiveAndEnabled()) {
            colliders.push_back(collider);
        }
    }
    return colliders;
}

Pose WorldPose(const Transform& transform) {
    return Pose{transform.position(), transform.rotation(), transform.lossyScale()};
}

void BM_BusiestDepotFloor(benchmark::State& state) {
    Log::SetQuiet(true);
    BusiestDepot depot;
    if (!depot.ok()) {
        state.SkipWithError(depot.error().c_str());
        return;
    }
    // Physics: the colliders taking part now, replayed at their poses of the next steps.
    const std::vector<Collider*> colliders = TakingPart(depot.scene());
    std::vector<Ref<Collider>> refs(colliders.begin(), colliders.end());
    RecordedColliders recorded;
    for (Collider* collider : colliders) {
        recorded.shapes.push_back(collider->shape);
    }
    for (int frame = 0; frame < kRecordedFrames; ++frame) {
        std::vector<Pose>& poses = recorded.posesPerStep.emplace_back();
        for (const Ref<Collider>& ref : refs) {
            poses.push_back(ref ? WorldPose(ref->transform()) : Pose{});
        }
        depot.Step();
    }
    PhysicsWorld world;
    for (std::size_t i = 0; i < recorded.shapes.size(); ++i) {
        world.AddCollider(static_cast<BodyKey>(i + 1), recorded.shapes[i],
                          recorded.posesPerStep.front()[i]);
    }

    // Navigation: the same mesh and the same agents, walking to and fro between where they
    // stand and where they were sent.
    NavLayout layout;
    for (NavSurface* surface : depot.scene().FindObjectsOfType<NavSurface>()) {
        if (surface->isActiveAndEnabled()) {
            (surface->kind == NavSurfaceKind::Walkable ? layout.walkable : layout.obstacles)
                .push_back(surface->WorldBox());
        }
    }
    const NavigationSystem* system = NavigationSystem::Find(depot.scene());
    const NavSettings settings{system->agentRadius, system->agentHeight, system->cellSize,
                               system->cellHeight, system->maxClimb};
    std::optional<NavMesh> mesh = NavMesh::Build(layout, settings);
    if (!mesh) {
        state.SkipWithError("the navigation mesh could not be built");
        return;
    }
    NavCrowd crowd(*mesh, NavigationSystem::kMaxAgents);
    struct Walker {
        int id;
        glm::vec3 ends[2];
        int heading = 1;
    };
    std::vector<Walker> walkers;
    int standing = 0;
    for (NavAgent* agent : depot.ActiveAgents()) {
        const glm::vec3 at = agent->transform().position();
        const int id = crowd.AddAgent(at, agent->radius, agent->speed);
        if (agent->steeredByGame) {
            crowd.SetStopped(id, true);  // the courier stands in the crowd for the others to avoid
            ++standing;
            continue;
        }
        Walker walker{id, {at, agent->destination()}};
        crowd.SetDestination(walker.id, walker.ends[1]);
        walkers.push_back(walker);
    }

    // Each iteration is a frame of 1/60 s: the physics steps its game time holds (none in one
    // frame of six, as in the scene).
    std::size_t step = 0;
    double unstepped = 0;
    for (auto _ : state) {
        for (unstepped += kFrameSeconds; unstepped >= Scene::kFixedStep;
             unstepped -= Scene::kFixedStep) {
            const std::vector<Pose>& poses = recorded.posesPerStep[step++ % kRecordedFrames];
            for (std::size_t i = 0; i < poses.size(); ++i) {
                world.SetPose(static_cast<BodyKey>(i + 1), poses[i]);
            }
            world.Step(static_cast<float>(Scene::kFixedStep));
            benchmark::DoNotOptimize(world.Contacts().size());
            crowd.Update(static_cast<float>(Scene::kFixedStep));
            for (Walker& walker : walkers) {
                if (glm::distance(crowd.Position(walker.id), walker.ends[walker.heading]) <
                    kArrived) {
                    walker.heading = 1 - walker.heading;
                    crowd.SetDestination(walker.id, walker.ends[walker.heading]);
                }
            }
        }
    }
    state.counters["colliders"] = static_cast<double>(recorded.shapes.size());
    state.counters["agents"] = static_cast<double>(walkers.size() + standing);
}
BENCHMARK(BM_BusiestDepotFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace depot
