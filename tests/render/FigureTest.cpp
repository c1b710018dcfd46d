// The courier's and the workers' limbs: still while standing, swinging in opposition while
// walking, arms reaching forward while carrying; the pose read from the game's Animator poses;
// a carried stack that sways more the higher a package sits, and only on the move; a package
// that bounces as it lands.
#include "render/Figure.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "platform/scene/Animator.h"
#include "render/MotionTracker.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

constexpr double kSomeTime = 0.13;  // a moment in mid-stride

TEST(Figure, limbsFollowThePose) {
    const FigureLimbs standing = Figure::Limbs({.moving = false, .carrying = false}, kSomeTime);
    // Exactly 0 and not nearly so: a standing figure must not tremble as time passes.
    EXPECT_EQ(standing.leftLeg, 0.0f);
    EXPECT_EQ(standing.rightArm, 0.0f);

    const FigureLimbs walking = Figure::Limbs({.moving = true, .carrying = false}, kSomeTime);
    EXPECT_GT(std::abs(walking.leftLeg), 0.1f);
    EXPECT_FLOAT_EQ(walking.leftLeg, -walking.rightLeg) << "the legs step in turn";
    // A negative product means opposite signs, so the left arm goes back while the left leg goes
    // forward.
    EXPECT_LT(walking.leftLeg * walking.leftArm, 0.0f) << "an arm swings against its leg";

    // Carrying overrides the arm swing whether or not the figure walks, so both arms stay at the
    // same reach and the load is held level.
    for (const bool moving : {false, true}) {
        const FigureLimbs carrying = Figure::Limbs({.moving = moving, .carrying = true}, kSomeTime);
        EXPECT_FLOAT_EQ(carrying.leftArm, Figure::kCarryReach);
        EXPECT_FLOAT_EQ(carrying.rightArm, Figure::kCarryReach);
    }
}

TEST(Figure, walkingLegsSwingBackAndForthOverAStride) {
    float most = 0.0f;
    float least = 0.0f;
    // Sixty samples cover one stride, and numbers 15 and 45 fall at a quarter and three quarters
    // of it, where a swing starting from the middle is widest.
    for (int i = 0; i < 60; ++i) {
        const float leg = Figure::Limbs({.moving = true}, i * Figure::kStride / 60.0).leftLeg;
        most = std::max(most, leg);
        least = std::min(least, leg);
    }
    EXPECT_NEAR(most, Figure::kLegSwing, 0.01f);
    EXPECT_NEAR(least, -Figure::kLegSwing, 0.01f);
}

TEST(Figure, carryingArmsReachForwardAndLegsAreDarkerThanTheBody) {
    const glm::vec4 body{0.2f, 0.4f, 0.8f, 1.0f};
    const auto parts = Figure::Parts(glm::mat4(1.0f), body, {.carrying = true}, 0.0);
    // The checks below go by index: part 0 is a leg and part 2 an arm.
    ASSERT_EQ(parts.size(), 4u);
    for (const FigurePart& part : parts) {
        EXPECT_EQ(part.primitive, Primitive::Capsule);
    }
    // Compares blue, the body colour's strongest channel at 0.8, where darkening shows most. The
    // arm keeps the body's colour unchanged.
    EXPECT_LT(parts[0].color.z, body.z);
    EXPECT_EQ(parts[2].color, body);
    // The end of the arm (the capsule's bottom, y = -1 in its own units) lies forward (+z) of
    // the shoulder and only a little below it.
    const glm::vec4 hand = parts[2].model * glm::vec4(0.0f, -1.0f, 0.0f, 1.0f);
    // The hand must be more than half an arm's length forward and less than 0.3 of it below the
    // shoulder; a hanging arm would fail both.
    EXPECT_GT(hand.z, 0.5f * Figure::kArmLength);
    EXPECT_GT(hand.y, Figure::kShoulderHeight - 0.3f * Figure::kArmLength);
    // A standing leg reaches the floor.
    const auto still = Figure::Parts(glm::mat4(1.0f), body, {}, 0.0);
    // The leg hangs straight down from the hip when standing, so its bottom end is the hip's
    // height less the leg's length.
    const glm::vec4 foot = still[0].model * glm::vec4(0.0f, -1.0f, 0.0f, 1.0f);
    EXPECT_NEAR(foot.y, Figure::kHipHeight - Figure::kLegLength, 1e-4f);
}

