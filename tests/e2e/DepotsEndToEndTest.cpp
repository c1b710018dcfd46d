// Every depot of the build played by the autopilot from a fresh arrival, headless, from the real
// scene files: its hired workers and the courier never stand inside a wall, a machine or any
// other obstacle of the depot's layout, and the depot is done (its next-level zone paid, or on the
// last level its trophy hall on offer) within an hour, with no wait over three minutes for a
// purchase after the first minute.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/HeadlessRunner.h"
#include "app/Startup.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/TasksManager.h"
#include "game/workers/WorkerController.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/SceneLoader.h"
#include "platform/loader/ScratchFolder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavSurface.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/store/Store.h"
#include "support/Sanitized.h"

namespace depot::testing {
namespace {

constexpr double kHour = 60 * 60;
// The sanitizer build runs about ten times slower: there each depot is walked for a few minutes.
constexpr double kRunSeconds = kSanitized ? 4 * 60 : kHour;
constexpr double kFirstMinute = 60;
constexpr double kLongestWaitForAPurchase = 3 * 60;
constexpr int kSampleEveryFrames = 30;  // half a second of game time
// A centre this far inside an obstacle's footprint is through it, not brushing its edge.
constexpr float kInsideMargin = 0.05f;
// A walker whose centre is farther than this (metres, across the floor) from the navigation mesh
// has left it.
constexpr float kOffMeshDistance = 0.05f;

// Whether `point` lies inside the box's footprint (turned by its yaw) and its height.
bool Inside(const NavBox& box, glm::vec3 point) {
    const float yaw = glm::radians(box.yawDegrees);
    const glm::vec3 d = point - box.center;
    const float alongX = d.x * std::cos(yaw) - d.z * std::sin(yaw);
    const float alongZ = d.x * std::sin(yaw) + d.z * std::cos(yaw);
    return std::abs(alongX) < box.halfExtents.x - kInsideMargin &&
           std::abs(alongZ) < box.halfExtents.z - kInsideMargin &&
           std::abs(d.y) <= box.halfExtents.y;
}

// Drives the input through the autopilot and, every half second, looks where the walkers stand.
class ObstacleWatch : public InputDriver {
  public:
    explicit ObstacleWatch(InputDriver& inner) : inner_(inner) {}
    bool BeforeFrame(Engine& engine) override {
        if (Scene* scene = engine.activeScene(); scene && ++frames_ % kSampleEveryFrames == 0) {
            Look(*scene);
        }
        return inner_.BeforeFrame(engine);
    }
    const std::vector<std::string>& throughWalls() const { return throughWalls_; }
    const std::vector<std::string>& offTheMesh() const { return offTheMesh_; }
    int workerSamples() const { return workerSamples_; }

  private:
    void Look(const Scene& scene) {
        std::vector<std::pair<const GameObject*, NavBox>> obstacles;
        std::vector<const GameObject*> walkers;
        for (const auto& object : scene.objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            const auto* surface = object->GetComponent<NavSurface>();
            if (surface && surface->enabled && surface->kind == NavSurfaceKind::Obstacle) {
                obstacles.emplace_back(object.get(), surface->WorldBox());
            }
            if (object->GetComponent<WorkerController>() || object->tag == "Player") {
                walkers.push_back(object.get());
            }
        }
        NavigationSystem* navigation = NavigationSystem::Find(scene);
        for (const GameObject* walker : walkers) {
            workerSamples_ += walker->tag == "Player" ? 0 : 1;
            const glm::vec3 at = walker->transform.position();
            if (navigation && navigation->hasMesh()) {
                const glm::vec3 onMesh = navigation->MoveAlongSurface(at, at);
                if (std::hypot(onMesh.x - at.x, onMesh.z - at.z) > kOffMeshDistance &&
                    offTheMesh_.size() < kMostReported) {
                    offTheMesh_.push_back(fmt::format("level {} frame {}: {} at ({:.2f}, {:.2f})",
                                                      scene.buildIndex(), frames_, walker->Path(),
                                                      at.x, at.z));
                }
            }
            for (const auto& [obstacle, box] : obstacles) {
                if (Inside(box, at) && throughWalls_.size() < kMostReported) {
                    throughWalls_.push_back(fmt::format(
                        "level {} frame {}: {} at ({:.2f}, {:.2f}) inside {}", scene.buildIndex(),
                        frames_, walker->Path(), at.x, at.z, obstacle->Path()));
                }
            }
        }
    }

