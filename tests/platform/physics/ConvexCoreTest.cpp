// Tests of CompareCores on the cores of Bullet's own shapes, built as the physics world builds
// them: touching, just apart, overlapping, turned and tilted boxes, spheres and capsules, and a
// sweep of random pairs placed near touching, each answer checked against GJK on the same cores.
#include "platform/physics/ConvexCore.h"

#include <memory>
#include <random>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace depot {
namespace {

// As the physics world builds its shapes and judges touching.
constexpr float kBoxMargin = 0.001f;
constexpr float kTouchTolerance = 1e-4f;

glm::quat About(glm::vec3 axis, float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}
glm::quat Yaw(float degrees) {
    return About({0, 1, 0}, degrees);
}
const glm::quat kUnturned{1, 0, 0, 0};

struct ShapeForm {
    enum Kind { Box, Sphere, Capsule } kind;
    glm::vec3 size;  // box: full sizes; sphere: x is the radius; capsule: x radius, y height
    glm::vec3 position;
    glm::quat rotation = kUnturned;
};

ShapeForm Box(glm::vec3 size, glm::vec3 position, glm::quat rotation = kUnturned) {
    return {ShapeForm::Box, size, position, rotation};
}
ShapeForm Sphere(float radius, glm::vec3 position) {
    return {ShapeForm::Sphere, {radius, radius, radius}, position};
}
ShapeForm Capsule(float radius, float height, glm::vec3 position, glm::quat rotation = kUnturned) {
    return {ShapeForm::Capsule, {radius, height, radius}, position, rotation};
}

struct Placed {
    std::unique_ptr<btConvexShape> shape;
    btTransform transform;
};

Placed Place(const ShapeForm& form) {
    Placed placed;
    switch (form.kind) {
        case ShapeForm::Box: {
            auto box = std::make_unique<btBoxShape>(
                btVector3(form.size.x, form.size.y, form.size.z) * 0.5f);
            box->setMargin(kBoxMargin);
            placed.shape = std::move(box);
            break;
        }
        case ShapeForm::Sphere:
            placed.shape = std::make_unique<btSphereShape>(form.size.x);
            break;
        case ShapeForm::Capsule:
            placed.shape =
                std::make_unique<btCapsuleShape>(form.size.x, form.size.y - 2.0f * form.size.x);
            break;
    }
    const glm::quat q = form.rotation;
    placed.transform = btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                                   btVector3(form.position.x, form.position.y, form.position.z));
    return placed;
}

float ReachOf(const Placed& a, const Placed& b) {
    return a.shape->getMargin() + b.shape->getMargin() + kTouchTolerance;
}

// What the world answered before it had CompareCores, and still answers when it is undecided.
bool GjkTouching(const Placed& a, const Placed& b) {
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(a.shape.get(), a.transform, b.shape.get(), b.transform,
                                  b.transform.getOrigin() - a.transform.getOrigin(), result)) {
        return result.distance <= ReachOf(a, b);
    }
    return true;
}

CoreVerdict Compare(const Placed& a, const Placed& b) {
    return CompareCores(*ConvexCore::Of(*a.shape, a.transform),
                        *ConvexCore::Of(*b.shape, b.transform), ReachOf(a, b));
}

std::string Name(CoreVerdict verdict) {
    switch (verdict) {
        case CoreVerdict::Touching:
            return "touching";
        case CoreVerdict::Apart:
            return "apart";
        case CoreVerdict::Undecided:
            break;
    }
    return "undecided";
}

struct PairCase {
    const char* name;
    ShapeForm a;
    ShapeForm b;
    bool touching;
};

class ConvexCorePairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(ConvexCorePairTest, decidesAsGjkDoesOnTheSameCores) {
    const PairCase& c = GetParam();
    const Placed a = Place(c.a);
    const Placed b = Place(c.b);
    const CoreVerdict expected = c.touching ? CoreVerdict::Touching : CoreVerdict::Apart;

    EXPECT_EQ(Name(Compare(a, b)), Name(expected));
    EXPECT_EQ(Name(Compare(b, a)), Name(expected)) << "the order of the pair does not matter";
    EXPECT_EQ(GjkTouching(a, b), c.touching) << "GJK gives the same answer";
}

