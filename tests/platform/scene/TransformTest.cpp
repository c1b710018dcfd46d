// Transforms: world values through parents, reparenting, children order, the axis conventions,
// rotation helpers and the camera's screen projection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>

#include "Probe.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

namespace depot::testing {
namespace {

using ::testing::ElementsAre;

// Used as a distance in world units, as a margin on a quaternion dot product and as a bound on
// single components.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
    // Measures the length of the whole difference, not each component. A NaN in either vector
    // makes the comparison false, so it is reported as a failure.
    if (glm::distance(actual, expected) <= kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

::testing::AssertionResult SameRotation(glm::quat actual, glm::quat expected) {
    // q and -q are the same rotation and give a dot product of -1, hence the absolute value. For
    // unit quaternions the dot is the cosine of half the angle between them, so the margin of
    // 0.0001 lets through about 1.6 degrees.
    if (std::abs(glm::dot(actual, expected)) >= 1.0f - kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

class Transforms : public SceneFixture {
  protected:
    CallLog log;
};

TEST_F(Transforms, worldValuesFollowTheParents) {
    GameObject& truck = Object("Truck", {10.0f, 0.0f, 0.0f});
    truck.transform.SetEulerAngles({0, 90, 0});
    truck.transform.SetLocalScale(glm::vec3{2.0f});
    GameObject& slot = Object("Slot", {}, &truck);
    slot.transform.SetLocalPosition({0.0f, 1.0f, 1.0f});

    // Scale comes first, then turn, then move: (0, 1, 1) doubles to (0, 2, 2), the yaw of 90 turns
    // +z into +x giving (2, 2, 0), and the truck's position makes it (12, 2, 0).
    EXPECT_TRUE(Near(slot.transform.position(), {12.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(Near(slot.transform.forward(), {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(slot.transform.lossyScale(), glm::vec3{2.0f}));
    EXPECT_TRUE(Near(truck.transform.InverseTransformPoint({12.0f, 2.0f, 0.0f}), {0, 1, 1}));

    // The way back: relative to the truck the point is (0, 0, -4), which is 4 along the truck's
    // own x axis, and halving for the scale gives 2.
    slot.transform.SetPosition({10.0f, 0.0f, -4.0f});
    EXPECT_TRUE(Near(slot.transform.localPosition(), {2.0f, 0.0f, 0.0f})) << "local +x is world -z";
}

// World values are kept between reads; each change below comes after the values were read once.
enum class Change {
    ParentMoved,
    ParentPlacedInTheWorld,
    ParentTurned,
    ParentScaled,
    GrandparentMoved,
    GrandparentReparented,
    Reparented,
    // This case and the next are the controls: world values and stamp must stay exactly as they
    // were.
    SameValuesSetAgain,
    None
};

class KeptWorldValues : public Transforms, public ::testing::WithParamInterface<Change> {};

TEST_P(KeptWorldValues, followEveryChangeAboveAndTheStampTellsWhetherTheyChanged) {
    GameObject& depot = Object("Depot", {1.0f, 0.0f, 0.0f});
    GameObject& truck = Object("Truck", {10.0f, 0.0f, 0.0f}, &depot);
    GameObject& trailer = Object("Trailer", {-5.0f, 0.0f, 3.0f});
    GameObject& slot = Object("Slot", {}, &truck);
    // The offset is needed by the turn and scale cases. A slot at the truck's origin would keep
    // its position through both, and the check that the position changed would fail.
    slot.transform.SetLocalPosition({0.0f, 1.0f, 1.0f});
    // These first reads matter: they fill the kept values, so a change that fails to reach the
    // slot later shows up as an old result.
    const glm::vec3 before = slot.transform.position();
    const std::uint64_t stamp = slot.transform.worldStamp();
    const glm::vec3 offset{1.0f, 2.0f, 3.0f};
    // Going out and back also uses the inverse once before the change, so the last check can tell
    // whether it was renewed.
    ASSERT_TRUE(
        Near(slot.transform.InverseTransformPoint(slot.transform.TransformPoint(offset)), offset));

    switch (GetParam()) {
        case Change::ParentMoved:
            truck.transform.SetLocalPosition(truck.transform.localPosition() + glm::vec3{1, 0, 0});
            break;
        case Change::ParentPlacedInTheWorld:
            // Sets a world position through a parent: with the depot at x = 1 the truck's local
            // position becomes (-1, 0, 7).
            truck.transform.SetPosition({0.0f, 0.0f, 7.0f});
            break;
        case Change::ParentTurned:
            truck.transform.SetLocalEulerAngles({0, 90, 0});
            break;
        case Change::ParentScaled:
            truck.transform.SetLocalScale(glm::vec3{2.0f});
            break;
        case Change::GrandparentMoved:
            depot.transform.SetLocalPosition(depot.transform.localPosition() + glm::vec3{0, 0, 1});
            break;
        case Change::GrandparentReparented:
            // Passing false keeps the local values, so the world pose jumps to the new parent. The
            // default would keep the world pose, and nothing would count as moved.
            depot.transform.SetParent(&trailer, false);
            break;
        case Change::Reparented:
            slot.transform.SetParent(&trailer, false);
            break;
        case Change::SameValuesSetAgain:
            // Setters given the values already held must not renew the stamp. The last call also
            // goes from world to local; with whole numbers and no turn or scale, that conversion
            // loses nothing.
            truck.transform.SetLocalPosition(truck.transform.localPosition());
            truck.transform.SetLocalRotation(truck.transform.localRotation());
            slot.transform.SetPosition(slot.transform.position());
            break;
        case Change::None:
            break;
    }
    const bool moved = GetParam() != Change::None && GetParam() != Change::SameValuesSetAgain;
    // Worked out afresh from the local values, the way the world values are defined.
    glm::mat4 expected{1.0f};
    // The quaternion constructor takes w first, so this is the identity.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    // Walks from the slot up to the root, putting each ancestor's matrix on the left of the
    // product so far. Points are then transformed by the slot first and the root last.
    for (const GameObject* at = &slot; at; at = at->transform.parent()) {
        const Transform& t = at->transform;
        expected = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                   glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale()) *
                   expected;
        rotation = t.localRotation() * rotation;
        // Multiplying scales per axis is enough here because the only scale in these cases is
        // uniform; a turned child under an uneven scale would be skewed.
        scale *= t.localScale();
    }
    EXPECT_TRUE(Near(slot.transform.position(), glm::vec3(expected[3])));
    EXPECT_TRUE(SameRotation(slot.transform.rotation(), rotation));
    EXPECT_TRUE(Near(slot.transform.lossyScale(), scale));
    // Checked in both directions: a real change must give a new stamp, and a change without effect
    // must not. Code that compares stamps to skip work relies on both.
    EXPECT_EQ(slot.transform.worldStamp() != stamp, moved);
    // An exact comparison on purpose, so in the two control cases the position may not differ even
    // in its last bit.
    EXPECT_EQ(slot.transform.position() != before, moved);
    // The offset is taken to world space with the fresh matrix and back with the transform's own
    // inverse, which fails if only the forward matrix was renewed. The w of 1 makes it a point, so
    // the translation applies.
    EXPECT_TRUE(Near(
        slot.transform.InverseTransformPoint(glm::vec3(expected * glm::vec4(offset, 1))), offset));
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptWorldValues,
                         ::testing::Values(Change::ParentMoved, Change::ParentPlacedInTheWorld,
                                           Change::ParentTurned, Change::ParentScaled,
                                           Change::GrandparentMoved, Change::GrandparentReparented,
                                           Change::Reparented, Change::SameValuesSetAgain,
                                           Change::None));

// The kept world matrix is the very product of the parent's and the local matrix (not only close
// to it): play depends on its last bit.
TEST_F(Transforms, worldMatrixIsExactlyTheParentsTimesTheLocalMatrix) {
    // Uneven values with different magnitudes make the products round, so another way of computing
    // them would be likely to differ in the last bits.
    GameObject& truck = Object("Truck", {1234.567f, -0.0007f, 29.31f});
    truck.transform.SetLocalRotation(glm::normalize(glm::quat{0.9f, 0.1f, -0.37f, 0.21f}));
    truck.transform.SetLocalScale({1.3f, 0.8f, 2.1f});
    GameObject& slot = Object("Slot", {}, &truck);
    slot.transform.SetLocalPosition({0.3701f, 1910.3f, -1.1303f});
    slot.transform.SetLocalRotation(glm::normalize(glm::quat{0.3f, -0.6f, 0.2f, 0.7f}));
    slot.transform.SetLocalScale({0.9f, 1.7f, 0.6f});
    const auto local = [](const Transform& t) {
        return glm::translate(glm::mat4(1.0f), t.localPosition()) *
               glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
    };
    EXPECT_EQ(truck.transform.LocalToWorld(), local(truck.transform));
    // Floating-point products depend on grouping. Each local matrix is built completely first and
    // the two are then multiplied; one long chain of the six factors could round differently.
    EXPECT_EQ(slot.transform.LocalToWorld(), local(truck.transform) * local(slot.transform));
}

// A subtree's world values are kept apart from the moves of the objects beside it: reading the
// children of a moved parent in any order, one at a time, each follows.
TEST_F(Transforms, everyChildOfAMovedParentFollowsWhicheverIsReadFirst) {
    GameObject& hold = Object("Hold", {0.0f, 1.0f, 0.0f});
    GameObject& bottom = Object("Bottom", {}, &hold);
    GameObject& top = Object("Top", {}, &bottom);
    GameObject& side = Object("Side", {}, &hold);
    bottom.transform.SetLocalPosition({0.0f, 0.5f, 0.0f});
    top.transform.SetLocalPosition({0.0f, 0.5f, 0.0f});
    side.transform.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // Reading both branches first fills their kept values, so the checks below depend on the later
    // moves reaching them.
    EXPECT_TRUE(Near(top.transform.position(), {0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(Near(side.transform.position(), {1.0f, 1.0f, 0.0f}));

    hold.transform.SetPosition({5.0f, 1.0f, 0.0f});
    // Side is read first, which brings their common parent up to date. Top, two levels down the
    // other branch, must still notice the move afterwards.
    EXPECT_TRUE(Near(side.transform.position(), {6.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(Near(top.transform.position(), {5.0f, 2.0f, 0.0f}));
    bottom.transform.SetLocalEulerAngles({0, 0, 90});
    // A turn of 90 about z takes +y to -x, so top's local (0, 0.5, 0) becomes (-0.5, 0, 0) from
    // bottom's place at (5, 1.5, 0).
    EXPECT_TRUE(Near(top.transform.position(), {4.5f, 1.5f, 0.0f}));
    EXPECT_TRUE(Near(side.transform.position(), {6.0f, 1.0f, 0.0f})) << "beside the turn";
}

TEST_F(Transforms, reparentingKeepsTheWorldPoseByDefault) {
    GameObject& courier = Object("Courier", {3.0f, 0.0f, 3.0f});
    courier.transform.SetEulerAngles({0, 90, 0});
    GameObject& hold = Object("Hold Place", {}, &courier);
    hold.transform.SetLocalPosition({0.0f, 1.5f, 0.5f});
    GameObject& package = Object("Package", {7.0f, 0.5f, -2.0f});
    package.transform.SetEulerAngles({0, 45, 0});

    package.transform.SetParent(&hold);
    // Keeping the world pose means working out new local values. The hold is at (3.5, 1.5, 3) with
    // a yaw of 90, so the package's local position becomes (5, -1, 3.5) and its local yaw -45.
    EXPECT_TRUE(Near(package.transform.position(), {7.0f, 0.5f, -2.0f}));
    EXPECT_TRUE(SameRotation(package.transform.rotation(), EulerDegrees({0, 45, 0})));
    courier.transform.SetPosition({4.0f, 0.0f, 3.0f});
    // The courier moves by 1 along world x, and so does the package: the parent's turn affects the
    // local values, not the direction of this shift.
    EXPECT_TRUE(Near(package.transform.position(), {8.0f, 0.5f, -2.0f})) << "it moves along";

    package.transform.SetParent(nullptr);
    EXPECT_TRUE(Near(package.transform.position(), {8.0f, 0.5f, -2.0f}));
    EXPECT_TRUE(SameRotation(package.transform.rotation(), EulerDegrees({0, 45, 0})));
}

TEST_F(Transforms, reparentingCanKeepTheLocalValues) {
    GameObject& table = Object("Table", {5.0f, 1.0f, 0.0f});
    GameObject& package = Object("Package", {0.0f, 0.5f, 0.0f});

    package.transform.SetParent(&table, false);
    EXPECT_TRUE(Near(package.transform.localPosition(), {0.0f, 0.5f, 0.0f}));
    // With false the kept (0, 0.5, 0) is read relative to the table, so the package jumps from x =
    // 0 to x = 5.
    EXPECT_TRUE(Near(package.transform.position(), {5.0f, 1.5f, 0.0f}));
}

TEST_F(Transforms, childrenAreInJoinOrderAndTheLastIsTheTopOfTheStack) {
    GameObject& hold = Object("Hold");
    GameObject& other = Object("Other");
    GameObject& a = Object("A", {}, &hold);
    GameObject& b = Object("B", {}, &hold);
    GameObject& c = Object("C");
    // A and B join when they are made and C by a later SetParent; both ways append to the same
    // list.
    c.transform.SetParent(&hold);
    EXPECT_THAT(hold.transform.children(), ElementsAre(&a, &b, &c));
    EXPECT_EQ(hold.transform.GetChild(hold.transform.childCount() - 1), &c);
    // An index outside the list gives null. Asking an empty parent for its last child, index -1,
    // is therefore allowed, but the result has to be checked.
    EXPECT_EQ(hold.transform.GetChild(3), nullptr);
    EXPECT_EQ(hold.transform.GetChild(-1), nullptr);

    // Leaving closes the gap, so the order is B, C; coming back appends A instead of giving it its
    // old place.
    a.transform.SetParent(&other);
    a.transform.SetParent(&hold);
    EXPECT_THAT(hold.transform.children(), ElementsAre(&b, &c, &a)) << "rejoining goes on top";
    EXPECT_EQ(other.transform.childCount(), 0);
}

TEST_F(Transforms, anObjectCannotBecomeAChildOfItsOwnDescendant) {
    GameObject& root = Object("Root");
    GameObject& child = Object("Child", {}, &root);
    // Both calls are refused without any change. If one were accepted, the chain of parents would
    // form a loop, and a walk up to the root, like the one in the kept values test, would never
    // end.
    root.transform.SetParent(&child);
    root.transform.SetParent(&root);
    EXPECT_EQ(root.transform.parent(), nullptr);
    EXPECT_EQ(child.transform.parent(), &root);
}

TEST_F(Transforms, movingUnderAHiddenParentDisablesAndBackEnables) {
    GameObject& closed = Object("Closed Panel");
    closed.SetActive(false);
    auto& probe = ObjectWith<Probe>("Label");
    probe.label = "Label";
    probe.log = &log;
    Load();
    // Drops what was logged up to here, so only the two moves below are compared.
    log.clear();

    // The probe's own active setting is not touched; only the state inherited from the parent
    // changes, and it changes inside SetParent.
    probe.transform().SetParent(&closed);
    probe.transform().SetParent(nullptr);
    EXPECT_THAT(log, ElementsAre("Label.OnDisable", "Label.OnEnable"));
    // The fixture's log is destroyed before the base fixture is, and the probe may still receive
    // calls after that. Clearing the pointer keeps it from writing into a dead vector.
    probe.log = nullptr;
}

TEST(Axes, aPositiveYawTurnsForwardFromZTowardX) {
    const glm::quat yaw = EulerDegrees({0, 90, 0});
    EXPECT_TRUE(Near(yaw * glm::vec3{0, 0, 1}, {1, 0, 0}));
    EXPECT_TRUE(Near(yaw * glm::vec3{1, 0, 0}, {0, 0, -1}));
    // Pitch turns about +x, which takes +z to -y; looking up therefore needs a negative pitch.
    EXPECT_TRUE(Near(EulerDegrees({90, 0, 0}) * glm::vec3{0, 0, 1}, {0, -1, 0}))
        << "a positive pitch looks down";
}

struct EulerCase {
    glm::vec3 degrees;
    glm::vec3 readBack;  // each in 0..360
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, readsBackTheSameRotation) {
    const glm::vec3 read = ToEulerDegrees(EulerDegrees(GetParam().degrees));
    for (int axis = 0; axis < 3; ++axis) {
        // 0 and 360 are the same angle.
        const float difference = std::fmod(read[axis] - GetParam().readBack[axis] + 540.0f, 360.0f);
        // Adding 540 (360 + 180) keeps the value positive for any two angles in 0..360 and puts a
        // match at 180, far from the wrap. Reading 359.99 for 0 gives 899.99, which leaves 179.99
        // and passes.
        EXPECT_NEAR(difference, 180.0f, 1e-2f) << glm::to_string(read);
    }
}

// A half turn of yaw can also be written as (180, 0, 180), so that case fixes which form is
// returned. The case with three different angles depends on the order in which the axes are
// applied.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 90, 0}, {0, 90, 0}},
                      EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{30, 0, 0}, {30, 0, 0}},
                      EulerCase{{10, 20, 30}, {10, 20, 30}}, EulerCase{{0, 180, 0}, {0, 180, 0}}));

struct LookCase {
    glm::vec3 direction;
    // The expected direction has length 1, whatever the length of the one passed in.
    glm::vec3 forward;
};

class Look : public ::testing::TestWithParam<LookCase> {};

TEST_P(Look, rotationLooksAlongTheDirectionWithUpKeptUp) {
    const glm::quat look = LookRotation(GetParam().direction);
    EXPECT_TRUE(Near(look * glm::vec3{0, 0, 1}, GetParam().forward));
    // Zero has to be allowed: when looking straight up, the rotated up axis lies flat.
    EXPECT_GE((look * glm::vec3{0, 1, 0}).y, -kTolerance);
    EXPECT_NEAR((look * glm::vec3{1, 0, 0}).y, 0.0f, kTolerance) << "no roll";
}

// The last two cases have no unique answer. Straight up is parallel to the up axis, which leaves
// the sideways direction open, and a zero direction falls back to looking along +z.
INSTANTIATE_TEST_SUITE_P(
    Directions, Look,
    ::testing::Values(LookCase{{0, 0, 1}, {0, 0, 1}}, LookCase{{1, 0, 0}, {1, 0, 0}},
                      LookCase{{-3, 0, 0}, {-1, 0, 0}}, LookCase{{0, 0, -2}, {0, 0, -1}},
                      LookCase{{1, 0, 1}, glm::normalize(glm::vec3{1, 0, 1})},
                      LookCase{{0, -1, 1}, glm::normalize(glm::vec3{0, -1, 1})},
                      LookCase{{0, 5, 0}, {0, 1, 0}}, LookCase{{0, 0, 0}, {0, 0, 1}}));

// Ties the two helpers together, so a yaw and a look direction can be used in place of each other.
TEST(Axes, lookRotationAlongXIsAPositiveYaw) {
    EXPECT_TRUE(SameRotation(LookRotation({1, 0, 0}), EulerDegrees({0, 90, 0})));
}

class CameraProjection : public SceneFixture {
  protected:
    // Behind and above the origin, looking at it along +z and down, as the depot camera does.
    Camera& MakeCamera() {
        auto& camera = ObjectWith<Camera>("Main Camera", {0.0f, 10.0f, -10.0f});
        // The direction is the origin minus the camera's position, which looks down at 45 degrees.
        camera.transform().SetRotation(LookRotation({0.0f, -10.0f, 10.0f}));
        return camera;
    }
};

TEST_F(CameraProjection, putsTheLookedAtPointInTheScreenCentre) {
    Camera& camera = MakeCamera();
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    // The centre (540, 960) is that of a screen 1080 wide and 1920 high, so results are in pixels
    // of that size.
    EXPECT_NEAR(centre.x, 540.0f, 0.01f);
    EXPECT_NEAR(centre.y, 960.0f, 0.01f);
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3f) << "z: distance in front of the camera";
    EXPECT_EQ(Camera::Main(scene()), &camera);
}

// The joystick's right is world +x; seen by a camera looking along +z, +x must be on the right of
// the screen, or the courier would walk left when pushed right.
TEST_F(CameraProjection, showsTheCamerasRightOnTheRightAndUpHigher) {
    Camera& camera = MakeCamera();
    const glm::vec3 right = camera.WorldToScreenPoint({2, 0, 0});
    const glm::vec3 left = camera.WorldToScreenPoint({-2, 0, 0});
    const glm::vec3 above = camera.WorldToScreenPoint({0, 2, 0});
    EXPECT_GT(right.x, 540.0f);
    EXPECT_LT(left.x, 540.0f);
    // Both points are equally deep and the camera has no roll, so they share a height and lie
    // evenly around the middle.
    EXPECT_NEAR(right.y, left.y, 0.01f);
    // From the camera the point is at (0, -8, 10), which is 2 / sqrt(2), about 1.41, above the
    // line of sight.
    EXPECT_GT(above.y, 960.0f) << "origin of the screen is at the bottom left";
    EXPECT_NEAR(right.x - 540.0f, 540.0f - left.x, 0.01f);
}

TEST_F(CameraProjection, aPointBehindTheCameraHasANegativeDistance) {
    Camera& camera = MakeCamera();
    // The point is (0, 10, -10) from the camera, exactly opposite to its view, so the distance is
    // about -14.14. It lies on the line of sight, so the sign of z is what tells it from a point
    // in front.
    EXPECT_LT(camera.WorldToScreenPoint({0, 20, -20}).z, 0.0f);
}

}  // namespace
}  // namespace depot::testing
