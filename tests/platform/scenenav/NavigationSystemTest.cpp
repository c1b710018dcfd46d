// NavigationSystem, NavSurface and NavAgent in a scene: the mesh built from the scene's surfaces
// and rebuilt when one is shown or hidden, and agents that walk around obstacles, stop where
// they stand and never exceed their speed, and an agent steered by the game that the others walk
// around without ever moving it. Depends on SceneFixture and the nav components.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/GroundMaths.h"
#include "platform/scenenav/NavAgent.h"
#include "platform/scenenav/NavSurface.h"
#include "platform/scenenav/NavigationSystem.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

constexpr float kStep = 0.02f;
constexpr float kArrived = 0.1f;  // metres from the goal that count as there

// A 20 x 20 m floor with a 12 m wall across it at z = 0 (a way round at each end).
class NavigationScene : public testing::SceneFixture {
  protected:
    NavigationScene() {
        GameObject& floor = Object("Floor", {0.0f, -0.25f, 0.0f});
        auto& slab = floor.AddComponent<NavSurface>();
        slab.kind = NavSurfaceKind::Walkable;
        slab.size = {20.0f, 0.5f, 20.0f};
        system = &floor.AddComponent<NavigationSystem>();
        wall = &Object("Wall", {0.0f, 0.5f, 0.0f});
        wall->AddComponent<NavSurface>().size = {12.0f, 1.0f, 0.4f};
    }
    NavAgent& MakeAgent(glm::vec3 position, float speed = 3.5f) {
        auto& agent = ObjectWith<NavAgent>("Agent", position);
        agent.speed = speed;
        return agent;
    }
    void PhysicsStep() { RunFrame(Scene::kFixedStep); }
    int StepUntil(const std::function<bool()>& done, int limit = 1500) {
        for (int step = 1; step <= limit; ++step) {
            PhysicsStep();
            if (done()) {
                return step;
            }
        }
        return -1;
    }
    static bool InsideWall(glm::vec3 p) { return std::abs(p.x) < 6.0f && std::abs(p.z) < 0.2f; }

