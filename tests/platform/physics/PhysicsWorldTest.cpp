// Tests of PhysicsWorld: trigger enter/stay/exit, shapes, poses, rigid bodies and the order of
// contacts. Each test steps the world and tells what the colliders do at each step.
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace depot {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TriggerContact and outside the unnamed one below. It prints the phase and the two keys but not
// the owners, so contacts that differ in an owner alone look the same in a failure message.
void PrintTo(const TriggerContact& contact, std::ostream* out) {
    // Indexed by the value of the phase, so the names must stand in the order of ContactPhase's
    // enumerators; there is no bounds check.
    static constexpr const char* kPhaseNames[] = {"Enter", "Stay", "Exit"};
    *out << kPhaseNames[static_cast<int>(contact.phase)] << "(" << contact.a << ", " << contact.b
         << ")";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Seconds per step: 50 steps make one second, and a speed of 1 m/s moves a body 2 cm in a step.
constexpr float kStep = 0.02f;

// glm::quat takes w first, so the default (1, 0, 0, 0) is no rotation.
Pose At(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
        glm::vec3 scale = {1, 1, 1}) {
    return Pose{position, rotation, scale};
}

// A positive angle turns +z towards +x: Yaw(90) carries (0, 0, 2) to (2, 0, 0), which the
// placement cases below rely on.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// The size is the full edge length, so a box of size 2 reaches 1 from its centre. The centre is
// given in the owner's space and is scaled and turned with its pose.
ColliderShape Box(glm::vec3 size, bool isTrigger = false, glm::vec3 center = {0, 0, 0}) {
    return ColliderShape{ShapeKind::Box, center, size, isTrigger};
}

// The radius is repeated on all three axes.
ColliderShape Sphere(float radius, bool isTrigger = false) {
    return ColliderShape{ShapeKind::Sphere, {0, 0, 0}, {radius, radius, radius}, isTrigger};
}

ColliderShape Capsule(float radius, float height, bool isTrigger = false) {
    return ColliderShape{ShapeKind::Capsule, {0, 0, 0}, {radius, height, radius}, isTrigger};
}

// This and the two helpers below leave the owners at their defaults, so they suit pairs whose
// colliders were added without one. The order of the keys counts: a is the collider that was added
// first.
TriggerContact Enter(BodyKey a, BodyKey b) {
    return {ContactPhase::Enter, a, b};
}
TriggerContact Stay(BodyKey a, BodyKey b) {
    return {ContactPhase::Stay, a, b};
}
TriggerContact Exit(BodyKey a, BodyKey b) {
    return {ContactPhase::Exit, a, b};
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty world. Where a
// test uses both keys, kTrigger is added before kMover and therefore comes first in the expected
// contacts.
class PhysicsWorldTest : public ::testing::Test {
  protected:
    static constexpr BodyKey kTrigger = 1;
    static constexpr BodyKey kMover = 2;

    // Returns a copy, so a result that is kept does not change when the world steps again.
    std::vector<TriggerContact> Step() {
        world.Step(kStep);
        return world.Contacts();
    }

    PhysicsWorld world;
};

// The box reaches 1 from the origin and the sphere has a radius of 0.5, so they touch when the
// centres are 1.5 apart along x. The positions below lie on both sides of that distance.
TEST_F(PhysicsWorldTest, reportsEnterThenStayThenExitAsSphereMovesThroughBoxTrigger) {
    world.AddCollider(kTrigger, Box({2, 2, 2}, true), At({0, 0, 0}));
    world.AddCollider(kMover, Sphere(0.5f), At({-3, 0, 0}));
    // The sphere is not a rigid body, so it goes exactly where the pose puts it and nothing else
    // moves it during the step.
    auto moveTo = [&](float x) {
        world.SetPose(kMover, At({x, 0, 0}));
        return Step();
    };

    EXPECT_THAT(Step(), IsEmpty()) << "the sphere starts 1.5 m away from the trigger";
    EXPECT_THAT(moveTo(-2.0f), IsEmpty()) << "after one move it has not reached the trigger yet";
    EXPECT_THAT(moveTo(-1.5f), ElementsAre(Enter(kTrigger, kMover)))
        << "the surfaces touch: touching counts as overlapping";
    EXPECT_THAT(moveTo(-1.0f), ElementsAre(Stay(kTrigger, kMover))) << "inside: Stay, not Enter";
    EXPECT_THAT(Step(), ElementsAre(Stay(kTrigger, kMover))) << "resting inside stays";
    EXPECT_THAT(moveTo(1.5f), ElementsAre(Stay(kTrigger, kMover))) << "touching the far side";
    EXPECT_THAT(moveTo(1.51f), ElementsAre(Exit(kTrigger, kMover))) << "1 cm clear of the box";
    EXPECT_THAT(moveTo(2.0f), IsEmpty()) << "an ended pair reports nothing more";
    EXPECT_THAT(moveTo(0.0f), ElementsAre(Enter(kTrigger, kMover))) << "coming back begins anew";
}

// Pins the touching tolerance from both sides: a gap of 0.05 mm must count as contact and one of 1
// mm must not.
TEST_F(PhysicsWorldTest, aMovedColliderWithinRoundingOfTheSurfaceTouches) {
    world.AddCollider(kTrigger, Box({2, 2, 2}, true), At({0, 0, 0}));
    world.AddCollider(kMover, Sphere(0.5f), At({-3, 0, 0}));
    // The pair is first seen apart, so the Enter below comes from the move and not from adding the
    // collider.
    Step();

    world.SetPose(kMover, At({-1.5f - 5e-5f, 0, 0}));
    EXPECT_THAT(Step(), ElementsAre(Enter(kTrigger, kMover))) << "50 micrometres off the box";
    world.SetPose(kMover, At({-1.5f - 1e-3f, 0, 0}));
    EXPECT_THAT(Step(), ElementsAre(Exit(kTrigger, kMover))) << "a millimetre off the box";
}

// The addresses of two locals serve as distinct owners. The contacts are written out in full
// because Enter and Exit leave the owners at their defaults.
TEST_F(PhysicsWorldTest, contactsCarryTheOwnersTheCollidersWereAddedWith) {
    int zone = 0;
    int courier = 0;
    world.AddCollider(kTrigger, Box({2, 2, 2}, true), At({0, 0, 0}), &zone);
    world.AddCollider(kMover, Sphere(0.5f), At({0, 0, 0}), &courier);
    EXPECT_THAT(Step(), ElementsAre(TriggerContact{ContactPhase::Enter, kTrigger, kMover, &zone,
                                                   &courier}));

    // The exit is reported only at the next step, when the collider is already gone, so the owners
    // must outlive it in the world's record of the pair.
    world.RemoveCollider(kMover);
    EXPECT_THAT(Step(),
                ElementsAre(TriggerContact{ContactPhase::Exit, kTrigger, kMover, &zone, &courier}))
        << "a removed collider's exit still names its owner";
}

struct PairKindCase {
    bool firstIsTrigger;
    bool secondIsTrigger;
    bool reports;
};

// Adds only the parameter interface to the fixture: TestWithParam would bring in a second
// ::testing::Test base.
class PhysicsWorldPairKindTest : public PhysicsWorldTest,
                                 public ::testing::WithParamInterface<PairKindCase> {};

TEST_P(PhysicsWorldPairKindTest, reportsPairsOnlyWhenOneColliderIsATrigger) {
    const PairKindCase& c = GetParam();
    // The sphere's centre lies on the box's face, so the shapes overlap by 0.5 in every case and a
    // missing contact can only be due to the kinds of collider.
    world.AddCollider(kTrigger, Box({1, 1, 1}, c.firstIsTrigger), At({0, 0, 0}));
    world.AddCollider(kMover, Sphere(0.5f, c.secondIsTrigger), At({0.5f, 0, 0}));

    if (c.reports) {
        EXPECT_THAT(Step(), ElementsAre(Enter(kTrigger, kMover)));
        EXPECT_THAT(Step(), ElementsAre(Stay(kTrigger, kMover)));
    } else {
        EXPECT_THAT(Step(), IsEmpty()) << "two solids overlap but never report";
        EXPECT_THAT(Step(), IsEmpty());
    }
}

// All four combinations. A pair of two triggers still gives one contact per step, not one for each
// trigger.
INSTANTIATE_TEST_SUITE_P(PhysicsWorld, PhysicsWorldPairKindTest,
                         ::testing::Values(PairKindCase{true, false, true},
                                           PairKindCase{false, true, true},
                                           PairKindCase{true, true, true},
                                           PairKindCase{false, false, false}));

// The floor's top is at y = 0 and the bill is 0.02 thick, so it rests with its centre at 0.01.
// Falling 0.99 m takes about 0.45 s; the 150 steps last 3 s and leave it time to settle.
TEST_F(PhysicsWorldTest, fallingSolidBodyLandsOnSolidFloorWithoutContacts) {
    constexpr BodyKey kFloor = 3;
    world.AddCollider(kFloor, Box({10, 1, 10}), At({0, -0.5f, 0}));
    world.AddCollider(kMover, Box({0.2f, 0.02f, 0.1f}), At({0, 1, 0}));
    // The arguments after the key are the mass and whether gravity acts on the body.
    world.MakeDynamic(kMover, 0.1f, true);

    for (int i = 0; i < 150; ++i) {
        ASSERT_THAT(Step(), IsEmpty()) << "step " << i;
    }

    EXPECT_NEAR(world.GetPose(kMover).position.y, 0.01f, 0.01f) << "the bill rests on the floor";
    EXPECT_NEAR(glm::length(world.GetVelocity(kMover)), 0.0f, 0.05f);
}

// Uses up the first Enter, so each test begins with a pair already under way, which would report
// Stay if nothing changed. A failed assertion in SetUp keeps the test body from running.
class PhysicsWorldOverlapTest : public PhysicsWorldTest {
  protected:
    void SetUp() override {
        world.AddCollider(kTrigger, Box({2, 2, 2}, true), At({0, 0, 0}));
        world.AddCollider(kMover, Sphere(0.5f), At({0, 0, 0}));
        ASSERT_THAT(Step(), ElementsAre(Enter(kTrigger, kMover))) << "they start overlapping";
    }
};

TEST_F(PhysicsWorldOverlapTest, removingEitherColliderEndsThePairAtTheNextStep) {
    for (BodyKey removed : {kTrigger, kMover}) {
        // Each round has its own world, because removing one collider ends the pair and leaves
        // nothing on which to try the other.
        PhysicsWorld other;
        other.AddCollider(kTrigger, Box({2, 2, 2}, true), At({0, 0, 0}));
        other.AddCollider(kMover, Sphere(0.5f), At({0, 0, 0}));
        other.Step(kStep);
        ASSERT_THAT(other.Contacts(), ElementsAre(Enter(kTrigger, kMover)));

        other.RemoveCollider(removed);
        other.Step(kStep);
        EXPECT_THAT(other.Contacts(), ElementsAre(Exit(kTrigger, kMover))) << "removed " << removed;
        // One more step shows that the exit is reported once and then forgotten.
        other.Step(kStep);
        EXPECT_THAT(other.Contacts(), IsEmpty()) << "removed " << removed;
    }
}

TEST_F(PhysicsWorldOverlapTest, switchingOffExitsAndSwitchingOnEntersAgain) {
    world.SetEnabled(kMover, false);
    EXPECT_THAT(Step(), ElementsAre(Exit(kTrigger, kMover))) << "switched off: the pair ends";
    EXPECT_THAT(Step(), IsEmpty()) << "while off it is ignored although it still overlaps";

    world.SetEnabled(kMover, true);
    EXPECT_THAT(Step(), ElementsAre(Enter(kTrigger, kMover))) << "on again: the pair begins anew";
    EXPECT_THAT(Step(), ElementsAre(Stay(kTrigger, kMover)));
}

// At both steps the trigger is on and overlapping, so comparing the state from step to step would
// give Stay. Switching off must end the pair for good, and its Exit comes before the new Enter.
TEST_F(PhysicsWorldOverlapTest, switchingOffAndOnBetweenTwoStepsStillExitsAndEnters) {
    world.SetEnabled(kTrigger, false);
    world.SetEnabled(kTrigger, true);

    EXPECT_THAT(Step(), ElementsAre(Exit(kTrigger, kMover), Enter(kTrigger, kMover)));
    EXPECT_THAT(Step(), ElementsAre(Stay(kTrigger, kMover)));
}

// The new collider has the old key and overlaps as well, so a world that told pairs apart by key
// alone would report Stay.
TEST_F(PhysicsWorldOverlapTest, removedKeyCanBeAddedAgainAsANewCollider) {
    world.RemoveCollider(kMover);
    world.AddCollider(kMover, Sphere(0.5f), At({0.5f, 0, 0}));

    EXPECT_THAT(Step(), ElementsAre(Exit(kTrigger, kMover), Enter(kTrigger, kMover)));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The sphere's position is that of its centre.
struct PlacementCase {
    const char* name;
    ColliderShape trigger;
    Pose triggerPose;
    glm::vec3 spherePosition;
    bool overlaps;
};

class PhysicsWorldPlacementTest : public PhysicsWorldTest,
                                  public ::testing::WithParamInterface<PlacementCase> {};

// A small sphere (radius 0.1) probes where the trigger really is.
TEST_P(PhysicsWorldPlacementTest, honoursRotationScaleAndCentreOfTheTrigger) {
    // The probe touches when its centre is within 0.1 of the trigger's surface. At x = 0.65 it
    // misses an unturned unit box, which reaches 0.5 + 0.1 = 0.6, but touches one turned by 45
    // degrees, which reaches 0.707 + 0.1 = 0.807.
    const PlacementCase& c = GetParam();
    world.AddCollider(kTrigger, c.trigger, c.triggerPose);
    world.AddCollider(kMover, Sphere(0.1f), At(c.spherePosition));

    if (c.overlaps) {
        EXPECT_THAT(Step(), ElementsAre(Enter(kTrigger, kMover)));
    } else {
        EXPECT_THAT(Step(), IsEmpty());
    }
}

// Several probes are placed so that one mistake changes the answer. In centreIsScaledWithTheOwner
// the box spans x from 1 to 3 and covers 2.9; with an unscaled centre it would end at 2, with an
// unscaled size at 2.5. In capsuleIsRoundedNotABox the upper cap is centred at y = 0.75, so the
// probe is 0.36 away against a reach of 0.25 + 0.1 = 0.35, while a box of the same size would be
// only 0.05 from it.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, PhysicsWorldPlacementTest,
    ::testing::Values(
        // A unit box's face is 0.5 from its centre, a corner turned by 45 degrees 0.707.
        PlacementCase{"unturnedBoxMissesProbeBesideItsFace",
                      Box({1, 1, 1}, true),
                      At({0, 0, 0}),
                      {0.65f, 0, 0},
                      false},
        PlacementCase{"boxTurned45DegreesReachesProbeWithItsCorner",
                      Box({1, 1, 1}, true),
                      At({0, 0, 0}, Yaw(45)),
                      {0.65f, 0, 0},
                      true},
        PlacementCase{"boxTurned45DegreesNoLongerCoversItsOldCorner",
                      Box({1, 1, 1}, true),
                      At({0, 0, 0}, Yaw(45)),
                      {0.55f, 0, 0.55f},
                      false},
        PlacementCase{
            "unscaledBoxMissesFarProbe", Box({1, 1, 1}, true), At({0, 0, 0}), {1.5f, 0, 0}, false},
        PlacementCase{"boxScaledByFourReachesFarProbe",
                      Box({1, 1, 1}, true),
                      At({0, 0, 0}, glm::quat(1, 0, 0, 0), {4, 1, 1}),
                      {1.5f, 0, 0},
                      true},
        PlacementCase{"boxScaledByFourOnlyAlongXStaysThinAlongY",
                      Box({1, 1, 1}, true),
                      At({0, 0, 0}, glm::quat(1, 0, 0, 0), {4, 1, 1}),
                      {0, 1.5f, 0},
                      false},
        PlacementCase{"centreIsScaledWithTheOwner",
                      Box({1, 1, 1}, true, {1, 0, 0}),
                      At({0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 2, 2}),
                      {2.9f, 0, 0},
                      true},
        PlacementCase{"centreTurnsWithTheOwner",
                      Box({1, 1, 1}, true, {0, 0, 2}),
                      At({0, 0, 0}, Yaw(90)),
                      {2, 0, 0},
                      true},
        PlacementCase{"centreTurnedAwayLeavesTheOldPlaceEmpty",
                      Box({1, 1, 1}, true, {0, 0, 2}),
                      At({0, 0, 0}, Yaw(90)),
                      {0, 0, 2},
                      false},
        PlacementCase{"sphereScaledUniformlyGrows",
                      Sphere(0.5f, true),
                      At({0, 0, 0}, glm::quat(1, 0, 0, 0), {3, 3, 3}),
                      {1.55f, 0, 0},
                      true},
        // A capsule of radius 0.25 and height 2: its tip is at y = 1, its side at x = 0.25.
        PlacementCase{"capsuleTipReachesProbeAboveIt",
                      Capsule(0.25f, 2, true),
                      At({0, 0, 0}),
                      {0, 1.05f, 0},
                      true},
        PlacementCase{"capsuleTipMissesProbeFurtherUp",
                      Capsule(0.25f, 2, true),
                      At({0, 0, 0}),
                      {0, 1.15f, 0},
                      false},
        PlacementCase{"capsuleSideReachesProbeBesideIt",
                      Capsule(0.25f, 2, true),
                      At({0, 0, 0}),
                      {0.3f, 0.7f, 0},
                      true},
        PlacementCase{"capsuleIsRoundedNotABox",
                      Capsule(0.25f, 2, true),
                      At({0, 0, 0}),
                      {0.3f, 0.95f, 0},
                      false}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

// A new scale has to resize a collider already in the world: half the edge grows from 0.5 to 2 and
// passes the sphere at 1.5.
TEST_F(PhysicsWorldTest, growingTheOwnerByItsScaleMakesTheTriggerReachFurther) {
    world.AddCollider(kTrigger, Box({1, 1, 1}, true), At({0, 0, 0}));
    world.AddCollider(kMover, Sphere(0.1f), At({1.5f, 0, 0}));
    EXPECT_THAT(Step(), IsEmpty()) << "at scale 1 the sphere is beside the trigger";

    world.SetPose(kTrigger, At({0, 0, 0}, glm::quat(1, 0, 0, 0), {4, 4, 4}));
    EXPECT_THAT(Step(), ElementsAre(Enter(kTrigger, kMover))) << "scaled by 4 it covers the sphere";

    // The pose's scale replaces the earlier one and is not multiplied with it, so the default of 1
    // brings back the first size.
    world.SetPose(kTrigger, At({0, 0, 0}));
    EXPECT_THAT(Step(), ElementsAre(Exit(kTrigger, kMover))) << "back at scale 1 it has left";
}

// A depot's road has a 90 m trigger where full cars turn out; a car turning into it enters with
// its corner (30 cm deep here), which GJK alone once reported as 6.6 cm away.
TEST_F(PhysicsWorldTest, carTurningIntoALongTriggerEntersWithItsCorner) {
    // The trigger spans z from 18.5 to 19.5. The car's foremost corner is at z = 17.51 + 1.5 cos
    // 10.5° + 1.2 sin 10.5°, about 19.20, and so lies between its faces.
    world.AddCollider(kTrigger, Box({90, 1, 1}, true), At({5, 0.5f, 19}));
    world.AddCollider(kMover, Box({2.4f, 2, 3}), At({9.59569f, 1, 17.5096f}, Yaw(10.5f)));
    EXPECT_THAT(Step(), ElementsAre(Enter(kTrigger, kMover)));
}

// Finding overlaps must not depend on time passing: a collider moved by SetPose is noticed even in
// a step that moves no body.
TEST_F(PhysicsWorldTest, stepOfZeroTimeStillFindsOverlaps) {
    world.AddCollider(kTrigger, Box({2, 2, 2}, true), At({0, 0, 0}));
    world.AddCollider(kMover, Sphere(0.5f), At({-5, 0, 0}));
    world.Step(0);
    EXPECT_THAT(world.Contacts(), IsEmpty());

    world.SetPose(kMover, At({0, 0, 0}));
    world.Step(0);
    EXPECT_THAT(world.Contacts(), ElementsAre(Enter(kTrigger, kMover)));
}

// Without gravity only the pushes change the speed. The force gives 10 * 0.02 / 2 = 0.1 m/s over
// one step and the impulse 10 / 2 = 5 m/s at once, 5.1 in all.
TEST_F(PhysicsWorldTest, continuousForceActsOverOneStepAndImpulseAtOnce) {
    constexpr float kMass = 2.0f;
    const glm::vec3 push(10, 0, 0);
    world.AddCollider(kMover, Sphere(0.5f), At({0, 0, 0}));
    world.MakeDynamic(kMover, kMass, false);

    world.AddForce(kMover, push, ForceMode::Force);
    EXPECT_EQ(world.GetVelocity(kMover), glm::vec3(0)) << "a force waits for the step";
    Step();
    EXPECT_NEAR(world.GetVelocity(kMover).x, 10 * kStep / kMass, 1e-5f) << "dv = F * dt / m";
    // A force must be cleared after the step it acted in; if it were kept, the speed would now be
    // 0.2.
    Step();
    EXPECT_NEAR(world.GetVelocity(kMover).x, 10 * kStep / kMass, 1e-5f) << "it acted once only";

    world.AddForce(kMover, push, ForceMode::Impulse);
    EXPECT_NEAR(world.GetVelocity(kMover).x, 10 * kStep / kMass + 10 / kMass, 1e-5f)
        << "dv = F / m at once";
}

// The bodies are 5 m apart, so they cannot disturb each other.
TEST_F(PhysicsWorldTest, gravityPullsOnlyBodiesThatUseIt) {
    constexpr BodyKey kFloating = 3;
    world.AddCollider(kMover, Sphere(0.5f), At({0, 10, 0}));
    world.AddCollider(kFloating, Sphere(0.5f), At({5, 10, 0}));
    world.MakeDynamic(kMover, 1, true);
    world.MakeDynamic(kFloating, 1, false);

    // 50 steps of 0.02 s are one second. The tolerance on the height leaves room for stepwise
    // integration: moving by the already increased speed each step drops the sphere 5.00 m instead
    // of 4.905.
    for (int i = 0; i < 50; ++i) {
        Step();
    }

    EXPECT_NEAR(world.GetVelocity(kMover).y, -9.81f, 1e-3f) << "one second of free fall";
    EXPECT_NEAR(world.GetPose(kMover).position.y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(world.GetVelocity(kFloating), glm::vec3(0));
    EXPECT_EQ(world.GetPose(kFloating).position, glm::vec3(5, 10, 0));
}

TEST_F(PhysicsWorldTest, dynamicBodyEntersTriggerInTheStepThatMovesItThere) {
    world.AddCollider(kTrigger, Box({2, 2, 2}, true), At({0, 0, 0}));
    world.AddCollider(kMover, Sphere(0.5f), At({-2.0f, 0, 0}));
    world.MakeDynamic(kMover, 1, false);
    EXPECT_THAT(Step(), IsEmpty()) << "half a metre short of the trigger";

    // 30 m/s for 0.02 s is 0.6 m, from x = -2 to -1.4. The sphere then reaches -0.9, past the
    // box's face at -1, so overlaps must be looked for after the bodies have moved.
    world.AddForce(kMover, {30, 0, 0}, ForceMode::Impulse);
    EXPECT_THAT(Step(), ElementsAre(Enter(kTrigger, kMover))) << "moved 60 cm, into the trigger";
    // The full 0.6 m was covered: a trigger does not slow the body that enters it.
    EXPECT_NEAR(world.GetPose(kMover).position.x, -1.4f, 1e-4f);
}

// The two solid spheres start in contact, with their centres 1 m apart. That pair never appears in
// the contacts, as neither is a trigger.
TEST_F(PhysicsWorldTest, bodyKnockedIntoTriggerByAnotherEntersInThatStep) {
    constexpr BodyKey kStriker = 3;
    world.AddCollider(kTrigger, Box({2, 2, 2}, true), At({0, 0, 0}));
    world.AddCollider(kMover, Sphere(0.5f), At({-1.6f, 0, 0}));
    world.AddCollider(kStriker, Sphere(0.5f), At({-2.6f, 0, 0}));
    world.MakeDynamic(kMover, 1, false);
    world.MakeDynamic(kStriker, 1, false);
    EXPECT_THAT(Step(), IsEmpty()) << "the resting sphere is 10 cm short of the trigger";

    // The struck sphere needs 0.1 m in one step, or 5 m/s, to reach the trigger, and half of the
    // striker's 20 m/s is enough. Even unhindered, the striker would get only to x = -2.2, still
    // short of the trigger, so one Enter is expected.
    world.AddForce(kStriker, {20, 0, 0}, ForceMode::Impulse);
    EXPECT_THAT(Step(), ElementsAre(Enter(kTrigger, kMover)))
        << "the striker hands on its speed; the struck sphere moves off its predicted path";
    EXPECT_GT(world.GetPose(kMover).position.x, -1.5f);
}

TEST_F(PhysicsWorldTest, settingAPoseOnADynamicBodyTeleportsItAndKeepsItsVelocity) {
    world.AddCollider(kMover, Sphere(0.5f, false), At({0, 0, 0}));
    world.MakeDynamic(kMover, 1, false);
    world.AddForce(kMover, {1, 0, 0}, ForceMode::Impulse);

    // The jump must not be taken for motion: 10 m in one step would be 500 m/s. The body keeps its
    // 1 m/s and moves on by 0.02 m from the new place.
    world.SetPose(kMover, At({10, 0, 0}));
    Step();

    EXPECT_NEAR(world.GetPose(kMover).position.x, 10 + kStep, 1e-5f);
    EXPECT_NEAR(world.GetVelocity(kMover).x, 1, 1e-5f);
}

TEST_F(PhysicsWorldTest, contactsComeInTheOrderThePairsBegan) {
    // Keys are not in the order of adding, to tell "key order" from "adding order".
    constexpr BodyKey kCar = 20;    // added first
    // The table has a smaller key than the car but is added later, and the courier, added last,
    // has the smallest, so sorting by key and by adding give different results.
    constexpr BodyKey kTable = 10;  // added second
    constexpr BodyKey kParcel = 30;
    constexpr BodyKey kCourier = 5;
    world.AddCollider(kCar, Box({2, 2, 2}, true), At({0, 0, 0}));
    world.AddCollider(kTable, Box({2, 2, 2}, true), At({10, 0, 0}));
    world.AddCollider(kParcel, Sphere(0.2f), At({-5, 0, 0}));
    world.AddCollider(kCourier, Capsule(0.3f, 1.8f), At({-5, 5, 0}));
    EXPECT_THAT(Step(), IsEmpty());

    // Both pairs begin in the same step. (10, 5) comes before (20, 30), although the car was added
    // first; within the first pair the table stays a, although its key is the larger.
    world.SetPose(kParcel, At({0, 0, 0}));
    world.SetPose(kCourier, At({10, 0, 0}));
    EXPECT_THAT(Step(), ElementsAre(Enter(kTable, kCourier), Enter(kCar, kParcel)))
        << "pairs that begin together come by (a, b) key; a is the collider added first";

    // The table spans x from 9 to 11, so the courier stays in it and the parcel reaches into it
    // from 9.0. The two also overlap each other, but as solids they report nothing.
    world.SetPose(kCourier, At({9.2f, 0, 0}));
    world.SetPose(kParcel, At({9.0f, 0, 0}));
    EXPECT_THAT(Step(),
                ElementsAre(Stay(kTable, kCourier), Exit(kCar, kParcel), Enter(kTable, kParcel)))
        << "older pairs first, in the order they began, then the new one";

    // The car now spans x from 7.5 to 9.5 and meets the table, the courier and the parcel at once.
    // The three new pairs share a = 20 and are sorted by b: 5, 10, 30.
    world.SetPose(kCar, At({8.5f, 0, 0}));
    EXPECT_THAT(Step(),
                ElementsAre(Stay(kTable, kCourier), Stay(kTable, kParcel), Enter(kCar, kCourier),
                            Enter(kCar, kTable), Enter(kCar, kParcel)))
        << "two triggers overlapping report too";
}

// Both runs use a world of their own in the same process, where objects may lie at other
// addresses, so the order of contacts must not depend on pointers.
TEST_F(PhysicsWorldTest, sameCallsGiveTheSameContactsInEveryRun) {
    auto run = [] {
        PhysicsWorld w;
        std::vector<TriggerContact> all;
        for (BodyKey key = 0; key < 20; ++key) {
            // Keys 0, 5, 10 and 15 are triggers standing 5 m apart, with the spheres in a row
            // between and beyond them.
            w.AddCollider(key, key % 5 == 0 ? Box({1.5f, 1.5f, 1.5f}, true) : Sphere(0.3f),
                          At({static_cast<float>(key), 0, 0}));
        }
        for (int step = 0; step < 60; ++step) {
            for (BodyKey key = 0; key < 20; ++key) {
                if (key % 5 != 0) {
                    // Each sphere swings up to 3 m about its own place, shifted in phase by its
                    // key. The position depends on key and step alone, so both runs make identical
                    // calls.
                    w.SetPose(key, At({key + 3.0f * std::sin(0.1f * step + key), 0, 0}));
                }
            }
            w.Step(kStep);
            // Takes begin and end from two calls, so it relies on Contacts() giving access to the
            // same container both times.
            all.insert(all.end(), w.Contacts().begin(), w.Contacts().end());
        }
        return all;
    };

    const std::vector<TriggerContact> first = run();
    // Keeps the comparison below from passing on two empty or nearly empty lists.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, run());
}

// Calls with an unknown key, a second collider under a used key, a force on something that is not
// a rigid body and a mass of zero must all leave the world as it was.
TEST_F(PhysicsWorldTest, unknownKeysAreIgnoredAndADuplicateKeyKeepsTheFirstCollider) {
    world.AddCollider(kTrigger, Box({1, 1, 1}, true), At({0, 0, 0}));
    world.AddCollider(kTrigger, Box({1, 1, 1}, true), At({50, 0, 0}));
    constexpr BodyKey kUnknown = 99;

    world.RemoveCollider(kUnknown);
    world.SetEnabled(kUnknown, false);
    world.SetPose(kUnknown, At({1, 1, 1}));
    world.MakeDynamic(kUnknown, 1, true);
    world.AddForce(kUnknown, {1, 0, 0}, ForceMode::Impulse);
    world.AddForce(kTrigger, {1, 0, 0}, ForceMode::Impulse);  // not a rigid body
    world.MakeDynamic(kTrigger, 0, true);                     // a mass must be positive
    // With the step, a change let through by mistake would show: had the trigger become a body
    // with gravity, it would now have speed.
    Step();

    // Reading an unknown key gives zero velocity and a default pose instead of failing.
    EXPECT_EQ(world.GetVelocity(kUnknown), glm::vec3(0));
    EXPECT_EQ(world.GetPose(kUnknown), Pose{});
    // Had the second AddCollider replaced the first, x would be 50.
    EXPECT_EQ(world.GetPose(kTrigger).position, glm::vec3(0)) << "the first collider is kept";
    EXPECT_EQ(world.GetVelocity(kTrigger), glm::vec3(0));
}

}  // namespace
}  // namespace depot
