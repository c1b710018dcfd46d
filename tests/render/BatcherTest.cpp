// Tests of the batcher: the scene's meshes gathered into few instance lists, with the matrix
// each instance gets, the see-through and outlined ones apart.
#include "render/Batcher.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/scene/Animator.h"
#include "platform/ui/Outline.h"
#include "render/MotionTracker.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// The batcher and the motion tracker live as long as one test, so a second collection in the same
// test builds on what the tracker saw in the first.
class BatcherScene : public testing::SceneFixture {
  protected:
    MeshRenderer& Mesh(GameObject& object, Primitive primitive, glm::vec3 size = glm::vec3{1.0f},
                       glm::vec4 color = glm::vec4{1.0f}) {
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        mesh.primitive = primitive;
        mesh.size = size;
        mesh.color = color;
        return mesh;
    }
    // Takes the scene's own clock. A test that needs a certain moment calls batcher.Collect()
    // itself with the time it wants.
    void Collect() { batcher.Collect(scene(), motion, scene().time()); }

    Batcher batcher;
    MotionTracker motion;
};

TEST_F(BatcherScene, drawsHundredsOfPackagesWithAHandfulOfBatches) {
    for (int i = 0; i < 400; ++i) {
        GameObject& package =
            Object("Package", {static_cast<float>(i % 20), 0.25f, static_cast<float>(i / 20)});
        Mesh(package, i % 3 == 0 ? Primitive::Sphere : Primitive::Box, glm::vec3{0.5f},
             {1.0f, 0.5f, 0.1f, 1.0f});
    }
    Mesh(Object("Floor"), Primitive::Plane, {30, 0, 30});
    Step();
    Collect();
    // Of the numbers 0 to 399, 134 divide by 3 (0, 3, up to 399) and become spheres; the other 266
    // are boxes. The floor makes it 401 instances.
    EXPECT_EQ(batcher.opaque(Primitive::Box).size(), 266u);
    EXPECT_EQ(batcher.opaque(Primitive::Sphere).size(), 134u);
    EXPECT_EQ(batcher.instanceCount(), 401u);
    EXPECT_EQ(batcher.batchCount(), 3) << "boxes, spheres and the floor";
}

TEST_F(BatcherScene, aStationPlayingItsAttentionAnimationPulsesWithWhatItCarries) {
    GameObject& station = Object("Station", {4, 0, 0});
    Animator& animator = station.AddComponent<Animator>();
    // The pad stands 1 to the side of its station, which is what lets the test tell scaling about
    // the station from scaling about the pad itself.
    Mesh(Object("Pad", {5, 0, 0}, &station), Primitive::Plane, {2, 0, 2});
    Step();
    Collect();
    ASSERT_EQ(batcher.opaque(Primitive::Plane).size(), 1u);
    const glm::mat4 still = batcher.opaque(Primitive::Plane).front().model;

    // Neither the Animator nor the scene is stepped after this; the next collection reads the flag
    // directly.
    animator.SetBool("animate", true);
    batcher.Collect(scene(), motion, Batcher::kAttentionPeriod / 2);  // the widest moment
    const glm::mat4 swollen = batcher.opaque(Primitive::Plane).front().model;
    const float growth = 1.0f + Batcher::kAttentionGrowth;
    // The length of a model matrix's first column is its scale along x, whatever the rotation.
    EXPECT_NEAR(glm::length(glm::vec3(swollen[0])), growth * glm::length(glm::vec3(still[0])),
                1e-4f);
    // The pad's distance of 1 from the station grows along with it, so its centre moves from 5 to
    // 4 + growth. Scaled about its own centre it would have stayed at 5.
    EXPECT_NEAR(swollen[3].x, 4.0f + growth * 1.0f, 1e-4f) << "about the station's own origin";
    EXPECT_FLOAT_EQ(swollen[3].y, still[3].y);
    // The pulse is at its plain size at time 0.
    EXPECT_EQ(Batcher::AttentionScale(0.0), glm::vec3(1.0f));
}

