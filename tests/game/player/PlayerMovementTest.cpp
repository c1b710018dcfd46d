// The courier's movement by the joystick: the dead zone, the halfway turn, the step factor, the
// four poses and the hover board.
#include <string>

#include <gtest/gtest.h>

#include "PlayerTestScene.h"
#include "game/player/CameraMovements.h"
#include "platform/scenenav/NavSurface.h"
#include "platform/scenenav/NavigationSystem.h"

namespace depot {
namespace {

using testing::PlayerTestScene;

// Checks the courier's movement in fixed physics steps: a test sets the joystick, runs steps and
// compares position, facing or animator flags with values worked out by hand. The base speed is
// 0.06 m per step, and the hover board adds 0.04. The pose cases set the manager's flags directly
// instead of pressing a pointer. The navigation tests add a floor and a wall to the same courier
// and check that open ground changes nothing while obstacles and edges hold him back.
class PlayerMovement : public PlayerTestScene {
  protected:
    glm::vec3 position() const { return courier->transform().position(); }
};

TEST_F(PlayerMovement, joystickInsideTheDeadZoneNeitherMovesNorTurns) {
    MakeCourier();
    // The dead zone applies to each axis and not to the length of the vector: (0.19, 0.19) is
    // about 0.27 long and still does nothing.
    input().SetJoystick(0.19f, 0.19f);
    PhysicsStep(3);
    EXPECT_EQ(position(), glm::vec3(0.0f));
    EXPECT_EQ(courier->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(PlayerMovement, joystickAtTheDeadZoneStepsItsShareOfTheSpeed) {
    MakeCourier();
    input().SetJoystick(0.2f, 0.0f);
    PhysicsStep();
    // The limit itself counts as deflected, and the step scales with the stick: 0.2 * 0.06 =
    // 0.012.
    EXPECT_NEAR(position().x, 0.2f * 0.06f, 1e-6f);
    EXPECT_EQ(position().z, 0.0f);
}

TEST_F(PlayerMovement, turnsHalfwayTowardHisDirectionEveryStep) {
    MakeCourier();
    input().SetJoystick(-1.0f, 0.0f);
    PhysicsStep();
    const glm::vec3 forward = courier->transform().forward();
    // He starts facing +z and aims at -x, 90 degrees away. The first step turns him 45 degrees,
    // the second half of the remaining 45. His position moves along the stick at full speed from
    // the first step, whatever way he faces.
    EXPECT_NEAR(forward.x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.70710678f, 1e-5f);
    EXPECT_NEAR(position().x, -0.06f, 1e-6f);
    PhysicsStep();
    EXPECT_NEAR(courier->transform().forward().x, -0.92387953f, 1e-5f);  // 67.5 degrees
    EXPECT_NEAR(position().x, -0.12f, 1e-6f);
}

TEST_F(PlayerMovement, stepFactorAboveOneGivesExactlyTheJoystickVector) {
    MakeCourier();
    // With the board's 0.04 the factor would be 1.03. It is held at 1, so x is 0.5 and not 0.515.
    courier->speed = 0.99f;
    courier->EnableHoverBoard();
    input().SetJoystick(0.5f, -0.6f);
    PhysicsStep();
    EXPECT_NEAR(position().x, 0.5f, 1e-6f);
    EXPECT_NEAR(position().z, -0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(position().y, 0.3f);  // the board's height, unchanged by moving
}

TEST_F(PlayerMovement, hoverBoardAddsItsSpeedAndEnablingTwiceIsLikeOnce) {
    MakeCourier();
    Load();
    courier->EnableHoverBoard();
    // The second call must not add up: the speed stays 0.04 and not 0.08, the height 0.3 and not
    // 0.6.
    courier->EnableHoverBoard();
    EXPECT_TRUE(courier->onHoverBoard);
    EXPECT_FLOAT_EQ(courier->hoverBoardSpeed, 0.04f);
    EXPECT_FLOAT_EQ(courier->transform().localPosition().y, 0.3f);
    EXPECT_TRUE(courier->hoverBoard->activeSelf());
    input().SetJoystick(1.0f, 0.0f);
    PhysicsStep();
    // 0.06 of his own plus 0.04 from the board.
    EXPECT_NEAR(position().x, 0.1f, 1e-6f);
    courier->DisableHoverBoard();
    EXPECT_FALSE(courier->onHoverBoard);
    EXPECT_EQ(courier->hoverBoardSpeed, 0.0f);
    EXPECT_EQ(courier->transform().localPosition().y, 0.0f);
    EXPECT_FALSE(courier->hoverBoard->activeSelf());
}

struct PoseCase {
    std::string name;
    bool panelOpen;
    bool fingerDown;
    float joystick;
    bool onBoard;
    int carrying;
    std::string pose;
};

class PlayerPose : public PlayerTestScene, public ::testing::WithParamInterface<PoseCase> {};

// With no panel open the finger decides between running and standing, even if the stick is
// centred; with a panel open the stick decides and the finger is ignored. Carrying selects the
// Hold variant, and on the board he stands even while moving.
TEST_P(PlayerPose, setsExactlyOnePose) {
    const PoseCase& c = GetParam();
    MakeCourier();
    for (int i = 0; i < c.carrying; ++i) {
        Object("Carried " + std::to_string(i), {}, courier->holdPlace.get());
    }
    Load();
    gameManager->opnedUI = c.panelOpen;
    gameManager->isClicked = c.fingerDown;
    if (c.onBoard) {
        courier->EnableHoverBoard();
    }
    input().SetJoystick(c.joystick, 0.0f);
    PhysicsStep();
    // Checking the four flags together also catches an old pose left on beside the new one.
    for (const char* pose : {"run", "runHold", "stand", "standHold"}) {
        EXPECT_EQ(courier->animator->GetBool(pose), pose == c.pose) << pose;
    }
}

// The last argument names each case by its name field, which must be unique and made of letters,
// digits or underscores for GoogleTest to accept it.
INSTANTIATE_TEST_SUITE_P(
    Poses, PlayerPose,
    ::testing::Values(PoseCase{"fingerDownStickCentred", false, true, 0.0f, false, 0, "run"},
                      PoseCase{"fingerDownCarrying", false, true, 1.0f, false, 1, "runHold"},
                      PoseCase{"fingerUpStickDeflected", false, false, 1.0f, false, 0, "stand"},
                      PoseCase{"fingerUpCarrying", false, false, 0.0f, false, 3, "standHold"},
                      PoseCase{"panelStickDeflected", true, false, 1.0f, false, 0, "run"},
                      PoseCase{"panelStickCentredFingerDown", true, true, 0.0f, false, 0, "stand"},
                      PoseCase{"panelCarryingDeflected", true, false, -0.5f, false, 2, "runHold"},
                      PoseCase{"boardMovingCarrying", false, true, 1.0f, true, 2, "standHold"},
                      PoseCase{"boardPanelMoving", true, false, 1.0f, true, 0, "stand"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayerMovement, cameraKeepsItsOffsetWithoutTurning) {
    MakeCourier({1.0f, 0.0f, 2.0f});
    auto& camera = ObjectWith<CameraMovements>("Camera", {1.0f, 10.0f, -6.0f});
    camera.transform().SetRotation(EulerDegrees({50.0f, 0.0f, 0.0f}));
    const glm::quat turned = camera.transform().rotation();
    camera.trackPosition = &courier->gameObject();
    input().SetJoystick(1.0f, 1.0f);
    PhysicsStep(10);
    // The offset is camera minus courier at the start: (1, 10, -6) - (1, 0, 2) = (0, 10, -8). It
    // must still hold after ten steps in which the courier moves and turns.
    EXPECT_EQ(camera.offset, glm::vec3(0.0f, 10.0f, -8.0f));
    const glm::vec3 gap = camera.transform().position() - position();
    EXPECT_NEAR(gap.x, 0.0f, 1e-5f);
    EXPECT_NEAR(gap.y, 10.0f, 1e-5f);
    EXPECT_NEAR(gap.z, -8.0f, 1e-5f);
    EXPECT_EQ(camera.transform().rotation(), turned);
}

// A 20 x 20 m floor with a wall along x at z = 2 (0.4 m thick); the courier starts at the origin.
class PlayerOnNavigation : public PlayerMovement {
  protected:
    void MakeDepot() {
        MakeCourier();
        // The slab is 0.5 thick and centred at -0.25, so its top lies at y = 0, the courier's
        // height.
        GameObject& floor = Object("Floor", {0.0f, -0.25f, 0.0f});
        auto& slab = floor.AddComponent<NavSurface>();
        slab.kind = NavSurfaceKind::Walkable;
        slab.size = {20.0f, 0.5f, 20.0f};
        floor.AddComponent<NavigationSystem>();
        GameObject& wall = Object("Wall", {0.0f, 0.5f, 2.0f});
        wall.AddComponent<NavSurface>().size = {10.0f, 1.0f, 0.4f};
    }
};

TEST_F(PlayerOnNavigation, stepsAndTurnsOnOpenFloorAreExactlyThoseWithoutNavigation) {
    MakeDepot();
    input().SetJoystick(-0.6f, -0.5f);
    glm::vec3 expected{0.0f};
    for (int step = 0; step < 40; ++step) {
        PhysicsStep();
        // The sum is built step by step, since exact float equality needs the same rounding as the
        // courier's own additions. The path ends near (-1.44, -1.2), well away from the wall and
        // the edges.
        expected += glm::vec3{-0.6f, 0.0f, -0.5f} * 0.06f;
        ASSERT_EQ(position().x, expected.x) << "step " << step;
        ASSERT_EQ(position().z, expected.z) << "step " << step;
        ASSERT_EQ(position().y, 0.0f);
    }
}

TEST_F(PlayerOnNavigation, slidesAlongAWallInsteadOfPassingThroughIt) {
    MakeDepot();
    input().SetJoystick(0.0f, 1.0f);
    PhysicsStep(100);  // 6 m straight at the wall
    // The wall's near face is at 2 - 0.2 = 1.8; less the radius of 0.4 and with 0.05 of slack, he
    // must stop before 1.45.
    EXPECT_LT(position().z, 1.8f - 0.4f + 0.05f) << "kept an agent radius off the wall";
    EXPECT_GT(position().z, 1.0f);
    const float stoppedAt = position().z;
    input().SetJoystick(0.7f, 0.7f);
    PhysicsStep(50);
    // Unhindered, 50 steps of 0.7 * 0.06 would take him 2.1 m along x. That still lies beside the
    // wall, which reaches to x = 5, so he cannot get round its end.
    EXPECT_GT(position().x, 1.5f) << "he slides along it";
    EXPECT_LE(position().z, stoppedAt + 1e-3f);
}

TEST_F(PlayerOnNavigation, staysOnTheFloorAtItsEdge) {
    MakeDepot();
    input().SetJoystick(-1.0f, 0.0f);
    PhysicsStep(300);  // 18 m toward an edge 10 m away
    EXPECT_GT(position().x, -10.0f);
    EXPECT_LT(position().x, -9.0f);
}

}  // namespace
}  // namespace depot