TEST(Figure, aCarriedStackSwaysOnlyOnTheMoveAndMoreHigherUp) {
    // A quarter of the period is the peak of a sine, so a 0 found here comes from the pose or the
    // level and not from the moment chosen.
    const double t = Figure::kSwayPeriod / 4.0;  // the sway's widest point
    EXPECT_EQ(Figure::StackSway(5, t, false), 0.0f);
    EXPECT_EQ(Figure::StackSway(0, t, true), 0.0f) << "the lowest package sits in the hands";
    // Compared without sign, since the stack may lean either way at this moment.
    EXPECT_GT(std::abs(Figure::StackSway(6, t, true)), std::abs(Figure::StackSway(2, t, true)));
    EXPECT_LT(std::abs(Figure::StackSway(10, t, true)), 0.2f) << "a little, not a fall";
}

TEST(Figure, aLandingPackageSquashesThenStretchesThenKeepsItsShape) {
    EXPECT_EQ(Figure::LandingSquash(0.0), glm::vec3(1.0f));
    // The squash is deepest halfway through kBounceSeconds, and the stretch after it is tallest
    // halfway through kStretchSeconds. Width goes the other way from height in both, so the
    // package seems to keep its volume.
    const glm::vec3 deepest = Figure::LandingSquash(0.5 * Figure::kBounceSeconds);
    EXPECT_NEAR(deepest.y, 1.0f - Figure::kBounceSquash, 1e-5f);
    EXPECT_GT(deepest.x, 1.0f) << "it spreads as it squashes";
    const glm::vec3 tallest =
        Figure::LandingSquash(Figure::kBounceSeconds + 0.5 * Figure::kStretchSeconds);
    EXPECT_NEAR(tallest.y, 1.0f + Figure::kBounceStretch, 1e-5f) << "then it stretches up";
    EXPECT_LT(tallest.x, 1.0f);
    EXPECT_EQ(Figure::LandingSquash(Figure::kBounceSeconds + Figure::kStretchSeconds + 0.01),
              glm::vec3(1.0f));
    // MotionTracker::SecondsStill() gives infinity for a package that never moved, and it must not
    // bounce.
    EXPECT_EQ(Figure::LandingSquash(std::numeric_limits<double>::infinity()), glm::vec3(1.0f))
        << "a package that never moved";
}

TEST(MotionTracker, tellsHowLongAnObjectHasStoodStill) {
    MotionTracker motion;
    motion.Track(3, {0, 0, 0}, 0.0);
    // Standing since the first sighting is not the same as having stopped: without a move there is
    // no landing to count from.
    EXPECT_TRUE(std::isinf(motion.SecondsStill(3, 0.5))) << "it never moved";
    motion.Track(3, {1, 0, 0}, 1.0);
    motion.Track(3, {1, 0, 0}, 1.25);
    // Counted from the sighting at 1.0 that found it moved, so 1.25 gives 0.25. The still sighting
    // at 1.25 does not restart the count.
    EXPECT_NEAR(motion.SecondsStill(3, 1.25), 0.25, 1e-9);
    EXPECT_TRUE(std::isinf(motion.SecondsStill(99, 1.0)));
}

class FigureScene : public testing::SceneFixture {};

TEST_F(FigureScene, peopleAreFiguresByTagAndTakeTheirPoseFromTheAnimator) {
    GameObject& courier = Object("Courier");
    courier.tag = "Player";
    Animator& animator = courier.AddComponent<Animator>();
    GameObject& worker = Object("Worker");
    worker.tag = "Worker";
    worker.AddComponent<Animator>();
    // The car has an Animator too but no tag, so the Animator alone does not make a figure.
    GameObject& car = Object("Car");
    car.AddComponent<Animator>();
    EXPECT_TRUE(Figure::IsFigure(courier));
    EXPECT_TRUE(Figure::IsFigure(worker));
    EXPECT_FALSE(Figure::IsFigure(car));

    animator.SetBool("runHold", true);
    // The second argument says the courier is not moving, yet the pose says he is: for him the
    // Animator's flag counts.
    const FigurePose carryingOnTheRun = Figure::PoseOf(courier, false);
    EXPECT_TRUE(carryingOnTheRun.moving);
    EXPECT_TRUE(carryingOnTheRun.carrying);
    // Switched off before "stand" is set, so that the two poses are not on together.
    animator.SetBool("runHold", false);
    animator.SetBool("stand", true);
    const FigurePose standing = Figure::PoseOf(courier, false);
    EXPECT_FALSE(standing.moving);
    EXPECT_FALSE(standing.carrying);
    // The worker's Animator has no flag set, so here the second argument alone makes it walk.
    EXPECT_TRUE(Figure::PoseOf(worker, true).moving) << "a worker walks when it moves";
}

}  // namespace
}  // namespace depot
