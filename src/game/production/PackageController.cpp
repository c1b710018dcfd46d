// PackageController: the package's four motion modes.
#include "game/production/PackageController.h"

#include "game/production/StepToward.h"
#include "platform/scene/GameObject.h"

namespace depot {

void PackageController::describe(Fields& f) {
    f.state("move", move);
    f.scene("moveInsidePackagingMachine", moveInsidePackagingMachine);
    f.state("isReady", isReady);
    f.scene("isMovingToPackagingMachine", isMovingToPackagingMachine);
    f.state("IsMovingToCar", IsMovingToCar);
    f.scene("isMovingToUnloadPlace", isMovingToUnloadPlace);
    f.state("pick", pick);
    f.state("packagePosition", packagePosition);
    f.scene("speed", speed);
    f.scene("outline", outline);
    f.state("finalePosition", finalePosition);
    f.state("moveType", moveType);
    f.scene("pickY", pickY);
}

// The arc runs on its own flag, beside the other three modes, of which at most one acts per step,
// the straight move first. The first-leg test in the condition matters: a package resting exactly
// at the arc's top must still enter StepArc to switch to the second leg.
void PackageController::FixedUpdate() {
    // Held at the arc's end point, nothing moves: most packages are, on a stack or in a car, so
    // this is asked before any call.
    if (pick &&
        !(gameObject().transform.localPosition() == packagePosition && moveType != kFirstMove)) {
        StepArc();
    }
    if (move) {
        StepStraightMove();
    } else if (moveInsidePackagingMachine) {
        // The target is set anew from the current position, so the slide has no end of its own and
        // lasts until its flag is cleared or a straight move takes over.
        const glm::vec3 position = transform().localPosition();
        transform().SetLocalPosition(
            StepToward(position, position + glm::vec3{kBeltStep, 0.0f, 0.0f}, speed));
    } else if (isMovingToUnloadPlace) {
        const glm::vec3 position = transform().localPosition();
        transform().SetLocalPosition(
            StepToward(position, position + glm::vec3{0.0f, 0.0f, -kUnloadSlideStep}, speed));
    }
}

void HandOverPackage(GameObject& package, GameObject& holder, glm::vec3 target, HandOverPath path) {
    package.transform.SetParent(&holder);
    package.transform.SetLocalRotation(glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
    auto* controller = package.GetComponent<PackageController>();
    if (!controller) {
        return;
    }
    // Both paths need the new parent set above, as the target and the start of the arc are read in
    // its space.
    if (path == HandOverPath::arc) {
        controller->SetPickPosition(target);
    } else {
        controller->packagePosition = target;
        controller->move = true;
    }
}

void PackageController::SetPickPosition(glm::vec3 target) {
    const glm::vec3 start = transform().localPosition();
    finalePosition = target;
    // From (0, 0, 0) to (2, 1, 0) with pickY 0.5 the top is (1, 1.5, 0). A start at y = 3 lies
    // above 1.5, so the top rises to 3.5.
    glm::vec3 top{(target.x + start.x) / 2.0f, target.y + pickY, (target.z + start.z) / 2.0f};
    if (start.y > top.y) {
        top.y = start.y + pickY;
    }
    packagePosition = top;
    pick = true;
    // Without this reset, a package that has flown before would still be on its second leg and go
    // straight to the top and stay there.
    moveType = kFirstMove;
}

// Up and across to the top, then down onto the end point; the end point holds it afterwards.
void PackageController::StepArc() {
    const glm::vec3 position = StepToward(transform().localPosition(), packagePosition, speed);
    transform().SetLocalPosition(position);
    // True once per arc, as moveType changes inside; so for a car the speed is doubled once per
    // arc, 1 becoming 2.
    if (position == packagePosition && moveType == kFirstMove) {
        moveType = kSecondMove;
        packagePosition = finalePosition;
        if (IsMovingToCar) {
            ClearOutline();
            speed *= kCarLegSpeedFactor;
        }
    }
}

void PackageController::StepStraightMove() {
    const glm::vec3 position = StepToward(transform().localPosition(), packagePosition, speed);
    transform().SetLocalPosition(position);
    if (position != packagePosition) {
        return;
    }
    move = false;
    // Readiness comes only on arrival, so the courier's LiftPackage refuses a package still on its
    // way to the table.
    if (isMovingToPackagingMachine) {
        isReady = true;
    }
    if (IsMovingToCar) {
        ClearOutline();
    }
}

void PackageController::ClearOutline() {
    if (Outline* effect = outline.get()) {
        effect->width = 0.0f;
    }
}

}  // namespace depot
