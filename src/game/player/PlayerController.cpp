// PlayerController: movement, poses, the hover board and the carried stack.
#include "game/player/PlayerController.h"

#include <algorithm>

#include "game/production/IntervalTimer.h"
#include "game/production/PackageController.h"
#include "game/production/PackageKinds.h"
#include "platform/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/scenephysics/Collider.h"
#include "platform/ui/UiRect.h"

namespace depot {

namespace {
// glm's quaternion constructor takes w first, so this is no rotation at all.
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
}

void PlayerController::describe(Fields& f) {
    f.scene("joystick", joystick);
    f.scene("animator", animator);
    f.scene("joyStickValue", joyStickValue);
    f.scene("speed", speed);
    f.state("hoverBoardSpeed", hoverBoardSpeed);
    f.scene("holdPlace", holdPlace);
    f.scene("maxUI", maxUI);
    f.scene("hoverBoard", hoverBoard);
    f.scene("maxHold", maxHold);
    f.scene("audioSource", audioSource);
    f.state("_gameManager", _gameManager);
    f.state("_waitTime", _waitTime);
    f.state("_elapsed", _elapsed);
    f.state("onHoverBoard", onHoverBoard);
    f.scene("defaultY", defaultY);
    f.scene("onHoverBoardY", onHoverBoardY);
    f.state("_insideReadyPackagesStock", _insideReadyPackagesStock);
    f.scene("yAxisUp", yAxisUp);
    f.state("_selectedStockTable", _selectedStockTable);
    f.method("EnableHoverBoard", [this] { EnableHoverBoard(); });
    f.method("DisableHoverBoard", [this] { DisableHoverBoard(); });
}

// The label is placed once: the camera keeps a fixed offset and never turns, so his screen
// point does not change.
void PlayerController::Start() {
    // Neither log message below stops the component. Each method tests the references it uses, so
    // a courier without a holdPlace still walks, but counts 0 packages and lifts none.
    _gameManager = scene().FindObjectOfType<GameManager>();
    navigation_ = NavigationSystem::Find(scene());
    if (!_gameManager || !joystick || !holdPlace) {
        Log::Error("The courier '{}' needs a GameManager in the scene, a joystick and a holdPlace",
                   gameObject().Path());
    }
    if (!animator || !maxUI || !hoverBoard || !audioSource) {
        Log::Error(
            "The courier '{}' lacks an animator, maxUI, hoverBoard or audioSource; those "
            "parts do nothing",
            gameObject().Path());
    }
    const Camera* camera = Camera::Main(scene());
    GameObject* label = maxUI.get();
    if (camera && label) {
        const glm::vec3 screenPoint =
            camera->WorldToScreenPoint(transform().position() + glm::vec3{0, kMaxLabelHeight, 0});
        if (auto* rect = label->GetComponent<UiRect>()) {
            rect->anchor = glm::vec2{0.0f};
            rect->offset = glm::vec2{screenPoint.x, screenPoint.y};
        }
    }
}

// Moves first, then picks the pose, then lifts, so a package lifted in this step changes the pose
// only in the next one. The timer is asked second in its condition, so _elapsed grows only while
// he is at a stock table. With steps of 0.02 seconds, the eighth brings it to 0.16, past 0.15: one
// lift is tried and 0.01 is kept.
void PlayerController::FixedUpdate() {
    const bool deflected = Move();
    const GameManager* gameManager = _gameManager.get();
    const bool panelOpen = gameManager && gameManager->opnedUI;
    const bool fingerDown = gameManager && gameManager->isClicked;
    // While a panel is open, only a stick past the dead zone counts as moving; otherwise a finger
    // held down is enough, even if the stick is too close to its centre to move him. On the hover
    // board he keeps a standing pose while he glides.
    ChoosePose((panelOpen ? deflected : fingerDown) && !onHoverBoard);
    if (_insideReadyPackagesStock && TickInterval(_elapsed, _waitTime, FixedDeltaTime())) {
        LiftPackage();
    }
}

bool PlayerController::PassesDeadZone(float horizontal, float vertical) const {
    // Each axis is tested alone and the limit itself passes. With 0.2, the stick at (0.2, 0) moves
    // him, but (0.15, 0.15) does not, although it is about 0.21 from the centre.
    return vertical >= joyStickValue || vertical <= -joyStickValue || horizontal >= joyStickValue ||
           horizontal <= -joyStickValue;
}

bool PlayerController::Move() {
    const Joystick* stick = joystick.get();
    if (!stick) {
        return false;
    }
    const float vertical = stick->Vertical();
    const float horizontal = stick->Horizontal();
    if (!PassesDeadZone(horizontal, vertical)) {
        return false;
    }
    // Stick right is world +x and stick up is world +z. The vector is not normalised, so half a
    // deflection gives half a step. While joyStickValue is above 0, the dead zone test also keeps
    // it from being zero, which would give no direction to face.
    const glm::vec3 direction{horizontal, 0.0f, vertical};
    Transform& own = transform();
    // Half of the remaining turn is made each step: 90 degrees off becomes 45, then 22.5.
    own.SetRotation(glm::slerp(own.rotation(), LookRotation(direction), kTurnPerStep));
    // On foot the factor is 0.06, on the board 0.06 + 0.04 = 0.10. The clamp keeps a negative sum
    // from driving him backwards and a large one from exceeding the stick's own vector.
    const float step = std::clamp(speed + hoverBoardSpeed, 0.0f, 1.0f);
    const glm::vec3 from = own.position();
    glm::vec3 to = from + direction * step;
    if (NavigationSystem* navigation = navigation_.get()) {
        const glm::vec3 onSurface = navigation->MoveAlongSurface(from, to);
        // Only x and z come from the walkable surface. Keeping his own y preserves the height that
        // SetHeight gave him, on foot or on the board.
        to = glm::vec3{onSurface.x, from.y, onSurface.z};
    }
    own.SetPosition(to);
    return true;
}

// The four conditions exclude each other, so exactly one flag is true after each call.
void PlayerController::ChoosePose(bool moving) {
    Animator* pose = animator.get();
    if (!pose) {
        return;
    }
    const bool carrying = carriedCount() > 0;
    pose->SetBool(kRun, moving && !carrying);
    pose->SetBool(kRunHold, moving && carrying);
    pose->SetBool(kStand, !moving && !carrying);
    pose->SetBool(kStandHold, !moving && carrying);
}

// Counts the direct children of holdPlace. HandOverPackage sets the parent at once, so a package
// still flying to the stack already counts toward maxHold.
int PlayerController::carriedCount() const {
    const GameObject* hold = holdPlace.get();
    return hold ? hold->transform.childCount() : 0;
}

// The speed and height are assigned, not added, so a repeated call changes nothing more.
void PlayerController::EnableHoverBoard() {
    onHoverBoard = true;
    hoverBoardSpeed = kHoverBoardSpeed;
    SetHeight(onHoverBoardY);
    if (GameObject* board = hoverBoard.get()) {
        board->SetActive(true);
    }
}

void PlayerController::DisableHoverBoard() {
    onHoverBoard = false;
    hoverBoardSpeed = 0.0f;
    SetHeight(defaultY);
    if (GameObject* board = hoverBoard.get()) {
        board->SetActive(false);
    }
}

// Changes only the local y, so he can switch height in mid-walk without a sideways jump.
void PlayerController::SetHeight(float localY) {
    glm::vec3 position = transform().localPosition();
    position.y = localY;
    transform().SetLocalPosition(position);
}

void PlayerController::OnTriggerEnter(Collider& other) {
    GameObject& entered = other.gameObject();
    if (entered.CompareTag(kBonusPackageKind.newTag)) {
        TakeBonusPackage(entered);
    } else if (entered.CompareTag(tags::kBonusRoom)) {
        if (GameObject* label = maxUI.get()) {
            // Entering the gift room is where this class can hide the label again, because
            // CheckMax only turns it on.
            label->SetActive(carriedCount() >= maxHold);
        }
    }
}

// The table and the flag are set on every stay call, not once on entry. If he leaves one of two
// overlapping tables, the next stay call from the other sets the flag again.
void PlayerController::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPackagesStockTable)) {
        _selectedStockTable = &other.gameObject();
        _insideReadyPackagesStock = true;
        CheckMax();
    }
}

