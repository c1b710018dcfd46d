// Package motion: the arc's top, exact landing, the car leg, the belt and the backward slide, and
// the hand-over to a new holder. Each FixedUpdate call is one physics step.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/production/PackageController.h"
#include "platform/ui/Outline.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Packages are driven by calling FixedUpdate directly, so the tests can count steps exactly.
// Speeds here are distances per step, not per second.
class PackageControllerTest : public testing::SceneFixture {
  protected:
    // The holder stands away from the origin, so local and world positions differ and code that
    // mixes the two spaces shows up.
    PackageController& MakePackage(glm::vec3 localPosition) {
        GameObject& holder = Object("Holder", {5.0f, 1.0f, -2.0f});
        auto& package = ObjectWith<PackageController>("Package", {}, &holder);
        package.transform().SetLocalPosition(localPosition);
        outline = &package.gameObject().AddComponent<Outline>();
        // A width other than zero makes it visible when a move clears the outline.
        outline->width = 3.0f;
        package.outline = outline;
        Load();
        return package;
    }
    // Runs until a step leaves the position exactly as it was. Exact comparison works because
    // moves land on their target instead of hovering around it. Reaching maxSteps is not reported,
    // so callers must check the final position themselves. A step that changes state without
    // moving also counts as still.
    static void StepUntilStill(PackageController& package, int maxSteps = 200) {
        for (int i = 0; i < maxSteps; ++i) {
            const glm::vec3 before = package.transform().localPosition();
            package.FixedUpdate();
            if (package.transform().localPosition() == before) {
                return;
            }
        }
    }
    Outline* outline = nullptr;
};

// Start, end and expected top are all local to the holder.
struct ArcCase {
    glm::vec3 start;
    glm::vec3 end;
    glm::vec3 top;
};

class PackageArcTop : public PackageControllerTest,
                      public ::testing::WithParamInterface<ArcCase> {};

// The top lies midway between the ends in x and z, and pickY above the higher one in y. For (0, 0,
// 4) to (2, 1, 0) that gives x = 1, z = 2 and y = 1 + 0.5 = 1.5. During the first leg
// packagePosition holds this top while finalePosition keeps the end for the second leg.
TEST_P(PackageArcTop, risesPickYAboveTheHigherEnd) {
    PackageController& package = MakePackage(GetParam().start);
    package.SetPickPosition(GetParam().end);
    EXPECT_EQ(package.packagePosition, GetParam().top);
    EXPECT_EQ(package.finalePosition, GetParam().end);
    EXPECT_TRUE(package.pick);
    EXPECT_EQ(package.moveType, "First Move");
}

INSTANTIATE_TEST_SUITE_P(Arcs, PackageArcTop,
                         ::testing::Values(ArcCase{{0, 0, 0}, {2, 0, 0}, {1, 0.5f, 0}},
                                           ArcCase{{0, 3, 0}, {0, 0, 0}, {0, 3.5f, 0}},
                                           ArcCase{{0, 0, 4}, {2, 1, 0}, {1, 1.5f, 2}}));

