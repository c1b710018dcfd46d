// Benchmarks of the busiest level-1 depot, opened from the shipped scene files and prefabs on a
// fully bought save: five ports loading, every machine producing, four workers walking and
// loading, the courier carrying. BM_BusiestDepotFrame times one whole engine frame of one physics
// step; BM_BusiestDepotFloor times only what the libraries must do for the same scene: Bullet's
// collision detection for the same colliders at the poses they had in play, plus the DetourCrowd
// update for the same agents. The ratio of the two is the engine's own overhead.
// Depends on the game's behaviours, the scene loader, the physics and navigation wrappers and
// Google Benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "game/GameTypes.h"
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
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace depot {
namespace {

constexpr int kPorts = 5;
constexpr int kWorkers = 4;
constexpr int kRichWallet = 100'000'000;
constexpr double kWarmUpSeconds = 240.0;  // game time for tables, belts and cars to fill
constexpr int kRecordedSteps = 200;       // poses kept for the floor's replay
constexpr float kArrived = 0.5f;          // metres from a floor agent's goal that turn it around

template <class T>
int LastStep(const std::vector<T>& ladder) {
    return std::max(0, static_cast<int>(ladder.size()) - 1);
}

Engine MakeEngine() {
    return Engine(Store::OpenInMemory(),
                  DeviceClock::Virtual(LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0).value()), 1,
                  std::make_unique<SimulatedAdServices>());
}

// The level opened on a save in which everything is bought, run until it is busy.
class BusiestDepot {
  public:
    BusiestDepot() : engine_(MakeEngine()) {
        RegisterPlatformTypes(types_);
        RegisterGameTypes(types_);
        Store& store = engine_.store();
        store.SetString(keys::kUserStatus, keys::kOld);
        store.SetString(keys::kTutorial, keys::kCompleted);
        store.SetInt(keys::kCurrentMoney, kRichWallet);
        store.SetInt(keys::kUnlockedPort, kPorts);
        store.SetInt(keys::kHireWorkerIndex, kWorkers);
        if (!Open()) {
            return;
        }
        for (auto* zone : scene_->FindObjectsOfType<UnlockMachine>()) {
            store.SetString(zone->machineName, keys::kUnlocked);
        }
        for (auto* zone : scene_->FindObjectsOfType<UnlockMachineWithRV>()) {
            store.SetString(zone->machineName, keys::kUnlocked);
        }
        for (auto* office : scene_->FindObjectsOfType<UnlockOffice>()) {
            store.SetString(office->officeName, keys::kUnlocked);
        }
        // Every upgrade at its last step: the most packages on tables, couriers and cars.
        for (auto* station : scene_->FindObjectsOfType<UpgradeCar>()) {
            store.SetInt(keys::CarUpgradeIndex(station->portNumber),
                         LastStep(station->carCapacityList));
        }
        if (auto* courier = scene_->FindObjectOfType<UpgradePlayer>()) {
            store.SetInt(keys::kPlayerCapacityIndex, LastStep(courier->playerCapacityList));
            store.SetInt(keys::kMachinesCapacityIndex, LastStep(courier->machinesCapacityList));
        }
        if (auto* workers = scene_->FindObjectOfType<UpgradeWorkers>()) {
            store.SetInt(keys::kWorkerCapacityIndex, LastStep(workers->workerCapacityList));
        }
        if (!Open()) {
            return;
        }
        for (int frame = 0; frame < static_cast<int>(kWarmUpSeconds / Scene::kFixedStep); ++frame) {
            KeepCourierAtTable();
            Step();
        }
    }

    bool ok() const { return scene_ != nullptr; }
    const std::string& error() const { return error_; }
    void Step() { engine_.RunFrame(Scene::kFixedStep); }
    Scene& scene() { return *scene_; }

    // The courier stands at a full stock table, so that he carries as much as he can.
    void KeepCourierAtTable() {
        auto* courier = scene_->FindObjectOfType<PlayerController>();
        for (auto* table : scene_->FindObjectsOfType<StockTableManager>()) {
            if (table->gameObject().activeInHierarchy()) {
                courier->transform().SetPosition(table->transform().position());
                return;
            }
        }
    }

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
    bool Open() {
        Result<std::unique_ptr<Scene>> level =
            SceneLoader(DEPOT_SOURCE_ASSETS, types_).Load(engine_, 1);
        if (!level) {
            error_ = level.error().ToText();
            scene_ = nullptr;
            return false;
        }
        scene_ = &engine_.OpenScene(std::move(*level));
        Step();
        return true;
    }

    ComponentTypes types_;
    Engine engine_;
    Scene* scene_ = nullptr;
    std::string error_;
};

void BM_BusiestDepotFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    BusiestDepot depot;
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
BENCHMARK(BM_BusiestDepotFrame)->Unit(benchmark::kMicrosecond);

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
    for (int step = 0; step < kRecordedSteps; ++step) {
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

    std::size_t step = 0;
    for (auto _ : state) {
        const std::vector<Pose>& poses = recorded.posesPerStep[step++ % kRecordedSteps];
        for (std::size_t i = 0; i < poses.size(); ++i) {
            world.SetPose(static_cast<BodyKey>(i + 1), poses[i]);
        }
        world.Step(static_cast<float>(Scene::kFixedStep));
        benchmark::DoNotOptimize(world.Contacts().size());
        crowd.Update(static_cast<float>(Scene::kFixedStep));
        for (Walker& walker : walkers) {
            if (glm::distance(crowd.Position(walker.id), walker.ends[walker.heading]) < kArrived) {
                walker.heading = 1 - walker.heading;
                crowd.SetDestination(walker.id, walker.ends[walker.heading]);
            }
        }
    }
    state.counters["colliders"] = static_cast<double>(recorded.shapes.size());
    state.counters["agents"] = static_cast<double>(walkers.size() + standing);
}
BENCHMARK(BM_BusiestDepotFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace depot