// Two ways to be hidden: the machine's own mesh is on but its parent is inactive, while the other
// box's object is active with its mesh switched off. The cylinder shows that the collection did
// run.
TEST_F(BatcherScene, leavesOutHiddenObjectsAndSwitchedOffMeshes) {
    GameObject& hiddenParent = Object("Locked Area");
    Mesh(Object("Machine", glm::vec3{0}, &hiddenParent), Primitive::Box);
    hiddenParent.SetActive(false);
    Mesh(Object("Off"), Primitive::Box).enabled = false;
    Mesh(Object("Shown"), Primitive::Cylinder);
    Step();
    Collect();
    EXPECT_TRUE(batcher.opaque(Primitive::Box).empty());
    EXPECT_EQ(batcher.opaque(Primitive::Cylinder).size(), 1u);
}

// The two planes differ in nothing but alpha, 0.5 against 1, so alpha alone decides the list. At 2
// by 2 the opaque one is still listed with the ordinary meshes and not with the floors.
TEST_F(BatcherScene, keepsSeeThroughColoursApartFromOpaqueOnes) {
    Mesh(Object("Zone"), Primitive::Plane, {2, 0, 2}, {0.2f, 0.8f, 0.3f, 0.5f});
    Mesh(Object("Table"), Primitive::Plane, {2, 0, 2}, {0.2f, 0.8f, 0.3f, 1.0f});
    Step();
    Collect();
    EXPECT_EQ(batcher.transparent(Primitive::Plane).size(), 1u);
    EXPECT_EQ(batcher.opaque(Primitive::Plane).size(), 1u);
}

// Floors are ordered by their top, not their centre. The ground's top is -0.07 + 0.05 = -0.02 and
// the floor's is -0.25 + 0.25 = 0, so the floor comes first although its centre is lower.
TEST_F(BatcherScene, listsFloorsApartFromWhatStandsOnThemHighestFirst) {
    Mesh(Object("Ground", {0, -0.07f, 0}), Primitive::Box, {240, 0.1f, 240});
    Mesh(Object("Floor", {0, -0.25f, 0}), Primitive::Box, {36, 0.5f, 20});
    Mesh(Object("Wall", {0, 0.8f, 10}), Primitive::Box, {36, 1.6f, 0.4f});
    Mesh(Object("Crate", {2, 0.5f, 0}), Primitive::Box);
    Step();
    Collect();
    ASSERT_EQ(batcher.floors(Primitive::Box).size(), 2u);
    EXPECT_FLOAT_EQ(batcher.floors(Primitive::Box)[0].model[3].y, -0.25f)
        << "the floor, whose top is at 0, before the ground under it";
    // The wall is 36 long but 0.4 deep, and a floor must be wide both ways; so wall and crate
    // share the ordinary list.
    EXPECT_EQ(batcher.opaque(Primitive::Box).size(), 2u) << "a long wall is not a floor";
    EXPECT_EQ(batcher.batchCount(), 2);

    // Add() gets a finished matrix and no MeshRenderer, so whether this is a floor has to be
    // judged from the matrix's scale.
    batcher.Add(Primitive::Box, {glm::scale(glm::mat4(1.0f), {8, 0.1f, 8}), glm::vec4(1.0f)});
    EXPECT_EQ(batcher.floors(Primitive::Box).size(), 3u) << "one added after Collect, too";
}

TEST_F(BatcherScene, addsADarkEnlargedCopyOfOutlinedMeshes) {
    GameObject& package = Object("Carried");
    Mesh(package, Primitive::Box, glm::vec3{0.5f});
    package.AddComponent<Outline>().width = 2.0f;
    Mesh(Object("Plain"), Primitive::Box);
    Step();
    Collect();
    // Just the mesh with an Outline has a copy here; the plain box adds none.
    ASSERT_EQ(batcher.outlines(Primitive::Box).size(), 1u);
    const glm::mat4& outline = batcher.outlines(Primitive::Box)[0].model;
    // The mesh is 0.5 wide, so a longer first column means that the copy sticks out around it.
    EXPECT_GT(glm::length(glm::vec3(outline[0])), 0.5f);
}

