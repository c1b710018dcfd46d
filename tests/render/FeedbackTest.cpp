// The renderer's small rewards: the curves of a pop, a car's pull-away and the level-up ring,
// what the motion tracker tells them, and the bursts the game's events start.
#include "render/FeedbackCurves.h"

#include <limits>

#include <gtest/gtest.h>

#include "platform/events/GameEvents.h"
#include "render/Batcher.h"
#include "render/EventFeedback.h"
#include "render/Figure.h"
#include "render/MotionTracker.h"
#include "render/ParticleBursts.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

TEST(FeedbackCurves, somethingShownPopsFromNothingPastItsSizeAndSettles) {
    EXPECT_FLOAT_EQ(FeedbackCurves::PopScale(0.0), 0.0f);
    float largest = 0.0f;
    // Samples the curve each hundredth of a second for its peak, which must lie between 1.05 and
    // 1.15.
    for (double t = 0.0; t < FeedbackCurves::kPopSeconds; t += 0.01) {
        largest = std::max(largest, FeedbackCurves::PopScale(t));
    }
    EXPECT_GT(largest, 1.05f) << "it overshoots";
    EXPECT_LT(largest, 1.15f);
    EXPECT_FLOAT_EQ(FeedbackCurves::PopScale(FeedbackCurves::kPopSeconds), 1.0f);
    // Infinity is what MotionTracker::SecondsShown() gives for an object it does not know, so such
    // an object is drawn at full size. A time before the start counts as settled too.
    EXPECT_FLOAT_EQ(FeedbackCurves::PopScale(std::numeric_limits<double>::infinity()), 1.0f);
    EXPECT_FLOAT_EQ(FeedbackCurves::PopScale(-1.0), 1.0f);
}

TEST(FeedbackCurves, aCarRearsUpAsItSetsOffAndSettlesWithinItsTime) {
    EXPECT_FLOAT_EQ(FeedbackCurves::PullAwayPitch(0.0), 0.0f);
    // The nose is up past half of its greatest pitch by 0.15 s, and the pitch is back at exactly 0
    // when the time is up.
    EXPECT_GT(FeedbackCurves::PullAwayPitch(0.15), 0.5f * FeedbackCurves::kPullAwayPitch);
    EXPECT_LE(FeedbackCurves::PullAwayPitch(0.2), FeedbackCurves::kPullAwayPitch);
    EXPECT_FLOAT_EQ(FeedbackCurves::PullAwayPitch(FeedbackCurves::kPullAwaySeconds), 0.0f);
    // MotionTracker::SecondsUnderway() gives infinity for a thing that is not moving, and that
    // must mean no pitch.
    EXPECT_FLOAT_EQ(FeedbackCurves::PullAwayPitch(std::numeric_limits<double>::infinity()), 0.0f);
}

TEST(FeedbackCurves, theLevelUpRingGrowsAndFadesOut) {
    EXPECT_FLOAT_EQ(FeedbackCurves::RingDiameter(0.0), 0.0f);
    EXPECT_LT(FeedbackCurves::RingDiameter(0.2), FeedbackCurves::RingDiameter(0.5));
    EXPECT_FLOAT_EQ(FeedbackCurves::RingDiameter(FeedbackCurves::kRingSeconds),
                    FeedbackCurves::kRingReach);
    EXPECT_FLOAT_EQ(FeedbackCurves::RingOpacity(0.0), 1.0f);
    EXPECT_GT(FeedbackCurves::RingOpacity(0.3), FeedbackCurves::RingOpacity(0.6));
    // Just past its time the ring's opacity is held at 0 and does not turn negative.
    EXPECT_FLOAT_EQ(FeedbackCurves::RingOpacity(FeedbackCurves::kRingSeconds + 0.01), 0.0f);
}

