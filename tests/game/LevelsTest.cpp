// Every level of the build carries every feature of the game, five ports or more, and more
// machines and package kinds than the level before; every level but the last ends at a
// next-level zone, and the last has none, so finishing it never clears the save; each depot has
// a light of its own. The courier and the machines start every level at the first step of the
// courier's upgrade station, which puts that step in place only once port 1 opens. The crowd
// has room for the courier and every worker a level can hire.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageMaker.h"
#include "game/upgrades/UpgradePlayer.h"
#include "game/upgrades/UpgradeWorkers.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/SceneLoader.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/time/DeviceClock.h"

namespace depot {
namespace {

constexpr int kLeastPorts = 5;

// How many components of each type the scene holds, and its distinct package kinds.
struct LevelCensus {
    std::map<std::string, int> counts;
    std::set<std::string> kinds;
};

LevelCensus Count(const Scene& scene) {
    LevelCensus census;
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components()) {
            ++census.counts[std::string(component->TypeName())];
            if (const auto* maker = dynamic_cast<const PackageMaker*>(component.get())) {
                if (const GameObject* package = maker->packageTemplate.get()) {
                    census.kinds.insert(package->tag);
                }
            }
        }
    }
    return census;
}

// The single component of a type in the scene, or null.
template <class T>
const T* Only(const Scene& scene) {
    const T* found = nullptr;
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components()) {
            if (const auto* typed = dynamic_cast<const T*>(component.get())) {
                EXPECT_EQ(found, nullptr) << "two of " << T::kTypeName;
                found = typed;
            }
        }
    }
    return found;
}

// The loader of the build's scenes and an engine to load the levels in, never opened.
class Levels : public ::testing::Test {
  protected:
    Levels() {
        RegisterPlatformTypes(types);
        RegisterGameTypes(types);
    }

    ComponentTypes types;
    const SceneLoader loader{DEPOT_SOURCE_ASSETS, types};
    Engine engine{Store::OpenInMemory(),
                  DeviceClock::Virtual(LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0).value()), 1,
                  std::make_unique<SimulatedAdServices>()};
};

TEST_F(Levels, everyLevelStartsTheCourierAndTheMachinesAtTheStationsFirstStep) {
    const auto list = loader.BuildList();
    ASSERT_TRUE(list);
    for (int level = 1; level < static_cast<int>(list->size()); ++level) {
        auto scene = loader.Load(engine, level);
        ASSERT_TRUE(scene) << "level " << level;
        const auto* courier = Only<PlayerController>(**scene);
        const auto* station = Only<UpgradePlayer>(**scene);
        const auto* game = Only<GameManager>(**scene);
        ASSERT_TRUE(courier && station && game) << "level " << level;
        ASSERT_FALSE(station->playerCapacityList.empty() || station->playerSpeedList.empty() ||
                     station->machinesCapacityList.empty())
            << "level " << level;
        EXPECT_EQ(courier->maxHold, station->playerCapacityList[0]) << "level " << level;
        EXPECT_EQ(courier->speed, station->playerSpeedList[0]) << "level " << level;
        EXPECT_EQ(game->machinesMaxCapacity, station->machinesCapacityList[0]) << "level " << level;
    }
}

TEST_F(Levels, everyLevelHasEveryFeatureAndGrowsAndOnlyTheLastHasNoNextLevelZone) {
    const auto list = loader.BuildList();
    ASSERT_TRUE(list);
    const int sceneCount = static_cast<int>(list->size());
    ASSERT_GE(sceneCount, 4) << "the start scene and three levels";
    int machinesBefore = 0;
    std::size_t kindsBefore = 0;
    std::set<std::pair<std::string, std::string>> lights;
    for (int level = 1; level < sceneCount; ++level) {
        auto scene = loader.Load(engine, level);
        ASSERT_TRUE(scene) << "level " << level;
        LevelCensus census = Count(**scene);
        for (const std::string feature :
             {"UnlockMachine", "UnlockMachineWithRV", "UnlockPortWithRV", "UpgradeCar",
              "UpgradePlayer", "UpgradeWorkers", "DronesManager", "HoverBoardAreaManager",
              "UnlockBonus", "BonusManager", "UnlockOffice", "TasksManager", "DailyRewards",
              "RewardVideosManager", "TutorialManager"}) {
            EXPECT_GT(census.counts[feature], 0) << "level " << level << " has no " << feature;
        }
        EXPECT_GE(census.counts["UnlockPort"], kLeastPorts) << "level " << level;
        const int machines = census.counts["PackageMaker"];
        EXPECT_GT(machines, machinesBefore) << "level " << level;
        EXPECT_GT(census.kinds.size(), kindsBefore) << "level " << level;
        const bool last = level + 1 == sceneCount;
        EXPECT_EQ(census.counts["UnlockNextLevel"], last ? 0 : 1) << "level " << level;
        machinesBefore = machines;
        kindsBefore = census.kinds.size();
        const Camera* camera = Camera::Main(**scene);
        ASSERT_NE(camera, nullptr) << "level " << level;
        const auto text = [](glm::vec3 c) { return fmt::format("{} {} {}", c.x, c.y, c.z); };
        EXPECT_TRUE(lights.emplace(text(camera->skyColor), text(camera->lightTint)).second)
            << "level " << level << " has the light of a level before it";
    }
}

TEST_F(Levels, theCrowdHasRoomForTheCourierAndEveryWorkerALevelCanHire) {
    const auto list = loader.BuildList();
    ASSERT_TRUE(list);
    for (int level = 1; level < static_cast<int>(list->size()); ++level) {
        auto scene = loader.Load(engine, level);
        ASSERT_TRUE(scene) << "level " << level;
        const auto* hiring = Only<UpgradeWorkers>(**scene);
        ASSERT_TRUE(hiring && !hiring->hireList.empty()) << "level " << level;
        const int agentsAtStart = Count(**scene).counts["NavAgent"];
        const int hires = static_cast<int>(hiring->hireList.size()) - 1;
        EXPECT_LE(agentsAtStart + hires, NavigationSystem::kMaxAgents) << "level " << level;
    }
}

}  // namespace
}  // namespace depot