void PlayerController::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPackagesStockTable)) {
        // The table reference is left set; LiftPackage does not run until a stay call has renewed
        // both.
        _insideReadyPackagesStock = false;
    }
}

void PlayerController::LiftPackage() {
    GameObject* table = _selectedStockTable.get();
    GameObject* hold = holdPlace.get();
    if (!table || !hold || table->transform.childCount() == 0 || carriedCount() >= maxHold) {
        return;
    }
    // Takes the table's last child. If that one is not ready yet, nothing is lifted, even when
    // packages before it are.
    GameObject& package = *table->transform.GetChild(table->transform.childCount() - 1);
    auto* controller = package.GetComponent<PackageController>();
    if (!controller || !controller->isReady) {
        return;
    }
    package.transform.SetLocalPosition(package.transform.localPosition() +
                                       glm::vec3{0.0f, kLiftRaise, 0.0f});
    if (AudioSource* sound = audioSource.get()) {
        sound->Play();
    }
    // Counted before the hand-over, which would add this package to the count. With 2 carried and
    // a spacing of 0.5 the new one goes to y = 1.0; counting afterwards would leave a gap.
    const int below = carriedCount();
    HandOverPackage(package, *hold, glm::vec3{0.0f, yAxisUp * static_cast<float>(below), 0.0f},
                    HandOverPath::arc);
    CheckMax();
}

void PlayerController::TakeBonusPackage(GameObject& package) {
    GameObject* hold = holdPlace.get();
    if (!hold || carriedCount() >= maxHold) {
        return;
    }
    // Must come before the hand-over, while the package still lies at its original place. The
    // position is passed by value because the routine outlives this call and the package travels
    // on with him.
    StartRoutine(RespawnBonusPackage(package.transform.position()));
    package.tag = std::string(kBonusPackageKind.readyTag);
    if (auto* trigger = package.GetComponent<Collider>()) {
        trigger->enabled = false;  // taken: nothing needs to meet it any more
    }
    if (AudioSource* sound = audioSource.get()) {
        sound->Play();
    }
    const int below = carriedCount();
    HandOverPackage(package, *hold, glm::vec3{0.0f, yAxisUp * static_cast<float>(below), 0.0f},
                    HandOverPath::straight);
    CheckMax();
}

// Shows the label when the stack is full; never hides it.
void PlayerController::CheckMax() {
    GameObject* label = maxUI.get();
    if (label && carriedCount() >= maxHold) {
        label->SetActive(true);
    }
}

Routine PlayerController::RespawnBonusPackage(glm::vec3 position) {
    co_await Wait(kBonusRespawnSeconds);
    // The template is looked up after the wait, so the one set at that moment is copied.
    const GameManager* gameManager = _gameManager.get();
    GameObject* original = gameManager ? gameManager->bonusTemplate.get() : nullptr;
    if (!original) {
        Log::Error("No bonusTemplate on the GameManager; the bonus package is not made again");
        co_return;
    }
    scene().Instantiate(*original, position, kIdentity);
}

}  // namespace depot