TEST(MotionTracker, knowsWhenAThingWasShownAndWhenItSetOff) {
    MotionTracker motion;
    motion.Track(3, {0, 0, 0}, 1.0);
    EXPECT_DOUBLE_EQ(motion.SecondsShown(3, 1.5), 0.5);
    // Seen once and never moved, so there is no start to count from; infinity stands for that.
    EXPECT_EQ(motion.SecondsUnderway(3, 1.5), std::numeric_limits<double>::infinity());

    motion.Track(3, {0, 0, 0}, 2.0);
    // The start is the sighting that first finds it elsewhere, 2.1, and not the 2.0 before it.
    // That is why 2.2 gives 0.1.
    motion.Track(3, {0, 0, -0.1f}, 2.1);  // sets off backwards
    glm::vec3 heading{0.0f};
    EXPECT_NEAR(motion.SecondsUnderway(3, 2.2, &heading), 0.1, 1e-9);
    // The heading has length 1 whatever the distance: a move of -0.1 along z gives -1.
    EXPECT_FLOAT_EQ(heading.z, -1.0f);
    // Moving on must not restart the count, or a car would rear up again in each frame of its
    // drive.
    motion.Track(3, {0, 0, -0.2f}, 2.2);
    EXPECT_NEAR(motion.SecondsUnderway(3, 2.2), 0.1, 1e-9) << "still the same start";

    // The last move was seen at 2.2, so this moment is 0.1 s past the linger and the drive is
    // over.
    EXPECT_EQ(motion.SecondsUnderway(3, 2.3 + MotionTracker::kLinger),
              std::numeric_limits<double>::infinity())
        << "it has stood still since";
    EXPECT_EQ(motion.SecondsShown(9, 2.0), std::numeric_limits<double>::infinity());
}

class FeedbackScene : public testing::SceneFixture {
  protected:
    // Here the tests give the time by hand, apart from the scene's clock, to land on exact moments
    // of a curve.
    void Collect(double now) { batcher.Collect(scene(), motion, now); }
    Batcher batcher;
    MotionTracker motion;
};

TEST_F(FeedbackScene, aMachineShownAfterTheStartPopsUpButNotAtTheStartNorAPackage) {
    GameObject& machine = Object("Machine", {4, 0, 0});
    machine.AddComponent<MeshRenderer>();
    GameObject& package = Object("Package", {8, 0, 0});
    package.tag = "Orange Ready Package";
    package.AddComponent<MeshRenderer>();
    package.SetActive(false);
    Step();
    // The first collection sets what counts as present from the start. The package is inactive, so
    // the machine is the one box in it.
    Collect(0.0);
    ASSERT_EQ(batcher.opaque(Primitive::Box).size(), 1u);
    EXPECT_FLOAT_EQ(batcher.opaque(Primitive::Box)[0].model[0][0], 1.0f)
        << "what is there when the scene opens stands at its size";

    machine.SetActive(false);
    Step();
    // A collection without the machine is needed, so that its return counts as newly shown and not
    // as the same showing going on.
    Collect(5.0);
    machine.SetActive(true);
    package.SetActive(true);
    Step();
    Collect(5.1);
    ASSERT_EQ(batcher.opaque(Primitive::Box).size(), 2u);
    // First seen again at 5.1 and drawn at 5.1, it is 0 s old, and PopScale(0) is 0. The machine
    // was created before the package and is expected first in the list.
    EXPECT_FLOAT_EQ(batcher.opaque(Primitive::Box)[0].model[0][0], 0.0f)
        << "it starts from nothing";
    // The package is just as new in this frame but keeps its full size; its tag sets it apart from
    // the machine.
    EXPECT_FLOAT_EQ(batcher.opaque(Primitive::Box)[1].model[0][0], 1.0f)
        << "a package does not pop";
    // Needs no Step(): the curve depends on the time handed to Collect().
    Collect(5.1 + FeedbackCurves::kPopSeconds);
    EXPECT_FLOAT_EQ(batcher.opaque(Primitive::Box)[0].model[0][0], 1.0f);
}