// The object's own matrix is the identity, so the diagonal shows the scale and the last column the
// offset directly. The offset is not multiplied by the size: 1.5 stays 1.5 on a box 3 tall.
TEST(Batcher, sizesAndPlacesEachPrimitiveFromItsMeshRenderer) {
    MeshRenderer box;
    box.primitive = Primitive::Box;
    box.size = {2, 3, 4};
    box.offset = {0, 1.5f, 0};
    const glm::mat4 at = Batcher::ModelOf(glm::mat4(1.0f), box);
    EXPECT_FLOAT_EQ(at[0][0], 2.0f);
    EXPECT_FLOAT_EQ(at[1][1], 3.0f);
    EXPECT_FLOAT_EQ(at[2][2], 4.0f);
    EXPECT_FLOAT_EQ(at[3][1], 1.5f);

    MeshRenderer capsule;
    capsule.primitive = Primitive::Capsule;
    capsule.size = {0.6f, 1.8f, 0.6f};
    EXPECT_FLOAT_EQ(Batcher::ModelOf(glm::mat4(1.0f), capsule)[1][1], 0.9f);  // its mesh is 2 tall

    // A plane has no height, but a scale of 0 would leave a matrix that cannot be inverted, so its
    // y scale stays 1.
    MeshRenderer plane;
    plane.primitive = Primitive::Plane;
    plane.size = {5, 0, 5};
    EXPECT_FLOAT_EQ(Batcher::ModelOf(glm::mat4(1.0f), plane)[1][1], 1.0f);  // never flattened to 0
}

// The pad is 2 by 2 about (4, 10), so it spans x 3 to 5 and z 9 to 11. A quarter paid covers z 9
// to 9.5: the fill's length is 2 * 0.25, and its near edge stays where it is.
TEST(Batcher, aPayZoneFloorFillGrowsFromItsNearEdgeWithThePaidShare) {
    const glm::mat4 pad = glm::scale(glm::translate(glm::mat4(1.0f), {4, 0.03f, 10}), {2, 1, 2});
    // Takes a point on the unit plane's right edge through the fill's matrix; localZ -0.5 is the
    // near edge and 0.5 the far one.
    auto corner = [&](float fill, float localZ) {
        return glm::vec3(Batcher::FloorFillModel(pad, fill) * glm::vec4(0.5f, 0.0f, localZ, 1.0f));
    };
    EXPECT_NEAR(corner(0.25f, -0.5f).z, 9.0f, 1e-5f) << "it starts at the near edge";
    EXPECT_NEAR(corner(0.25f, 0.5f).z, 9.5f, 1e-5f) << "and reaches a quarter of the way";
    EXPECT_NEAR(corner(1.0f, 0.5f).z, 11.0f, 1e-5f) << "paid in full, it covers the pad";
    EXPECT_NEAR(corner(1.0f, 0.5f).x, 5.0f, 1e-5f);
    // A share above 1 is cut to 1, so 3 gives the same far edge as paid in full.
    EXPECT_NEAR(corner(3.0f, 0.5f).z, 11.0f, 1e-5f) << "never beyond the pad";
    EXPECT_TRUE(Batcher::IsFloorFill("floor fill"));
    EXPECT_FALSE(Batcher::IsFloorFill("ring"));
}

// The first sighting has no earlier position to compare with and counts as standing. The last move
// is seen at 0.1; exactly kLinger later the object still counts as moving, and 0.1 s after that it
// no longer does.
TEST(MotionTracker, countsAnObjectAsMovingUntilItHasStoodStillAWhile) {
    MotionTracker motion;
    EXPECT_FALSE(motion.Track(7, {0, 0, 0}, 0.0));
    EXPECT_TRUE(motion.Track(7, {0.1f, 0, 0}, 0.1));
    EXPECT_TRUE(motion.Track(7, {0.1f, 0, 0}, 0.1 + MotionTracker::kLinger));
    EXPECT_FALSE(motion.Track(7, {0.1f, 0, 0}, 0.2 + MotionTracker::kLinger));
}

TEST(MotionTracker, forgetsObjectsThatWereNotSeenInTheFrame) {
    MotionTracker motion;
    motion.Track(1, {0, 0, 0}, 0.0);
    motion.Track(2, {0, 0, 0}, 0.0);
    // Object 1 is seen again at 0.5 while object 2 was last seen at 0, so forgetting what was
    // unseen at 0.5 drops just object 2.
    motion.Track(1, {0, 0, 0}, 0.5);
    motion.ForgetUnseen(0.5);
    EXPECT_EQ(motion.size(), 1u);
    // Had the old position been kept, the jump from 0 to 5 would have counted as movement.
    EXPECT_FALSE(motion.Track(2, {5, 0, 0}, 0.6)) << "a new sighting starts standing";
}

}  // namespace
}  // namespace depot