// The unit box's face is 0.5 from its centre; a face of one turned by 45 degrees about the
// vertical reaches 0.707 with its corner. Touching allows 0.1 mm of float rounding; round shapes
// "touching" here overlap by half a millimetre, as exact contact at their reach is GJK's to judge.
const glm::vec3 kUnit{1, 1, 1};
const glm::vec3 kTiltedFace = About({0, 0, 1}, 30) * glm::vec3(1, 0, 0);
const glm::vec3 kYawedFace = Yaw(30) * glm::vec3(1, 0, 0);
const glm::quat kPlateTilt = About({1, 0, 1}, 45);
const glm::vec3 kPlateNormal = kPlateTilt * glm::vec3(0, 1, 0);

INSTANTIATE_TEST_SUITE_P(
    ConvexCore, ConvexCorePairTest,
    ::testing::Values(
        PairCase{"uprightBoxesFaceToFace", Box(kUnit, {0, 0, 0}), Box(kUnit, {1, 0, 0}), true},
        PairCase{"uprightBoxesWithinTheTolerance", Box(kUnit, {0, 0, 0}),
                 Box(kUnit, {1.00005f, 0, 0}), true},
        PairCase{"uprightBoxesAMillimetreApart", Box(kUnit, {0, 0, 0}), Box(kUnit, {1.001f, 0, 0}),
                 false},
        // Within the tolerance along x and along z, but the rounded edges are 0.13 mm apart.
        PairCase{"edgesDiagonallyApartByLessThanTheToleranceOnEachAxis", Box(kUnit, {0, 0, 0}),
                 Box(kUnit, {1.00008f, 0, 1.00008f}), false},
        PairCase{"uprightBoxesOverlapping", Box({4, 0.2f, 4}, {0, 0, 0}),
                 Box({0.5f, 3, 0.5f}, {1.5f, 1, -1.5f}, Yaw(20)), true},
        PairCase{"boxTurned45DegreesReachesWithItsCorner", Box(kUnit, {0, 0, 0}),
                 Box(kUnit, {1.2f, 0, 0}, Yaw(45)), true},
        PairCase{"boxTurned45DegreesStopsShortWithItsCorner", Box(kUnit, {0, 0, 0}),
                 Box(kUnit, {1.22f, 0, 0}, Yaw(45)), false},
        PairCase{"turnedBoxStandingOnAnother", Box(kUnit, {0, 0, 0}, Yaw(70)),
                 Box(kUnit, {0.3f, 1, 0}, Yaw(30)), true},
        PairCase{"turnedBoxHoveringAboveAnother", Box(kUnit, {0, 0, 0}, Yaw(70)),
                 Box(kUnit, {0.3f, 1.01f, 0}, Yaw(30)), false},
        PairCase{"upsideDownBoxFaceToFace", Box(kUnit, {0, 0, 0}),
                 Box(kUnit, {1, 0, 0}, About({1, 0, 0}, 180)), true},
        // Tilted by 45 degrees about x, its lowest edge is 0.707 below its centre.
        PairCase{"tiltedBoxDigsInWithItsEdge", Box(kUnit, {0, 0, 0}),
                 Box(kUnit, {0, 1.19f, 0}, About({1, 0, 0}, 45)), true},
        PairCase{"tiltedBoxHoversWithItsEdge", Box(kUnit, {0, 0, 0}),
                 Box(kUnit, {0, 1.23f, 0}, About({1, 0, 0}, 45)), false},
        // Tilted edge up (about z) under one tilted edge down (about x): only the crossing of
        // the two edges separates them.
        PairCase{"crossedEdgesDigIn", Box(kUnit, {0, 0, 0}, About({0, 0, 1}, 45)),
                 Box(kUnit, {0, 1.404f, 0}, About({1, 0, 0}, 45)), true},
        PairCase{"crossedEdgesJustApart", Box(kUnit, {0, 0, 0}, About({0, 0, 1}, 45)),
                 Box(kUnit, {0, 1.424f, 0}, About({1, 0, 0}, 45)), false},
        // A plate tilted over the box's top corner (0.854 along the plate's normal): only the
        // plate's face separates them.
        PairCase{"tiltedPlateDigsIntoABoxCorner", Box(kUnit, {0, 0, 0}),
                 Box({4, 0.2f, 4}, kPlateNormal * 0.9435f, kPlateTilt), true},
        PairCase{"tiltedPlateJustAboveABoxCorner", Box(kUnit, {0, 0, 0}),
                 Box({4, 0.2f, 4}, kPlateNormal * 0.9635f, kPlateTilt), false},
        PairCase{"boxesTurnedAboutDifferentAxesFarApart",
                 Box(kUnit, {0, 0, 0}, About({1, 1, 0}, 33)),
                 Box({2, 0.5f, 1}, {2.5f, 1.5f, 0.5f}, About({0, 1, 1}, 71)), false},
        PairCase{"sphereOnATiltedFace", Box(kUnit, {0, 0, 0}, About({0, 0, 1}, 30)),
                 Sphere(0.3f, kTiltedFace * 0.7995f), true},
        PairCase{"sphereAMillimetreOffATiltedFace", Box(kUnit, {0, 0, 0}, About({0, 0, 1}, 30)),
                 Sphere(0.3f, kTiltedFace * 0.801f), false},
        PairCase{"sphereInsideABox", Box(kUnit, {0, 0, 0}, About({1, 2, 3}, 40)),
                 Sphere(0.1f, {0.1f, 0.1f, 0}), true},
        PairCase{"spheresTouching", Sphere(0.5f, {0, 0, 0}), Sphere(0.25f, {0, 0.7495f, 0}), true},
        PairCase{"spheresJustApart", Sphere(0.5f, {0, 0, 0}), Sphere(0.25f, {0, 0.752f, 0}), false},
        PairCase{"capsuleAgainstATurnedBoxFace", Box(kUnit, {0, 0, 0}, Yaw(30)),
                 Capsule(0.3f, 2, kYawedFace * 0.7995f), true},
        PairCase{"capsuleAMillimetreOffATurnedBoxFace", Box(kUnit, {0, 0, 0}, Yaw(30)),
                 Capsule(0.3f, 2, kYawedFace * 0.801f), false},
        PairCase{"capsuleStandingOnABox", Box(kUnit, {0, 0, 0}), Capsule(0.3f, 2, {0.2f, 1.5f, 0}),
                 true},
        PairCase{"capsuleHoveringOverABox", Box(kUnit, {0, 0, 0}),
                 Capsule(0.3f, 2, {0.2f, 1.501f, 0}), false},
        // The capsule's lower cap is centred 0.2 (then 0.22) beyond the box's top edge on both
        // axes: 0.28 (0.31) from the edge against a radius of 0.3.
        PairCase{"capsuleCapReachesABoxEdge", Box(kUnit, {0, 0, 0}),
                 Capsule(0.3f, 2, {0.7f, 1.4f, 0}), true},
        PairCase{"capsuleCapIsRoundAtABoxEdge", Box(kUnit, {0, 0, 0}),
                 Capsule(0.3f, 2, {0.72f, 1.42f, 0}), false},
        PairCase{"tiltedCapsuleThroughABox", Box(kUnit, {0, 0, 0}, Yaw(10)),
                 Capsule(0.2f, 3, {0.3f, 0.5f, 0}, About({0, 0, 1}, 60)), true},
        PairCase{"tiltedCapsuleFarFromABox", Box(kUnit, {0, 0, 0}, Yaw(10)),
                 Capsule(0.2f, 3, {2.5f, 0.5f, 0}, About({0, 0, 1}, 30)), false},
        PairCase{"uprightCapsulesSideBySide", Capsule(0.3f, 2, {0, 0, 0}),
                 Capsule(0.4f, 1.6f, {0.6995f, 0.5f, 0}), true},
        PairCase{"uprightCapsulesJustApart", Capsule(0.3f, 2, {0, 0, 0}),
                 Capsule(0.4f, 1.6f, {0.702f, 0.5f, 0}), false},
        PairCase{"sphereBesideATiltedCapsule", Capsule(0.3f, 2, {0, 0, 0}, About({0, 0, 1}, 90)),
                 Sphere(0.2f, {0.5f, 0.5f, 0}), true},
        PairCase{"sphereAboveTheEndOfATiltedCapsule",
                 Capsule(0.3f, 2, {0, 0, 0}, About({0, 0, 1}, 90)), Sphere(0.2f, {0.8f, 0.6f, 0}),
                 false}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return info.param.name; });