    NavigationSystem* system = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(NavigationScene, agentReachesADestinationAroundAnObstacleWithinItsSpeed) {
    NavAgent& agent = MakeAgent({0.0f, 0.0f, -5.0f});
    const glm::vec3 goal{0.0f, 0.0f, 5.0f};
    agent.SetDestination(goal);
    glm::vec3 last = agent.transform().position();
    float fastest = 0.0f;
    const int steps = StepUntil([&] {
        const glm::vec3 now = agent.transform().position();
        fastest = std::max(fastest, HorizontalDistance(last, now));
        last = now;
        EXPECT_FALSE(InsideWall(now)) << now.x << ", " << now.z;
        return HorizontalDistance(now, goal) < kArrived;
    });
    EXPECT_GT(steps, 0);
    EXPECT_GT(steps * kStep * 3.5f, 12.0f) << "it went round the wall, not through it";
    EXPECT_LE(fastest, 3.5f * kStep + 1e-4f);
    EXPECT_EQ(agent.destination(), goal);
}

TEST_F(NavigationScene, stoppedAgentHaltsWhereItStandsAndWalksOnWhenReleased) {
    NavAgent& agent = MakeAgent({-8.0f, 0.0f, -5.0f}, 2.0f);
    agent.SetDestination({8.0f, 0.0f, -5.0f});
    for (int i = 0; i < 50; ++i) {
        PhysicsStep();
    }
    agent.isStopped = true;
    PhysicsStep();
    const glm::vec3 halted = agent.transform().position();
    for (int i = 0; i < 50; ++i) {
        PhysicsStep();
    }
    EXPECT_EQ(agent.transform().position(), halted);
    agent.isStopped = false;
    for (int i = 0; i < 20; ++i) {
        PhysicsStep();
    }
    EXPECT_GT(agent.transform().position().x, halted.x + 0.5f);
}

TEST_F(NavigationScene, loweredSpeedIsNeverExceeded) {
    NavAgent& agent = MakeAgent({-8.0f, 0.0f, -5.0f});
    agent.SetDestination({8.0f, 0.0f, -5.0f});
    for (int i = 0; i < 20; ++i) {
        PhysicsStep();
    }
    agent.speed = 0.5f;
    glm::vec3 last = agent.transform().position();
    for (int i = 0; i < 100; ++i) {
        PhysicsStep();
        const glm::vec3 now = agent.transform().position();
        ASSERT_LE(HorizontalDistance(last, now), 0.5f * kStep + 1e-4f) << "step " << i;
        last = now;
    }
}

TEST_F(NavigationScene, meshIsBuiltOnceAndAgainWhenASurfaceIsShownOrHidden) {
    PhysicsStep();
    PhysicsStep();
    EXPECT_EQ(system->buildCount(), 1);
    EXPECT_TRUE(system->hasMesh());
    wall->SetActive(false);
    PhysicsStep();
    EXPECT_EQ(system->buildCount(), 2);
    // The old mesh holds until the new one is swapped in, a fixed number of steps later.
    for (int step = 1; step < NavigationSystem::kRebuildSteps; ++step) {
        PhysicsStep();
        EXPECT_LT(system->MoveAlongSurface({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}).z, -0.2f)
            << "step " << step;
    }
    PhysicsStep();
    EXPECT_FALSE(system->rebuildUnderWay());
    // With the wall gone the straight line is open.
    const glm::vec3 through = system->MoveAlongSurface({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(through.z, 1.0f);
    wall->SetActive(true);
    for (int step = 0; step <= NavigationSystem::kRebuildSteps; ++step) {
        PhysicsStep();
    }
    EXPECT_EQ(system->buildCount(), 3);
    const glm::vec3 blocked = system->MoveAlongSurface({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_LT(blocked.z, -0.2f);
}

TEST_F(NavigationScene, changeDuringARebuildIsBuiltAfterItAndAgentsStayOnTheFloor) {
    NavAgent& agent = MakeAgent({-8.0f, 0.0f, -5.0f});
    agent.SetDestination({8.0f, 0.0f, 5.0f});
    PhysicsStep();
    wall->SetActive(false);
    PhysicsStep();
    wall->SetActive(true);  // while the first rebuild is under way
    for (int step = 0; step < 3 * NavigationSystem::kRebuildSteps; ++step) {
        PhysicsStep();
        const glm::vec3 p = agent.transform().position();
        ASSERT_LE(std::max(std::abs(p.x), std::abs(p.z)), 10.0f) << "step " << step;
        ASSERT_FALSE(InsideWall(p)) << "step " << step;
    }
    EXPECT_EQ(system->buildCount(), 3);
    EXPECT_FALSE(system->rebuildUnderWay());
    const glm::vec3 blocked = system->MoveAlongSurface({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_LT(blocked.z, -0.2f);
}

TEST_F(NavigationScene, agentWalksThroughAWayThatOpensWhileItWaits) {
    GameObject& gate = Object("Gate", {0.0f, 0.5f, 0.0f});
    gate.AddComponent<NavSurface>().size = {20.0f, 1.0f, 0.4f};  // closes the ends too
    NavAgent& agent = MakeAgent({0.0f, 0.0f, -5.0f});
    const glm::vec3 goal{8.0f, 0.0f, 5.0f};
    agent.SetDestination(goal);
    for (int i = 0; i < 200; ++i) {
        PhysicsStep();
    }
    EXPECT_LT(agent.transform().position().z, 0.0f);
    gate.SetActive(false);
    EXPECT_GT(StepUntil([&] {
                  return HorizontalDistance(agent.transform().position(), goal) < kArrived;
              }),
              0);
}

// The courier's case: he walks by the joystick, the crowd only keeps the others off him.
TEST_F(NavigationScene, agentSteeredByGameIsWalkedAroundAndNeverMovedByTheCrowd) {
    NavAgent& walker = MakeAgent({-8.0f, 0.0f, -5.0f}, 2.0f);
    const glm::vec3 goal{8.0f, 0.0f, -5.0f};
    walker.SetDestination(goal);
    NavAgent& courier = MakeAgent({-3.0f, 0.3f, -5.0f});
    courier.steeredByGame = true;
    float closest = 100.0f;
    glm::vec3 held = courier.transform().position();
    const int steps = StepUntil([&] {
        EXPECT_EQ(courier.transform().position(), held) << "the crowd moved him";
        // He walks slowly toward the walker, one step along x every physics step.
        held += glm::vec3{0.01f, 0.0f, 0.0f};
        courier.transform().SetPosition(held);
        const glm::vec3 at = walker.transform().position();
        closest = std::min(closest, HorizontalDistance(at, held));
        return HorizontalDistance(at, goal) < kArrived;
    });
    EXPECT_GT(steps, 0);
    EXPECT_GT(closest, 0.6f) << "the walker kept about two radii from him";
}

}  // namespace
}  // namespace depot
