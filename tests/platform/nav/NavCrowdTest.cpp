// Tests of NavCrowd: agents walking to destinations around obstacles in 0.02 s steps, stopping
// and walking on, the strict speed limit, and moving onto a rebuilt mesh.
// Depends on NavCrowd, NavMesh and GoogleTest.
#include "platform/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "platform/GroundMaths.h"

namespace depot {
namespace {

// Checks the crowd from outside: agents are added, given destinations, stopped, teleported or
// rebound, and their reported positions and velocities are read back after fixed steps. StepUntil
// drives nearly every walk, and its predicate both decides the end and often carries an
// expectation that must hold after each step. Small builders give boxes whose ground level is y =
// 0, and BuildOrFail turns them into a mesh that the test keeps beside its crowd. Time limits are
// counted in steps, so at 3.5 m/s an agent covers at most 0.07 m per step and 3.5 m in 50 steps.
constexpr float kStep = 0.02f;  // the fixed physics step
constexpr float kRadius = 0.4f;
constexpr float kSpeed = 3.5f;
// Wider than one full step of 0.07 m, so an agent walking up to its goal is seen inside the circle
// after some step and cannot jump across it between two checks.
constexpr float kArrived = 0.1f;        // metres from the goal that count as there
// Also used as the slack on speeds in metres per second, and on places that should not have moved
// at all.
constexpr float kSpeedEpsilon = 1e-4f;  // metres per step of rounding
const NavSettings kSettings{};

// The centre lies 0.25 m down and the half height is 0.25 m, so the top face is at y = 0. By
// default the floor covers 20 x 20 m.
NavBox Floor(float half = 10.0f) {
    return {{0.0f, -0.25f, 0.0f}, {half, 0.25f, half}};
}
NavBox Block(float x, float z, float halfX, float halfZ) {
    return {{x, 0.5f, z}, {halfX, 0.5f, halfZ}};
}
// A wall across the floor at z = 0, 0.4 m thick.
NavBox WallAcross(float halfLength) {
    return Block(0.0f, 0.0f, halfLength, 0.2f);
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns a mesh. The mesh is moved out, and the caller owns it.
NavMesh BuildOrFail(const NavLayout& layout) {
    std::optional<NavMesh> mesh = NavMesh::Build(layout, kSettings);
    EXPECT_TRUE(mesh.has_value());
    return std::move(*mesh);
}

// Looks from above only: height is ignored, the box is taken as unrotated, and a point exactly on
// the edge counts as outside.
bool InsideFootprint(glm::vec3 p, const NavBox& box) {
    return std::abs(p.x - box.center.x) < box.halfExtents.x &&
           std::abs(p.z - box.center.z) < box.halfExtents.z;
}

// Steps the crowd until `done` holds or the steps run out; returns the steps taken.
int StepUntil(NavCrowd& crowd, int maxSteps, const std::function<bool()>& done) {
    // The predicate is asked only after an update, so at least one step is always taken. A
    // predicate that returns false throughout runs exactly maxSteps steps, which is how the tests
    // let a fixed time pass.
    for (int step = 1; step <= maxSteps; ++step) {
        crowd.Update(kStep);
        if (done()) {
            return step;
        }
    }
    // One more than the limit marks a timeout, so a caller's EXPECT_LE(steps, maxSteps) fails when
    // the goal was never met, yet passes when it was met on the last step.
    return maxSteps + 1;
}

// The members must stay in this order: the mesh is built from the wall and the crowd from the
// mesh, and C++ initialises members as they are declared. gtest makes a new fixture for each test,
// so no agent carries over to the next one.
class NavCrowdAroundWall : public testing::Test {
  protected:
    const NavBox wall = WallAcross(6.0f);
    NavMesh mesh = BuildOrFail({{Floor()}, {wall}});
    NavCrowd crowd{mesh};
    // The straight line from start to goal crosses the middle of the wall, which spans x = -6 to
    // 6. The floor ends at x = -10 and 10, leaving a way round at both ends.
    const glm::vec3 start{0.0f, 0.0f, -5.0f};
    const glm::vec3 goal{0.0f, 0.0f, 5.0f};
};

TEST_F(NavCrowdAroundWall, agentReachesAGoalBehindTheWall) {
    const int agent = crowd.AddAgent(start, kRadius, kSpeed);
    ASSERT_GE(agent, 0);
    ASSERT_TRUE(crowd.SetDestination(agent, goal));

    // The way around is about 16.5 m: under 5 s at 3.5 m/s; allow 8 s.
    const int steps = StepUntil(crowd, 400, [&] {
        // Checked after every step, since an agent that cut through the wall would also arrive.
        // EXPECT is used because the lambda has to return a bool.
        EXPECT_FALSE(InsideFootprint(crowd.Position(agent), wall));
        return HorizontalDistance(crowd.Position(agent), goal) < kArrived;
    });
    EXPECT_LE(steps, 400);
    EXPECT_NEAR(crowd.Position(agent).y, 0.0f, kSettings.cellHeight);
}

TEST_F(NavCrowdAroundWall, stoppedAgentStandsWhereItIsAndWalksOnWhenReleased) {
    const int agent = crowd.AddAgent(start, kRadius, kSpeed);
    crowd.SetDestination(agent, goal);
    // One second of walking, at most 3.5 m, so the agent is still short of the wall 5 m away. The
    // check for more than 1 m below makes sure it is stopped in mid-walk and not before it set
    // off.
    StepUntil(crowd, 50, [] { return false; });
    const glm::vec3 stoppedAt = crowd.Position(agent);
    ASSERT_GT(HorizontalDistance(stoppedAt, start), 1.0f);

    crowd.SetStopped(agent, true);
    for (int step = 0; step < 100; ++step) {
        crowd.Update(kStep);
        // Compared exactly, without a tolerance: a stopped agent may not drift even by a rounding,
        // and its velocity must read as zero from the first step on.
        ASSERT_EQ(crowd.Position(agent), stoppedAt) << "step " << step;
        ASSERT_EQ(crowd.Velocity(agent), glm::vec3(0.0f));
    }

    // No new destination is given here, so the agent can arrive only if the crowd kept the old one
    // through the stop.
    crowd.SetStopped(agent, false);
    EXPECT_LE(StepUntil(crowd, 400,
                        [&] { return HorizontalDistance(crowd.Position(agent), goal) < kArrived; }),
              400);
}

TEST_F(NavCrowdAroundWall, destinationSetWhileStoppedIsWalkedToOnRelease) {
    const int agent = crowd.AddAgent(start, kRadius, kSpeed);
    // Stopping comes before the destination, the reverse of the test above: a request made while
    // the agent stands must neither start it walking nor be lost.
    crowd.SetStopped(agent, true);
    crowd.SetDestination(agent, goal);
    StepUntil(crowd, 20, [] { return false; });
    // Only x and z are compared, because the height comes from the mesh and need not equal the one
    // passed to AddAgent.
    EXPECT_EQ(crowd.Position(agent).x, start.x);
    EXPECT_EQ(crowd.Position(agent).z, start.z);

    crowd.SetStopped(agent, false);
    EXPECT_LE(StepUntil(crowd, 400,
                        [&] { return HorizontalDistance(crowd.Position(agent), goal) < kArrived; }),
              400);
}

TEST_F(NavCrowdAroundWall, teleportedAgentKeepsItsDestination) {
    const int agent = crowd.AddAgent(start, kRadius, kSpeed);
    crowd.SetDestination(agent, goal);
    // One step first, so that the agent is already under way to the goal when it is moved.
    crowd.Update(kStep);

    // From (2, 4) to (0, 5) is the square root of 5, about 2.2 m. The 100 steps allowed below
    // cover at most 7 m, too little for the walk round the wall from the start, so arriving shows
    // that the agent went on from its new place.
    const glm::vec3 nearGoal{2.0f, 0.0f, 4.0f};
    crowd.Teleport(agent, nearGoal);
    EXPECT_EQ(crowd.Position(agent).x, nearGoal.x);
    EXPECT_EQ(crowd.Position(agent).z, nearGoal.z);
    // Already behind the wall: about 2.2 m to go.
    EXPECT_LE(StepUntil(crowd, 100,
                        [&] { return HorizontalDistance(crowd.Position(agent), goal) < kArrived; }),
              100);
}

// The courier is told to the crowd every step he walks: short moves slide along the floor.
TEST(NavCrowdTeleport, shortMovesLandWhereAskedEvenAcrossAThinWall) {
    NavSettings thin;
    // The wall is 0.1 m thick, so with this radius it blocks only about 0.15 m to each side of z =
    // 0. The points at z = -0.4 and 0.4 are then both on the mesh although just 0.8 m apart, and
    // the finer cells let the grid resolve so thin a wall.
    thin.agentRadius = 0.1f;
    thin.cellSize = 0.05f;
    std::optional<NavMesh> mesh =
        NavMesh::Build({{Floor()}, {Block(0.0f, 0.0f, 6.0f, 0.05f)}}, thin);
    ASSERT_TRUE(mesh.has_value());
    NavCrowd crowd(*mesh);
    const int agent = crowd.AddAgent({0.0f, 0.0f, -2.0f}, 0.1f, kSpeed);
    crowd.SetStopped(agent, true);
    // The last move goes from z = -0.4 to 0.4 straight across the wall. A slide along the surface
    // would be held on the near side, so the crowd has to notice that it fell short and still put
    // the agent where asked.
    for (const glm::vec3 to : {glm::vec3{0.3f, 0.0f, -1.8f}, glm::vec3{0.3f, 0.0f, -0.4f},
                               glm::vec3{0.3f, 0.0f, 0.4f}}) {
        crowd.Teleport(agent, to);
        EXPECT_LT(HorizontalDistance(crowd.Position(agent), to), 1e-3f) << "asked for z = " << to.z;
        crowd.Update(kStep);
        EXPECT_LT(HorizontalDistance(crowd.Position(agent), to), 1e-3f) << "stopped, it stays";
    }
}

// The courier slides along the floor himself and tells the crowd each step, with the mesh he slid
// on or without: on open floor the crowd puts him exactly where the slide ended, at the floor's
// height there, whether the step stays on one polygon or crosses to another, beside an obstacle
// and up onto a raised floor.
TEST(NavCrowdTeleport, everyStepOfTheCourierEndsExactlyWhereHisSlideEnded) {
    const NavBox raised{{4.0f, -0.05f, 0.0f}, {2.0f, 0.25f, 4.0f}};  // its top is 0.2 m up
    NavMesh mesh = BuildOrFail({{Floor(), raised}, {Block(-3.0f, 0.0f, 0.5f, 2.0f)}});
    // Each pass gets its own crowd and starts again from the same place, so the two ways of
    // telling the crowd are tried on the same walk.
    for (const bool toldTheMesh : {false, true}) {
        NavCrowd crowd(mesh);
        const int courier = crowd.AddAgent({-6.0f, 0.0f, 3.0f}, kRadius, kSpeed);
        crowd.SetStopped(courier, true);
        glm::vec3 slid = crowd.Position(courier);
        for (int step = 0; step < 360; ++step) {
            // 360 steps of 0.03 m take the courier from x = -6 to about 4.8, past the obstacle and
            // onto the raised slab that begins at x = 2. The sine sways him between z = 3 and
            // about 3.4, clear of the obstacle, which ends at z = 2.
            const glm::vec3 stick{0.03f, 0.0f, 0.01f * std::sin(0.05f * static_cast<float>(step))};
            slid = mesh.MoveAlongSurface(slid, slid + stick);
            // The height is passed as 0 even on the raised slab, so the exact comparison that
            // follows holds only if the crowd takes the height from the floor itself.
            crowd.Teleport(courier, {slid.x, 0.0f, slid.z}, toldTheMesh ? &mesh : nullptr);
            ASSERT_EQ(crowd.Position(courier), slid) << "step " << step << ", " << toldTheMesh;
        }
        EXPECT_GT(slid.y, 0.15f) << "up on the raised floor";
    }
}

// Steps pressed against an obstacle end on its edge, where the crowd's own slide may end a
// rounding apart: the mesh told or not, the crowd puts the courier at the same place.
TEST(NavCrowdTeleport, tellingTheMeshOfTheSlideChangesNoPlaceAgainstAnObstacle) {
    NavMesh mesh = BuildOrFail({{Floor()}, {Block(-3.0f, 0.0f, 0.5f, 2.0f)}});
    // Two crowds on one mesh receive the same places, and only one is handed the mesh. Any
    // difference between them therefore comes from that argument.
    NavCrowd told(mesh);
    NavCrowd untold(mesh);
    const glm::vec3 start{-6.0f, 0.0f, 0.3f};
    const int toldCourier = told.AddAgent(start, kRadius, kSpeed);
    const int untoldCourier = untold.AddAgent(start, kRadius, kSpeed);
    told.SetStopped(toldCourier, true);
    untold.SetStopped(untoldCourier, true);
    glm::vec3 slid = told.Position(toldCourier);
    for (int step = 0; step < 200; ++step) {
        // Unhindered, 200 steps would carry him 6 m, to x = 0. The sway keeps z between 0.3 and
        // about 1.1, inside the obstacle's span of -2 to 2, so he slides up and down its near face
        // and never gets round it.
        const glm::vec3 stick{0.03f, 0.0f, 0.02f * std::sin(0.05f * static_cast<float>(step))};
        slid = mesh.MoveAlongSurface(slid, slid + stick);
        told.Teleport(toldCourier, {slid.x, 0.0f, slid.z}, &mesh);
        untold.Teleport(untoldCourier, {slid.x, 0.0f, slid.z});
        ASSERT_EQ(told.Position(toldCourier), untold.Position(untoldCourier)) << "step " << step;
    }
    // The obstacle's near face is at x = -3.5. Without this check the equality above could pass on
    // a walk that never touched the obstacle.
    EXPECT_LT(slid.x, -3.5f) << "pressed against the obstacle";
}

TEST_F(NavCrowdAroundWall, destinationInsideAnObstacleLeadsToItsEdge) {
    const int agent = crowd.AddAgent(start, kRadius, kSpeed);
    // The point is on the wall's centre line, so either side may be the nearer one. The predicate
    // accepts both by taking the absolute value of z, within 0.2 + 2 * 0.4 = 1 m, and 300 steps
    // are enough to walk round to the far side.
    const glm::vec3 insideWall{3.0f, 0.5f, 0.0f};
    ASSERT_TRUE(crowd.SetDestination(agent, insideWall));
    const int steps = StepUntil(crowd, 300, [&] {
        const glm::vec3 p = crowd.Position(agent);
        return std::abs(p.x - insideWall.x) < kArrived && std::abs(p.z) < 0.2f + 2 * kRadius;
    });
    EXPECT_LE(steps, 300);
}

TEST_F(NavCrowdAroundWall, destinationFarFromTheMeshIsRefusedAndTheAgentStands) {
    const int agent = crowd.AddAgent(start, kRadius, kSpeed);
    // The point is 50 m beyond the floor's edge. A refused request has to return false and also
    // leave the agent without anywhere to go, which the 20 steps after it check.
    EXPECT_FALSE(crowd.SetDestination(agent, {60.0f, 0.0f, 0.0f}));
    StepUntil(crowd, 20, [] { return false; });
    EXPECT_LT(HorizontalDistance(crowd.Position(agent), start), kSpeedEpsilon);
}

TEST(NavCrowdSpeed, noAgentEverMovesFartherThanItsMaximumSpeedAllows) {
    const NavMesh mesh = BuildOrFail({{Floor()}, {WallAcross(3.0f)}});
    NavCrowd crowd(mesh);
    struct Walker {
        int id;
        float speed;
    };
    std::vector<Walker> walkers;
    // Two files meet head-on around the wall, and one agent stands in their way, so the crowd's
    // collision step pushes agents about.
    for (int i = 0; i < 5; ++i) {
        // For i = 0 to 4, x runs from -2 to 2 and the speed from 2 to 4 m/s. Each pair swaps ends:
        // north goes from (x, -6) to (-x, 6) and south takes the reverse, so the two come towards
        // each other with the wall between them.
        const float x = -2.0f + static_cast<float>(i);
        const float speed = 2.0f + 0.5f * static_cast<float>(i);
        const int north = crowd.AddAgent({x, 0, -6}, kRadius, speed);
        const int south = crowd.AddAgent({-x, 0, 6}, kRadius, speed);
        crowd.SetDestination(north, {-x, 0, 6});
        crowd.SetDestination(south, {x, 0, -6});
        walkers.push_back({north, speed});
        walkers.push_back({south, speed});
    }
    const int bystander = crowd.AddAgent({4.0f, 0, 0}, kRadius, kSpeed);
    crowd.SetStopped(bystander, true);
    // Listed with speed 0, so the same check that limits the walkers also demands that the stopped
    // agent stays in place.
    walkers.push_back({bystander, 0.0f});

    for (int step = 0; step < 600; ++step) {
        // The limit is lowered before this step's update, and the test's own record with it, so
        // the new maximum of 0.02 m per step must hold at once and not only after a gradual
        // slowdown.
        if (step == 300) {
            crowd.SetMaxSpeed(walkers[0].id, 1.0f);
            walkers[0].speed = 1.0f;
        }
        std::vector<glm::vec3> before;
        for (const Walker& w : walkers) {
            before.push_back(crowd.Position(w.id));
        }
        crowd.Update(kStep);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            // Measured from the positions and not just read from Velocity, since a push out of a
            // collision could move an agent farther than its velocity says. At 4 m/s the limit is
            // 0.08 m per step.
            const float moved = HorizontalDistance(before[i], crowd.Position(walkers[i].id));
            ASSERT_LE(moved, walkers[i].speed * kStep + kSpeedEpsilon)
                << "agent " << walkers[i].id << " at step " << step;
            ASSERT_LE(glm::length(crowd.Velocity(walkers[i].id)), walkers[i].speed + kSpeedEpsilon);
        }
    }
}

TEST(NavCrowdSpeed, stoppedAgentIsNotPushedByAnAgentWalkingThroughIt) {
    const NavMesh mesh = BuildOrFail({{Floor()}, {}});
    NavCrowd crowd(mesh);
    const int standing = crowd.AddAgent({0, 0, 0}, kRadius, kSpeed);
    crowd.SetStopped(standing, true);
    // Read back from the crowd, so that later comparisons can be exact even if the mesh placed the
    // agent slightly off the requested point.
    const glm::vec3 standsAt = crowd.Position(standing);
    // Overlapping from the start, so the crowd's collision step pushes the two apart.
    const int walker = crowd.AddAgent({0.3f, 0, 0.1f}, kRadius, kSpeed);
    const glm::vec3 goal{-5.0f, 0.0f, 0.0f};
    crowd.SetDestination(walker, goal);

    const int steps = StepUntil(crowd, 300, [&] {
        EXPECT_EQ(crowd.Position(standing), standsAt);
        return HorizontalDistance(crowd.Position(walker), goal) < kArrived;
    });
    EXPECT_LE(steps, 300);
}

// Avoidance sees the others across its whole range: two agents meeting head-on start to step
// aside while still metres apart, and pass without walking through each other.
TEST(NavCrowdAvoidance, agentsMeetingHeadOnStepAsideEarlyAndPassApart) {
    const NavMesh mesh = BuildOrFail({{Floor()}, {}});
    NavCrowd crowd(mesh);
    const int east = crowd.AddAgent({-6, 0, 0}, kRadius, kSpeed);
    const int west = crowd.AddAgent({6, 0, 0}, kRadius, kSpeed);
    crowd.SetDestination(east, {6, 0, 0});
    crowd.SetDestination(west, {-6, 0, 0});

    float closest = INFINITY;
    // Zero means that no dodge has been seen yet. The first time the eastbound agent is more than
    // 0.05 m off the line, the gap is stored and later steps leave it alone. If it never dodges,
    // the zero fails the 2 m check below.
    float gapAtFirstDodge = 0.0f;
    StepUntil(crowd, 300, [&] {
        const float gap = HorizontalDistance(crowd.Position(east), crowd.Position(west));
        closest = std::min(closest, gap);
        if (gapAtFirstDodge == 0.0f && std::abs(crowd.Position(east).z) > 0.05f) {
            gapAtFirstDodge = gap;
        }
        return crowd.Position(east).x > 5.0f && crowd.Position(west).x < -5.0f;
    });
    EXPECT_GT(gapAtFirstDodge, 2.0f);
    // Two agents that just touch are 0.8 m apart. The bound of 0.6 m allows a little overlap while
    // they pass but not a walk through each other.
    EXPECT_GT(closest, 1.5f * kRadius);
    // StepUntil's result is not used above, so this catches a run that ended by timeout with the
    // eastbound agent still on its way.
    EXPECT_GT(crowd.Position(east).x, 5.0f);
}

// A standing agent, whether next to the walkers' way or far from it, keeps its place while they
// walk, is walked around, and walks on to its own goal when released.
TEST(NavCrowdStanding, standingAgentNearOrFarKeepsItsPlaceIsAvoidedAndWalksOnWhenReleased) {
    struct Case {
        const char* what;
        glm::vec3 standsAt;
    };
    const NavMesh mesh = BuildOrFail({{Floor()}, {}});
    for (const Case& c : {Case{"on the walkers' way", {0.0f, 0.0f, 0.1f}},
                          Case{"beside the walkers' way", {0.0f, 0.0f, 2.0f}},
                          Case{"far from the walkers", {0.0f, 0.0f, 9.0f}}}) {
        NavCrowd crowd(mesh);
        const int standing = crowd.AddAgent(c.standsAt, kRadius, kSpeed);
        const glm::vec3 ownGoal = c.standsAt + glm::vec3{-4.0f, 0.0f, 0.0f};
        // The destination is given before the stop and before the walker exists. It has to survive
        // the walker's whole passage, as nothing sets it again before the release.
        crowd.SetDestination(standing, ownGoal);
        crowd.SetStopped(standing, true);
        const glm::vec3 standsAt = crowd.Position(standing);
        const int walker = crowd.AddAgent({-6, 0, 0}, kRadius, kSpeed);
        const glm::vec3 goal{6.0f, 0.0f, 0.0f};
        crowd.SetDestination(walker, goal);

        float closest = INFINITY;
        const int steps = StepUntil(crowd, 400, [&] {
            EXPECT_EQ(crowd.Position(standing), standsAt) << c.what;
            closest = std::min(
                closest, HorizontalDistance(crowd.Position(walker), crowd.Position(standing)));
            return HorizontalDistance(crowd.Position(walker), goal) < kArrived;
        });
        EXPECT_LE(steps, 400) << c.what;
        // This matters most in the first case, where the agent stands 0.1 m off the walker's
        // straight line and a walker that ignored it would come far closer than 0.6 m.
        EXPECT_GT(closest, 1.5f * kRadius) << c.what;

        crowd.SetStopped(standing, false);
        EXPECT_LE(
            StepUntil(
                crowd, 200,
                [&] { return HorizontalDistance(crowd.Position(standing), ownGoal) < kArrived; }),
            200)
            << c.what;
    }
}

TEST(NavCrowdAgents, addingRefusesWhenFullOrWithoutARadius) {
    const NavMesh mesh = BuildOrFail({{Floor()}, {}});
    NavCrowd crowd(mesh, 2);
    // The refused agent must not use up a place: the crowd holds two, and both of the following
    // agents still have to fit.
    EXPECT_EQ(crowd.AddAgent({0, 0, 0}, 0.0f, kSpeed), -1);
    const int first = crowd.AddAgent({0, 0, 0}, kRadius, kSpeed);
    const int second = crowd.AddAgent({2, 0, 0}, kRadius, kSpeed);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(crowd.AddAgent({4, 0, 0}, kRadius, kSpeed), -1);

    crowd.RemoveAgent(first);
    EXPECT_FALSE(crowd.HasAgent(first));
    // The removed agent's place is free again. The test does not ask whether the id is reused,
    // only that the new agent starts at its own position and the remaining one is left alone.
    const int third = crowd.AddAgent({4, 0, 0}, kRadius, kSpeed);
    EXPECT_GE(third, 0);
    EXPECT_EQ(crowd.Position(third).x, 4.0f);
    EXPECT_EQ(crowd.Position(second).x, 2.0f);
}

TEST(NavCrowdAgents, idsNotInUseAreIgnoredAndReadAsZero) {
    const NavMesh mesh = BuildOrFail({{Floor()}, {}});
    NavCrowd crowd(mesh, 4);
    // With room for 4 agents, 0 and 3 are valid places that nobody holds, while -1, 4 and 1000 lie
    // outside the range on either side.
    for (const int id : {-1, 0, 3, 4, 1000}) {
        crowd.SetDestination(id, {1, 0, 1});
        crowd.SetStopped(id, true);
        crowd.SetMaxSpeed(id, 1.0f);
        crowd.Teleport(id, {1, 0, 1});
        crowd.RemoveAgent(id);
        EXPECT_FALSE(crowd.HasAgent(id));
        EXPECT_EQ(crowd.Position(id), glm::vec3(0.0f));
        EXPECT_EQ(crowd.Velocity(id), glm::vec3(0.0f));
    }
    // A step with no agents must still run after all the ignored calls.
    crowd.Update(kStep);
}

TEST(NavCrowdAgents, agentIsPutOnTheMeshPointNearestToWhereItIsAdded) {
    const NavBox machine = Block(0, 0, 1.5f, 1.0f);
    const NavMesh mesh = BuildOrFail({{Floor()}, {machine}});
    NavCrowd crowd(mesh);
    // The point is inside the machine, which covers z = -1 to 1, so there is no mesh there and the
    // agent has to be moved out.
    const int agent = crowd.AddAgent({0, 0, 0.5f}, kRadius, kSpeed);
    EXPECT_FALSE(InsideFootprint(crowd.Position(agent), machine));
}

TEST(NavCrowdRebind, agentsKeepTheirPlacesAndDestinationsAndUseTheOpenedWay) {
    // The half length of 11 m exceeds the floor's 10 m, so the wall sticks out past both edges and
    // leaves no gap at its ends.
    NavLayout layout{{Floor()}, {WallAcross(11.0f)}};  // a separator across the whole floor
    std::optional<NavMesh> mesh = NavMesh::Build(layout, kSettings);
    ASSERT_TRUE(mesh.has_value());
    NavCrowd crowd(*mesh);
    const glm::vec3 goal{0.0f, 0.0f, 5.0f};
    const glm::vec3 waitingGoal{3.0f, 0.0f, 5.0f};
    const int walker = crowd.AddAgent({0, 0, -5}, kRadius, kSpeed);
    const int waiting = crowd.AddAgent({3, 0, -5}, kRadius, kSpeed);
    crowd.SetDestination(walker, goal);
    crowd.SetDestination(waiting, waitingGoal);
    crowd.SetStopped(waiting, true);
    // Four seconds would be enough for 14 m, far more than the 5 m to the separator, so the walker
    // is behind it because it is blocked and not because it is slow.
    StepUntil(crowd, 200, [] { return false; });
    ASSERT_LT(crowd.Position(walker).z, 0.0f);  // held back by the separator

    layout.obstacles.clear();
    mesh = NavMesh::Build(layout, kSettings);  // the old mesh object is gone
    ASSERT_TRUE(mesh.has_value());
    // Read after the old mesh was replaced and before Rebind, so the crowd has to answer from its
    // own state in between.
    const glm::vec3 walkerWas = crowd.Position(walker);
    const glm::vec3 waitingWas = crowd.Position(waiting);
    crowd.Rebind(*mesh);
    EXPECT_LT(HorizontalDistance(crowd.Position(walker), walkerWas), kSpeedEpsilon);
    EXPECT_LT(HorizontalDistance(crowd.Position(waiting), waitingWas), kSpeedEpsilon);

    // The walker gets no new destination after the rebind. It reaches the goal only if the crowd
    // kept the request and planned a new way through the opening.
    EXPECT_LE(
        StepUntil(crowd, 300,
                  [&] { return HorizontalDistance(crowd.Position(walker), goal) < kArrived; }),
        300);
    EXPECT_LT(HorizontalDistance(crowd.Position(waiting), waitingWas), kSpeedEpsilon);

    crowd.SetStopped(waiting, false);
    EXPECT_LE(
        StepUntil(
            crowd, 300,
            [&] { return HorizontalDistance(crowd.Position(waiting), waitingGoal) < kArrived; }),
        300);
}

TEST(NavCrowdRebind, crowdKeepsWalkingAfterTheMeshObjectIsDestroyed) {
    std::optional<NavMesh> mesh = NavMesh::Build({{Floor()}, {}}, kSettings);
    ASSERT_TRUE(mesh.has_value());
    NavCrowd crowd(*mesh);
    const int agent = crowd.AddAgent({0, 0, 0}, kRadius, kSpeed);
    crowd.SetDestination(agent, {3, 0, 0});
    // Destroyed before the first update, so all of the walking happens without the NavMesh object
    // that the crowd was made from. The 3 m take about 43 steps at full speed.
    mesh.reset();
    EXPECT_LE(StepUntil(crowd, 100,
                        [&] {
                            return HorizontalDistance(crowd.Position(agent), {3, 0, 0}) < kArrived;
                        }),
              100);
}

}  // namespace
}  // namespace depot
