// Tests of NavFloorCache: a run of rebuilds through one cache gives the very meshes that builds
// without it give, whether the floors stay, grow, or an obstacle comes and goes.
// Depends on NavFloorCache, NavMesh and GoogleTest.
#include "platform/nav/NavFloorCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nav/NavMesh.h"

namespace depot {
namespace {

const NavSettings kSettings{};

NavBox Slab(float z, float halfZ) {
    return {{0.0f, -0.25f, z}, {8.0f, 0.25f, halfZ}};
}
NavBox Block(float x, float z, float halfX, float halfZ) {
    return {{x, 0.5f, z}, {halfX, 0.5f, halfZ}};
}

const NavBox kHall = Slab(0.0f, 6.0f);
const NavBox kBackHall = Slab(-9.0f, 3.0f);  // joins the hall along z = -6
const NavBox kMachine = Block(2.0f, 1.0f, 1.5f, 1.0f);
const NavBox kSeparator = Block(0.0f, -6.0f, 8.0f, 0.2f);

// What a mesh answers at probe points across both halls: nearest points, and a path from a
// corner of the hall to each probe.
std::vector<std::vector<glm::vec3>> Answers(const NavMesh& mesh) {
    std::vector<std::vector<glm::vec3>> answers;
    for (float x = -7.0f; x <= 7.0f; x += 1.75f) {
        for (float z = -11.0f; z <= 5.0f; z += 1.6f) {
            const glm::vec3 probe{x, 0.0f, z};
            const std::optional<glm::vec3> nearest = mesh.NearestPoint(probe);
            answers.push_back(nearest ? std::vector<glm::vec3>{*nearest}
                                      : std::vector<glm::vec3>{});
            answers.push_back(mesh.FindPath({-7.0f, 0.0f, 5.0f}, probe));
        }
    }
    return answers;
}

TEST(NavFloorCache, rebuildsThroughTheCacheGiveTheMeshesOfBuildsWithoutIt) {
    struct Case {
        std::string what;
        NavLayout layout;
    };
    const std::vector<Case> cases{
        {"the hall with a machine", {{kHall}, {kMachine}}},
        {"the machine gone, floors kept", {{kHall}, {}}},
        {"a separator, floors kept", {{kHall}, {kSeparator, kMachine}}},
        {"the back hall opened", {{kHall, kBackHall}, {kSeparator, kMachine}}},
        {"the separator gone", {{kHall, kBackHall}, {kMachine}}},
        {"the back hall closed again", {{kHall}, {kMachine}}},
    };
    NavFloorCache cache;
    for (const Case& c : cases) {
        const std::optional<NavMesh> cached = NavMesh::Build(c.layout, kSettings, &cache);
        const std::optional<NavMesh> fresh = NavMesh::Build(c.layout, kSettings);
        ASSERT_TRUE(cached.has_value()) << c.what;
        ASSERT_TRUE(fresh.has_value()) << c.what;
        EXPECT_EQ(Answers(*cached), Answers(*fresh)) << c.what;
    }
}

TEST(NavFloorCache, floorsAreFoundOnlyForTheSameBoxesAndSettings) {
    NavFloorCache cache;
    EXPECT_FALSE(cache.Find({kHall}, kSettings)) << "nothing kept yet";
    ASSERT_TRUE(NavMesh::Build({{kHall}, {kMachine}}, kSettings, &cache).has_value());
    EXPECT_TRUE(cache.Find({kHall}, kSettings));

    NavSettings finer = kSettings;
    finer.cellSize = 0.1f;
    NavBox moved = kHall;
    moved.center.x += 0.01f;
    EXPECT_FALSE(cache.Find({kHall}, finer));
    EXPECT_FALSE(cache.Find({moved}, kSettings));
    EXPECT_FALSE(cache.Find({kHall, kBackHall}, kSettings));
    EXPECT_FALSE(cache.Find({}, kSettings));
}

}  // namespace
}  // namespace depot