    static constexpr std::size_t kMostReported = 10;
    InputDriver& inner_;
    long frames_ = 0;
    int workerSamples_ = 0;
    std::vector<std::string> throughWalls_;
    std::vector<std::string> offTheMesh_;
};

bool IsPurchase(const Autopilot::Event& event) {
    for (const std::string_view start :
         {"zone ", "pad ", "port ", "station ", "upgrade ", "level change"}) {
        if (event.text.starts_with(start)) {
            return true;
        }
    }
    return false;
}

class DepotsEndToEnd : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        TasksManager::ResetClassState();
        MyAdsManager::ResetClassState();
    }
    void TearDown() override {
        TasksManager::ResetClassState();
        MyAdsManager::ResetClassState();
    }
};

TEST_P(DepotsEndToEnd, workersKeepOutOfTheWallsAndTheDepotIsDoneWithinAnHour) {
    const int level = GetParam();
    ComponentTypes types;
    RegisterProgramTypes(types);
    const auto scenes = SceneLoader(DEPOT_SOURCE_ASSETS, types).BuildList();
    ASSERT_TRUE(scenes);
    const int levelCount = static_cast<int>(scenes->size()) - 1;
    if (level > levelCount) {
        GTEST_SKIP() << "the build has " << levelCount << " levels";
    }
    ScratchFolder folder;
    const std::filesystem::path saveDir = folder.Path() / "save";
    std::filesystem::create_directories(saveDir);
    {
        Store arrival = Store::OpenFile(saveDir);  // arrived at the depot, nothing bought yet
        arrival.SetInt(keys::kLevel, level);
        arrival.WriteBack();
    }

    Options options;
    options.headless = true;
    options.seconds = kRunSeconds;
    options.saveDir = saveDir;
    options.now = LocalDateTime::Parse("2024-03-01 09:00:00");
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<Engine> engine = StartEngine(options, types, err);
    ASSERT_TRUE(engine) << err.str();
    Autopilot autopilot(out, options.frameTime, options.seed);
    ObstacleWatch watch(autopilot);
    ASSERT_EQ(RunHeadlessFrames(*engine, options, &watch, out, err), kExitSuccess) << err.str();

    EXPECT_TRUE(watch.throughWalls().empty())
        << fmt::format("{}", fmt::join(watch.throughWalls(), "\n"));
    EXPECT_TRUE(watch.offTheMesh().empty())
        << fmt::format("{}", fmt::join(watch.offTheMesh(), "\n"));
    EXPECT_GT(watch.workerSamples(), 0) << "no worker was hired";
    if (kSanitized) {
        return;
    }
    const std::deque<Autopilot::Event>& events = autopilot.events();
    const bool last = level == levelCount;
    const auto done = std::find_if(events.begin(), events.end(), [last](const auto& event) {
        return last ? event.text.find("Trophy") != std::string::npos
                    : event.text.starts_with("level change");
    });
    if (last) {
        // The trophy hall is priced for an hour of full income: its offer is the depot's end.
        const Scene* scene = engine->activeScene();
        const auto trophy =
            std::find_if(scene->objects().begin(), scene->objects().end(),
                         [](const auto& object) { return object->name == "Trophy Zone"; });
        ASSERT_NE(trophy, scene->objects().end());
        EXPECT_TRUE((*trophy)->activeInHierarchy()) << "the trophy hall is not on offer in an hour";
    } else {
        EXPECT_NE(done, events.end()) << "the next-level zone was not paid in an hour";
    }
    std::optional<double> previous;
    for (const Autopilot::Event& event : events) {
        if (!IsPurchase(event) || (done != events.end() && event.time > done->time)) {
            continue;
        }
        if (previous && *previous >= kFirstMinute) {
            EXPECT_LE(event.time - *previous, kLongestWaitForAPurchase)
                << "waited from " << *previous << " s for " << event.text;
        }
        previous = event.time;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDepot, DepotsEndToEnd, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace depot::testing