// GJK stops short on a 90 m trigger against a box turned into it (the exit turn of a depot's
// road and a turning car): it reports 6.6 cm between shapes that overlap by 30 cm.
TEST(ConvexCore, findsATurnedBoxCornerInsideAVeryLongBox) {
    const Placed road = Place(Box({90, 1, 1}, {5, 0.5f, 19}));
    const Placed car = Place(Box({2.4f, 2, 3}, {9.59569f, 1, 17.5096f}, Yaw(10.5f)));
    EXPECT_EQ(Name(Compare(road, car)), Name(CoreVerdict::Touching));
}

// Random pairs of every kind, turned every way, moved until GJK finds them about touching
// (within 3 mm either way). Where CompareCores measures exactly (a sphere, or both upright) every
// answer it gives is GJK's, and it leaves few to GJK. (On a box turned off the vertical against
// another, near touching, GJK can report a few millimetres between boxes that overlap; the table
// above pins those answers down instead.)
TEST(ConvexCore, randomPairsNearTouchingAgreeWithGjk) {
    // GJK takes two support points less than a centimetre apart for one and stops there, off by up
    // to that much: a capsule's segment here is longer, as a box's core is wider.
    constexpr float kGjkFeature = 0.02f;
    std::mt19937 random(28);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    enum Turn { Unturned, Yawed, Tilted };
    auto turned = [&](Turn turn) {
        switch (turn) {
            case Unturned:
                return kUnturned;
            case Yawed:
                return Yaw(uniform(-180, 180));
            case Tilted:
                break;
        }
        return About({uniform(-1, 1), uniform(-1, 1), uniform(0.1f, 1)}, uniform(-180, 180));
    };
    auto randomShape = [&](glm::vec3 position, Turn turn) {
        switch (random() % 3) {
            case 0:
                return Box({uniform(0.1f, 3), uniform(0.1f, 3), uniform(0.1f, 3)}, position,
                           turned(turn));
            case 1:
                return Sphere(uniform(0.05f, 1), position);
            default: {
                const float radius = uniform(0.05f, 0.5f);
                return Capsule(radius, uniform(2 * radius + kGjkFeature, 3), position,
                               turned(turn));
            }
        }
    };

    constexpr int kPairs = 3000;
    int measured = 0;
    int measuredUndecided = 0;
    for (int i = 0; i < kPairs; ++i) {
        const auto turnA = static_cast<Turn>(random() % 3);
        const auto turnB = static_cast<Turn>(random() % 3);
        const ShapeForm specA = randomShape({0, 0, 0}, turnA);
        ShapeForm form = randomShape(
            glm::normalize(glm::vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1))) * 4.0f,
            turnB);
        const Placed a = Place(specA);
        const float target = uniform(-0.003f, 0.003f);
        // Moving along the line of the centres changes the distance by at most the move.
        for (int step = 0; step < 8; ++step) {
            const Placed b = Place(form);
            btGjkEpaSolver2::sResults result;
            if (!btGjkEpaSolver2::Distance(a.shape.get(), a.transform, b.shape.get(), b.transform,
                                           b.transform.getOrigin() - a.transform.getOrigin(),
                                           result)) {
                break;
            }
            form.position -=
                glm::normalize(form.position) * (result.distance - ReachOf(a, b) - target);
        }
        const Placed b = Place(form);
        const CoreVerdict verdict = Compare(a, b);
        const bool exactlyMeasured = specA.kind == ShapeForm::Sphere ||
                                     form.kind == ShapeForm::Sphere ||
                                     (turnA != Tilted && turnB != Tilted);
        if (!exactlyMeasured) {
            continue;
        }
        ++measured;
        if (verdict == CoreVerdict::Undecided) {
            ++measuredUndecided;
            continue;
        }
        ASSERT_EQ(verdict == CoreVerdict::Touching, GjkTouching(a, b))
            << "pair " << i << ": " << Name(verdict) << " where GJK disagrees";
    }
    EXPECT_LT(measuredUndecided, measured / 10) << "of " << measured << " measured exactly";
}

}  // namespace
}  // namespace depot
