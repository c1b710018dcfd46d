// Tests of NavMesh: building from floor slabs and obstacles, nearest points, moving along the
// surface (the courier's steps) and straight paths. Depends on NavMesh and GoogleTest.
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

namespace depot {
namespace {

// Builds small scenes of floor slabs and box obstacles and compares what the mesh answers with
// distances worked out by hand. Each test makes its own mesh, mostly through BuildOrFail, then
// asks for a nearest point, a slide along the surface or a path. Points that stay on open floor
// are expected back with exact or nearly exact x and z, while points pushed to an edge are allowed
// kEdgeTolerance and heights one cell height. Slides are chained by feeding each reached point
// into the next call, as a walking courier would.
constexpr float kFloorHalfSize = 10.0f;
constexpr float kCourierStep = 0.06f;  // a full joystick step on foot
const NavSettings kSettings{};
// Edges are traced on the voxel grid, so they lie within about a cell of the exact offset.
const float kEdgeTolerance = 1.5f * kSettings.cellSize;

// A slab whose top face is the floor at y = 0.
NavBox Floor(float halfX = kFloorHalfSize, float halfZ = kFloorHalfSize) {
    return {{0.0f, -0.25f, 0.0f}, {halfX, 0.25f, halfZ}};
}

// A box of the given footprint standing on the floor.
NavBox Block(float x, float z, float halfX, float halfZ, float yaw = 0.0f, float height = 1.0f) {
    // The centre is raised by half the height so that the box stands on y = 0 whatever its height.
    // The yaw is in degrees.
    return {{x, height / 2.0f, z}, {halfX, height / 2.0f, halfZ}, yaw};
}

// A wall across the floor at z = 0, from x = -halfLength to +halfLength, 0.4 m thick.
NavBox WallAcross(float halfLength) {
    return Block(0.0f, 0.0f, halfLength, 0.2f);
}

NavMesh BuildOrFail(const NavLayout& layout) {
    std::optional<NavMesh> mesh = NavMesh::Build(layout, kSettings);
    EXPECT_TRUE(mesh.has_value());
    return std::move(*mesh);
}

// Whether p lies within the footprint of an unrotated box, grown by margin.
bool InsideFootprint(glm::vec3 p, const NavBox& box, float margin = 0.0f) {
    // Callers pass the agent radius less kEdgeTolerance as the margin: a mesh point must keep that
    // much clearance, and the rest is left to the grid's tracing of edges.
    return std::abs(p.x - box.center.x) < box.halfExtents.x + margin &&
           std::abs(p.z - box.center.z) < box.halfExtents.z + margin;
}

float PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    // Starts at the second corner, so an empty path or a single corner has length 0. Height
    // differences count too, as the distance is taken in three dimensions.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

TEST(NavMeshBuild, failsWithoutWalkableFloor) {
    EXPECT_FALSE(NavMesh::Build({}, kSettings).has_value());
}

TEST(NavMeshBuild, failsWithSizesThatAreNotPositive) {
    // Each of the three settings spoils one value and keeps the defaults for the others, and the
    // floor is a good one, so each failure comes from that one value.
    NavSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavSettings negativeCellHeight;
    negativeCellHeight.cellHeight = -0.1f;
    NavSettings noHeadroom;
    noHeadroom.agentHeight = 0.0f;
    for (const NavSettings& settings : {zeroCell, negativeCellHeight, noHeadroom}) {
        EXPECT_FALSE(NavMesh::Build({{Floor()}, {}}, settings).has_value());
    }
}

TEST(NavMeshBuild, failsWhenObstaclesCoverTheWholeFloor) {
    // The block covers 6 x 6 m and the floor only 4 x 4 m, so no part of the floor is left to walk
    // on.
    EXPECT_FALSE(NavMesh::Build({{Floor(2, 2)}, {Block(0, 0, 3, 3)}}, kSettings).has_value());
}

TEST(NavMeshBuild, failsOnAFloorNarrowerThanAnAgent) {
    // The slab is 0.6 m wide and 10 m long. The agent radius is kept clear along both long sides,
    // which leaves nothing in between.
    EXPECT_FALSE(NavMesh::Build({{Floor(0.3f, 5.0f)}, {}}, kSettings).has_value());
}

TEST(NavMeshNearestPoint, liesOnTheFloorTop) {
    const NavMesh mesh = BuildOrFail({{Floor()}, {}});
    // The query is 0.5 m above the floor: x and z must come back as given, and only the height
    // changes.
    const std::optional<glm::vec3> nearest = mesh.NearestPoint({1.0f, 0.5f, 2.0f});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_FLOAT_EQ(nearest->x, 1.0f);
    EXPECT_FLOAT_EQ(nearest->z, 2.0f);
    EXPECT_NEAR(nearest->y, 0.0f, kSettings.cellHeight);
}

TEST(NavMeshNearestPoint, isNoneFarFromTheFloor) {
    const NavMesh mesh = BuildOrFail({{Floor()}, {}});
    // One point is 30 m past the floor's edge and the other 30 m above its middle, so the search
    // has to be limited upwards as well as sideways.
    EXPECT_FALSE(mesh.NearestPoint({40.0f, 0.0f, 0.0f}).has_value());
    EXPECT_FALSE(mesh.NearestPoint({0.0f, 30.0f, 0.0f}).has_value());
}

TEST(NavMeshNearestPoint, keepsTheAgentRadiusClearOfObstaclesAndFloorEdges) {
    const NavBox machine = Block(0, 0, 1.5f, 1.0f);
    const NavMesh mesh = BuildOrFail({{Floor()}, {machine}});

    // The point is inside the machine, 0.5 m from its face at z = 1 and 1.5 m from the other
    // three. The nearest mesh point is therefore beyond z = 1, one agent radius out.
    const std::optional<glm::vec3> besideMachine = mesh.NearestPoint({0.0f, 0.0f, 0.5f});
    ASSERT_TRUE(besideMachine.has_value());
    EXPECT_FALSE(InsideFootprint(*besideMachine, machine, kSettings.agentRadius - kEdgeTolerance));
    EXPECT_NEAR(besideMachine->z, 1.0f + kSettings.agentRadius, kEdgeTolerance);

    // The query is on the slab's very rim, which is not part of the mesh: the answer is pulled in
    // by the agent radius.
    const std::optional<glm::vec3> atEdge = mesh.NearestPoint({kFloorHalfSize, 0.0f, 5.0f});
    ASSERT_TRUE(atEdge.has_value());
    EXPECT_NEAR(atEdge->x, kFloorHalfSize - kSettings.agentRadius, kEdgeTolerance);
}

TEST(NavMeshNearestPoint, obstacleAboveTheHeadroomDoesNotBlock) {
    const NavBox overhead{{0.0f, 3.0f, 0.0f}, {1.0f, 0.5f, 1.0f}};  // bottom at 2.5 m
    const NavMesh mesh = BuildOrFail({{Floor()}, {overhead}});
    const std::optional<glm::vec3> under = mesh.NearestPoint({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(under.has_value());
    // The answer is straight below the box, so the mesh has no hole there.
    EXPECT_FLOAT_EQ(under->x, 0.0f);
    EXPECT_FLOAT_EQ(under->z, 0.0f);
}

struct YawCase {
    float yawDegrees;
    glm::vec3 blocked;  // inside the turned wall
    glm::vec3 open;     // would be inside the wall unturned
};

class NavMeshYaw : public testing::TestWithParam<YawCase> {};

TEST_P(NavMeshYaw, turnsAnObstacleAboutUp) {
    const YawCase& c = GetParam();
    const NavBox wall = Block(0, 0, 4.0f, 0.2f, c.yawDegrees);
    const NavMesh mesh = BuildOrFail({{Floor()}, {wall}});

    const std::optional<glm::vec3> fromBlocked = mesh.NearestPoint(c.blocked);
    ASSERT_TRUE(fromBlocked.has_value());
    // The blocked point is on the wall's centre line, so the way out is the half thickness of 0.2
    // m plus the agent radius. Asking only for more than the radius leaves those 0.2 m for the
    // tracing of edges.
    EXPECT_GT(glm::distance(*fromBlocked, c.blocked), kSettings.agentRadius);

    // The open point must come back unchanged. At 45 degrees it is (2, 2), where a turn in the
    // opposite direction would have put the wall, so that case also fixes the sign of the yaw. At
    // 90 degrees both directions give the same footprint.
    const std::optional<glm::vec3> fromOpen = mesh.NearestPoint(c.open);
    ASSERT_TRUE(fromOpen.has_value());
    EXPECT_FLOAT_EQ(fromOpen->x, c.open.x);
    EXPECT_FLOAT_EQ(fromOpen->z, c.open.z);
}

INSTANTIATE_TEST_SUITE_P(Yaws, NavMeshYaw,
                         testing::Values(YawCase{0.0f, {3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}},
                                         YawCase{90.0f, {0.0f, 0.0f, 3.0f}, {3.0f, 0.0f, 0.0f}},
                                         // +45 degrees turns the wall's +x end toward -z.
                                         YawCase{45.0f, {2.0f, 0.0f, -2.0f}, {2.0f, 0.0f, 2.0f}}));

TEST(NavMeshMoveAlongSurface, reachesTheExactTargetOnOpenFloor) {
    NavMesh mesh = BuildOrFail({{Floor()}, {Block(6, 6, 1, 1)}});
    glm::vec3 position{-3.0f, 0.0f, -3.0f};
    // Each direction is walked for 40 steps, 2.4 m for a full step, and the whole walk stays well
    // away from the block at (6, 6). The last direction is a light push of about 0.017 m per step.
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, 1}, {-0.6f, 0, 0.8f}, {0.2f, 0, -0.2f}};
    for (const glm::vec3& direction : directions) {
        for (int step = 0; step < 40; ++step) {
            const glm::vec3 target = position + direction * kCourierStep;
            const glm::vec3 reached = mesh.MoveAlongSurface(position, target);
            // Compared exactly: on open floor the slide may not lose even a rounding, because
            // every reached point is the start of the next step and errors would add up.
            ASSERT_EQ(reached.x, target.x);
            ASSERT_EQ(reached.z, target.z);
            EXPECT_NEAR(reached.y, 0.0f, kSettings.cellHeight);
            position = reached;
        }
    }
}

// A step's height is the floor's own height where it ends, to the bit: the one Detour gives the
// nearest point there, on the low floor, up the step and on the raised slab beside a turned box.
TEST(NavMeshMoveAlongSurface, endsAtTheFloorsOwnHeightOnLowAndRaisedFloor) {
    const NavBox low{{-5.0f, -0.25f, 0.0f}, {5.0f, 0.25f, 5.0f}};
    // The top is at -0.05 + 0.25 = 0.2 m, and the slab meets the low one at x = 0.
    const NavBox raised{{5.0f, -0.05f, 0.0f}, {5.0f, 0.25f, 5.0f}};
    NavMesh mesh = BuildOrFail({{low, raised}, {Block(2.0f, 1.0f, 0.8f, 0.5f, 30.0f)}});
    glm::vec3 position{-8.0f, 0.0f, -2.0f};
    int raisedSteps = 0;
    // 260 steps of 0.06 m would lead from x = -8 to 7.6, across the rise at x = 0 and past the
    // turned box.
    for (int step = 0; step < 260; ++step) {
        const glm::vec3 target = position + glm::vec3{0.06f, 0.0f, 0.012f};
        position = mesh.MoveAlongSurface(position, target);
        // The nearest point to the place just reached serves as the reference, so the two ways of
        // finding a height are compared with each other and not with a fixed number.
        const std::optional<glm::vec3> floor = mesh.NearestPoint(position);
        ASSERT_TRUE(floor.has_value());
        ASSERT_EQ(position.y, floor->y) << "step " << step << " at x = " << position.x;
        raisedSteps += position.y > 0.15f ? 1 : 0;
    }
    // Makes sure that the comparison above really ran on the raised slab, and for more than a few
    // steps.
    EXPECT_GT(raisedSteps, 50);
}

TEST(NavMeshMoveAlongSurface, slidesAlongAWallInsteadOfPassingThrough) {
    const NavBox wall = WallAcross(6.0f);
    NavMesh mesh = BuildOrFail({{Floor()}, {wall}});
    const glm::vec3 start{-3.0f, 0.0f, -1.5f};
    // Scaled to a full step of 0.06 m, which gives about 0.042 m along each axis and 4.24 m over
    // the 100 steps.
    const glm::vec3 diagonalStep = glm::normalize(glm::vec3{1, 0, 1}) * kCourierStep;

    glm::vec3 position = start;
    for (int step = 0; step < 100; ++step) {  // 6 m of walking, more than 1 m of it into the wall
        position = mesh.MoveAlongSurface(position, position + diagonalStep);
        ASSERT_FALSE(InsideFootprint(position, wall, kSettings.agentRadius - kEdgeTolerance))
            << "step " << step;
    }
    // The wall's near face is at z = -0.2 and the courier rests one agent radius before it.
    // Walking straight through would have ended at about z = 2.7.
    EXPECT_NEAR(position.z, -0.2f - kSettings.agentRadius, kEdgeTolerance);
    // Of the 4.24 m asked for along x, more than 3.5 m must remain, so pressing into the wall
    // takes away the part towards it but not the part along it.
    EXPECT_GT(position.x - start.x, 3.5f);  // kept moving along the wall
}

TEST(NavMeshMoveAlongSurface, staysOnTheFloorAtItsEdge) {
    NavMesh mesh = BuildOrFail({{Floor()}, {}});
    // A single move of 3 m, from x = 9 to 12, has to end at the mesh's edge, and z must not shift
    // on the way.
    const glm::vec3 reached =
        mesh.MoveAlongSurface({kFloorHalfSize - 1.0f, 0.0f, 0.0f}, {kFloorHalfSize + 2, 0, 0});
    EXPECT_NEAR(reached.x, kFloorHalfSize - kSettings.agentRadius, kEdgeTolerance);
    EXPECT_FLOAT_EQ(reached.z, 0.0f);
}

TEST(NavMeshMoveAlongSurface, startsFromTheNearestPointWhenOffTheMesh) {
    const NavBox machine = Block(0, 0, 1.5f, 1.0f);
    NavMesh mesh = BuildOrFail({{Floor()}, {machine}});
    // Both points are inside the machine, whose face is at z = 1, so neither the start nor the
    // target may be returned as it is.
    const glm::vec3 reached = mesh.MoveAlongSurface({0.0f, 0.0f, 0.8f}, {0.0f, 0.0f, 0.86f});
    EXPECT_FALSE(InsideFootprint(reached, machine, kSettings.agentRadius - kEdgeTolerance));
}

TEST(NavMeshMoveAlongSurface, startsWhereItIsToldAfterAJumpPastAWall) {
    NavMesh mesh = BuildOrFail({{Floor()}, {WallAcross(6.0f)}});
    const glm::vec3 beforeTheWall = mesh.MoveAlongSurface({-1.0f, 0.0f, -2.0f}, {-1, 0, -1.9f});
    ASSERT_LT(beforeTheWall.z, 0.0f);
    const glm::vec3 pastTheWall{1.0f, 0.0f, 2.0f};
    const glm::vec3 step{0.0f, 0.0f, -kCourierStep};
    // The previous call ended on the other side of the wall. The start passed in must win over
    // anything kept from that call, or the step would begin at the wrong side.
    const glm::vec3 reached = mesh.MoveAlongSurface(pastTheWall, pastTheWall + step);
    EXPECT_FLOAT_EQ(reached.x, pastTheWall.x);
    EXPECT_FLOAT_EQ(reached.z, pastTheWall.z + step.z);
}

TEST(NavMeshMoveAlongSurface, aMeshSwappedInUnderTheCourierStartsFromItsOwnNearestPoint) {
    NavMesh mesh = BuildOrFail({{Floor()}, {}});
    const glm::vec3 onOpenFloor = mesh.MoveAlongSurface({0.0f, 0.0f, -0.1f}, {0.0f, 0.0f, 0.0f});
    const NavBox machine = Block(0, 0, 1.5f, 1.0f);
    // The new mesh is assigned to the same object after a move has been made on it. The place
    // reached earlier is now in the middle of the machine, so a position remembered from the old
    // mesh must not be used.
    mesh = BuildOrFail({{Floor()}, {machine}});
    const glm::vec3 reached =
        mesh.MoveAlongSurface(onOpenFloor, onOpenFloor + glm::vec3{0.05f, 0, 0});
    EXPECT_FALSE(InsideFootprint(reached, machine, kSettings.agentRadius - kEdgeTolerance));
}

TEST(NavMeshMoveAlongSurface, leavesAPointFarFromTheMeshWhereItIs) {
    NavMesh mesh = BuildOrFail({{Floor()}, {}});
    const glm::vec3 far{50.0f, 0.0f, 0.0f};
    // The start is 40 m past the floor's edge. It is returned unchanged: neither pulled to the
    // mesh nor moved by the 1 m asked for.
    EXPECT_EQ(mesh.MoveAlongSurface(far, far + glm::vec3{1, 0, 0}), far);
}

TEST(NavMeshFindPath, goesAroundAWall) {
    const NavBox wall = WallAcross(6.0f);
    const NavMesh mesh = BuildOrFail({{Floor()}, {wall}});
    const glm::vec3 start{0.0f, 0.0f, -5.0f};
    const glm::vec3 end{0.0f, 0.0f, 5.0f};

    const std::vector<glm::vec3> path = mesh.FindPath(start, end);
    // Start, at least one bend and end. Two corners would mean a straight line through the wall.
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(glm::distance(path.front(), start), 0.0f, kSettings.cellHeight);
    EXPECT_NEAR(glm::distance(path.back(), end), 0.0f, kSettings.cellHeight);
    for (const glm::vec3& corner : path) {
        EXPECT_FALSE(InsideFootprint(corner, wall));
    }
    // Around either end of the wall: at least twice the hypotenuse to the wall's end.
    EXPECT_GT(PathLength(path), 2.0f * std::hypot(6.2f, 5.0f));
}

TEST(NavMeshFindPath, isEmptyWhenTheGoalIsEnclosed) {
    // A 6 x 6 m room inside four walls; its floor is walkable but cannot be reached.
    const NavMesh mesh = BuildOrFail({{Floor()},
                                      {Block(0, 3.2f, 3.4f, 0.2f), Block(0, -3.2f, 3.4f, 0.2f),
                                       Block(3.2f, 0, 0.2f, 3.4f), Block(-3.2f, 0, 0.2f, 3.4f)}});
    const glm::vec3 insideRoom{0.0f, 0.0f, 0.0f};
    // Shows that the room has mesh of its own, so the empty paths below mean that it cannot be
    // reached and not that the goal is missing. Both directions are asked, and a partial path up
    // to the walls would fail.
    ASSERT_TRUE(mesh.NearestPoint(insideRoom).has_value());
    EXPECT_TRUE(mesh.FindPath({-7.0f, 0.0f, -7.0f}, insideRoom).empty());
    EXPECT_TRUE(mesh.FindPath(insideRoom, {7.0f, 0.0f, 7.0f}).empty());
}

TEST(NavMeshFindPath, isEmptyWhenAnEndIsFarFromTheMesh) {
    const NavMesh mesh = BuildOrFail({{Floor()}, {}});
    EXPECT_TRUE(mesh.FindPath({0, 0, 0}, {40, 0, 0}).empty());
}

TEST(NavMeshFindPath, opensWhenTheMeshIsRebuiltWithoutASeparator) {
    // One metre longer than the floor on each side, so that the separator leaves no gap at the
    // edges.
    NavLayout layout{{Floor()}, {WallAcross(kFloorHalfSize + 1.0f)}};
    const glm::vec3 start{0.0f, 0.0f, -5.0f};
    const glm::vec3 end{0.0f, 0.0f, 5.0f};
    EXPECT_TRUE(BuildOrFail(layout).FindPath(start, end).empty());

    layout.obstacles.clear();
    // The mesh is a temporary that is gone after this line, while the corners are returned by
    // value and stay valid.
    const std::vector<glm::vec3> path = BuildOrFail(layout).FindPath(start, end);
    ASSERT_EQ(path.size(), 2u);  // straight through where the separator stood
    EXPECT_NEAR(PathLength(path), 10.0f, kSettings.cellHeight);
}

struct StepCase {
    float riseMetres;
    bool walkable;
};

class NavMeshStep : public testing::TestWithParam<StepCase> {};

TEST_P(NavMeshStep, joinsARaisedSlabOnlyWithinTheClimb) {
    const StepCase& c = GetParam();
    const NavBox low{{-5.0f, -0.25f, 0.0f}, {5.0f, 0.25f, 5.0f}};
    // The centre is 0.25 m below the wanted rise and the half height is 0.25 m, so the top face is
    // exactly at riseMetres.
    const NavBox raised{{5.0f, c.riseMetres - 0.25f, 0.0f}, {5.0f, 0.25f, 5.0f}};
    const NavMesh mesh = BuildOrFail({{low, raised}, {}});
    const std::optional<glm::vec3> onRaised = mesh.NearestPoint({8.0f, c.riseMetres, 0.0f});
    ASSERT_TRUE(onRaised.has_value());
    EXPECT_NEAR(onRaised->y, c.riseMetres, kSettings.cellHeight);
    // The raised slab has mesh in every case, as checked above. What changes with the rise is only
    // whether the two floors are joined: at 0 and 0.2 m a path exists, at 1 m it must be empty.
    EXPECT_EQ(mesh.FindPath({-8.0f, 0.0f, 0.0f}, *onRaised).empty(), !c.walkable);
}

INSTANTIATE_TEST_SUITE_P(Rises, NavMeshStep,
                         testing::Values(StepCase{0.0f, true}, StepCase{0.2f, true},
                                         StepCase{1.0f, false}));

}  // namespace
}  // namespace depot