TEST_F(FeedbackScene, aPackageThatHasJustLandedSquashesWithWhatSitsOnIt) {
    GameObject& package = Object("Package", {0, 0, 0});
    package.tag = "Orange Ready Package";
    package.AddComponent<MeshRenderer>();
    // The goods sit 1 above the package's origin as its child, so they show whether the squash
    // carries over to what lies on it.
    Object("Goods", {0, 1, 0}, &package).AddComponent<MeshRenderer>().primitive = Primitive::Sphere;
    Step();
    // Records the first position. A move is found by comparing sightings, so without this one
    // there would be no landing.
    Collect(1.0);
    package.transform.SetPosition({1, 0, 0});  // carried, then put down
    Step();
    // The move is seen here, so the landing is timed from 1.1.
    Collect(1.1);
    Collect(1.1 + Figure::kBounceSeconds / 2);  // the deepest moment of the squash
    const glm::mat4& box = batcher.opaque(Primitive::Box).at(0).model;
    const glm::mat4& goods = batcher.opaque(Primitive::Sphere).at(0).model;
    // The length of the second column is the height's scale, which is lowest halfway through the
    // bounce.
    EXPECT_NEAR(glm::length(glm::vec3(box[1])), 1.0f - Figure::kBounceSquash, 1e-4f);
    EXPECT_GT(glm::length(glm::vec3(box[0])), 1.0f) << "and spreads";
    // The goods' height of 1 shrinks with the package: they sink to 1 - kBounceSquash rather than
    // float above it.
    EXPECT_NEAR(goods[3].y, 1.0f - Figure::kBounceSquash, 1e-4f) << "about the package's origin";
    EXPECT_NEAR(goods[3].x, 1.0f, 1e-4f);

    // The squash and the stretch that follows must both have run out before the height is 1 again.
    Collect(1.1 + Figure::kBounceSeconds + Figure::kStretchSeconds);
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(batcher.opaque(Primitive::Box).at(0).model[1])), 1.0f)
        << "it has settled";
}

TEST_F(FeedbackScene, stepsBurstAtTheCourierAndALevelUpAlsoSendsARing) {
    // The burst is looked for at x = 2, where the object with the tag "Player" stands.
    Object("Courier", {2, 0, 3}).tag = "Player";
    Step();
    GameEvents events;
    ParticleBursts bursts;
    EventFeedback feedback;
    events.Post({0, 1, GameEventKind::carSent, "port 1", 0, 10, 12});
    events.Post({0, 1, GameEventKind::upgradeStep, "Player Speed Index", 50, 10, 1});
    // Both events are read in one call, yet one burst results: the upgrade step's.
    feedback.Poll(events, scene(), bursts, 1.0);
    ASSERT_EQ(bursts.bursts().size(), 1u) << "a car sent has no burst of its own";
    EXPECT_FLOAT_EQ(bursts.bursts()[0].origin.x, 2.0f);
    EXPECT_TRUE(feedback.rings().empty());

    events.Post({0, 1, GameEventKind::levelUp, "player", 0, 10, 4});
    feedback.Poll(events, scene(), bursts, 2.0);
    // The level-up adds its own burst to the one from before, besides the ring.
    EXPECT_EQ(bursts.bursts().size(), 2u);
    ASSERT_EQ(feedback.rings().size(), 1u);
    // At 2.3 the ring is 0.3 s old and still fading, so it belongs in the see-through list.
    feedback.AddTo(batcher, 2.3);
    EXPECT_EQ(batcher.transparent(Primitive::Torus).size(), 1u);

    // No new event was posted. The call lets the ring go once its time is over and leaves the two
    // bursts alone.
    feedback.Poll(events, scene(), bursts, 2.0 + FeedbackCurves::kRingSeconds + 0.1);
    EXPECT_TRUE(feedback.rings().empty()) << "read events start nothing again";
    EXPECT_EQ(bursts.bursts().size(), 2u);
}

}  // namespace
}  // namespace depot