// A speed of 0.13 does not divide the path evenly, so the last step of a leg has to be cut short
// to land exactly.
TEST_F(PackageControllerTest, arcEndsExactlyOnItsEndPointAndStaysThere) {
    PackageController& package = MakePackage({0.3f, 0.7f, -0.1f});
    package.speed = 0.13f;
    package.SetPickPosition({0.0f, 1.5f, 0.0f});
    StepUntilStill(package);
    EXPECT_EQ(package.transform().localPosition(), glm::vec3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(package.moveType, "Second Move");
    // Unlike move, pick stays set after landing, so later steps keep holding the package to its
    // end point.
    EXPECT_TRUE(package.pick);
    package.FixedUpdate();
    EXPECT_EQ(package.transform().localPosition(), glm::vec3(0.0f, 1.5f, 0.0f));
}

// Relies on pick staying set: a landed package displaced by something else is drawn back at its
// normal speed.
TEST_F(PackageControllerTest, endPointPullsBackAPackageMovedOffIt) {
    PackageController& package = MakePackage({0.0f, 0.0f, 0.0f});
    package.speed = 0.1f;
    package.SetPickPosition({1.0f, 0.0f, 0.0f});
    StepUntilStill(package);
    package.transform().SetLocalPosition({1.0f, 0.25f, 0.0f});
    package.FixedUpdate();
    // One step of 0.1 takes the height from 0.25 to 0.15, so the return is gradual and not a jump.
    EXPECT_NEAR(package.transform().localPosition().y, 0.15f, 1e-6f);
    StepUntilStill(package);
    EXPECT_EQ(package.transform().localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
}

// With pickY at zero and equal ends, the top is the start itself. The zero-length first leg must
// count as reached, or the package would stay stuck in the first move.
TEST_F(PackageControllerTest, arcStartingOnItsTopTurnsToTheSecondLegAtOnce) {
    PackageController& package = MakePackage({0.0f, 1.0f, 0.0f});
    package.pickY = 0.0f;
    package.SetPickPosition({0.0f, 1.0f, 0.0f});
    package.FixedUpdate();
    EXPECT_EQ(package.moveType, "Second Move");
}

TEST_F(PackageControllerTest, packageIntoACarLosesItsOutlineAtTheTopAndDoublesItsSpeed) {
    PackageController& package = MakePackage({0.0f, 0.0f, 0.0f});
    package.speed = 0.1f;
    package.IsMovingToCar = true;
    package.SetPickPosition({2.0f, 0.0f, 0.0f});  // top (1, 0.5, 0), about 1.12 away
    // The top is sqrt(1 + 0.25), about 1.118, away. Eleven steps of 0.1 cover 1.1 and fall just
    // short; the twelfth lands.
    for (int step = 0; step < 11; ++step) {
        package.FixedUpdate();
        ASSERT_EQ(outline->width, 3.0f) << "still on the way up after step " << step + 1;
    }
    package.FixedUpdate();  // lands on the top
    EXPECT_EQ(package.moveType, "Second Move");
    EXPECT_EQ(outline->width, 0.0f);
    // Doubling happens once, at the change of leg, so the way down runs at 0.2 per step.
    EXPECT_FLOAT_EQ(package.speed, 0.2f);
    StepUntilStill(package);
    EXPECT_EQ(package.transform().localPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
}

// No speed is set here, so the test depends on the default covering 0.4 in a single step.
TEST_F(PackageControllerTest, straightMoveLandsInOneStepWhenCloserThanItsSpeed) {
    PackageController& package = MakePackage({0.0f, 0.0f, 0.0f});
    package.packagePosition = {0.0f, 0.4f, 0.0f};
    package.move = true;
    package.FixedUpdate();
    EXPECT_EQ(package.transform().localPosition(), glm::vec3(0.0f, 0.4f, 0.0f));
    // A straight move ends by clearing its flag, so it does not hold the package in place as a
    // finished arc does.
    EXPECT_FALSE(package.move);
}

TEST_F(PackageControllerTest, straightMoveIntoACarEndsWithoutOutline) {
    PackageController& package = MakePackage({0.0f, 0.0f, 0.0f});
    package.speed = 0.25f;
    package.IsMovingToCar = true;
    package.packagePosition = {1.0f, 0.0f, 0.0f};
    package.move = true;
    package.FixedUpdate();
    // The first of four 0.25 steps leaves the package short of the car, so the outline must still
    // be there.
    EXPECT_EQ(outline->width, 3.0f);
    StepUntilStill(package);
    EXPECT_EQ(outline->width, 0.0f);
    EXPECT_FALSE(package.move);
}

// Readiness belongs to the landing, not to the start of the move: 0.9 at 0.5 per step takes two
// steps, and the first must leave isReady false.
TEST_F(PackageControllerTest, straightMoveToTheMachineMakesThePackageReadyOnArrival) {
    PackageController& package = MakePackage({0.0f, 0.0f, 0.0f});
    package.speed = 0.5f;
    package.isMovingToPackagingMachine = true;
    package.packagePosition = {0.0f, 0.0f, 0.9f};
    package.move = true;
    package.FixedUpdate();
    EXPECT_FALSE(package.isReady);
    package.FixedUpdate();
    EXPECT_TRUE(package.isReady);
}

// belt picks the slide: true for the machine's belt along +x, false for the backward slide along
// -z. step is the expected local displacement after one FixedUpdate.
struct SlideCase {
    bool belt;
    float speed;
    glm::vec3 step;
};

class PackageSlide : public PackageControllerTest,
                     public ::testing::WithParamInterface<SlideCase> {};

// Each slide has its own step length, 0.03 on the belt and 0.05 backward, and a lower speed caps
// it. At speed 1 the full length applies; at 0.02 both slides move 0.02.
TEST_P(PackageSlide, coversAtMostItsSpeedPerStep) {
    PackageController& package = MakePackage({1.0f, 0.0f, 1.0f});
    package.moveInsidePackagingMachine = GetParam().belt;
    package.isMovingToUnloadPlace = !GetParam().belt;
    package.speed = GetParam().speed;
    package.FixedUpdate();
    const glm::vec3 moved = package.transform().localPosition() - glm::vec3{1.0f, 0.0f, 1.0f};
    EXPECT_NEAR(moved.x, GetParam().step.x, 1e-6f);
    EXPECT_NEAR(moved.y, GetParam().step.y, 1e-6f);
    EXPECT_NEAR(moved.z, GetParam().step.z, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Slides, PackageSlide,
                         ::testing::Values(SlideCase{true, 1.0f, {0.03f, 0, 0}},
                                           SlideCase{true, 0.02f, {0.02f, 0, 0}},
                                           SlideCase{false, 1.0f, {0, 0, -0.05f}},
                                           SlideCase{false, 0.02f, {0, 0, -0.02f}}));

// Runs the same hand-over once per path, since parenting, world position and rotation must come
// out alike for both.
class HandOver : public PackageControllerTest,
                 public ::testing::WithParamInterface<HandOverPath> {};

TEST_P(HandOver, makesThePackageTheHoldersUprightTopChildOnItsWayToTheTarget) {
    PackageController& package = MakePackage({0.5f, 0.0f, 0.0f});
    package.transform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3{1, 0, 0}));
    GameObject& hold = Object("Hold", {1.0f, 2.0f, 3.0f});
    // A turned and shifted holder makes the local position change on reparenting, so keeping the
    // world position is a real check.
    hold.transform.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0}));
    // An existing child shows that the new package goes on top, at index 1, and not underneath.
    Object("Carried", {}, &hold);
    // Taken before the hand-over, because the package must not visibly jump when its parent
    // changes.
    const glm::vec3 world = package.transform().position();
    const glm::vec3 target{0.0f, 0.4f, 0.0f};

    HandOverPackage(package.gameObject(), hold, target, GetParam());

    ASSERT_EQ(hold.transform.childCount(), 2);
    EXPECT_EQ(hold.transform.GetChild(1), &package.gameObject());
    EXPECT_NEAR(glm::distance(package.transform().position(), world), 0.0f, 1e-5f);
    // The identity quaternion, with w first: the package's own 30 degree tilt is dropped, and it
    // stands upright relative to the holder, not the world.
    EXPECT_EQ(package.transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The two paths keep the target in different fields: an arc uses packagePosition for its top
    // first, so the target waits in finalePosition.
    if (GetParam() == HandOverPath::arc) {
        EXPECT_TRUE(package.pick);
        EXPECT_EQ(package.finalePosition, target);
    } else {
        EXPECT_TRUE(package.move);
        EXPECT_EQ(package.packagePosition, target);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, HandOver,
                         ::testing::Values(HandOverPath::arc, HandOverPath::straight));

}  // namespace
}  // namespace depot
