// DroneController: the trips, the flight, the box and the hover at a port.
#include "game/boosts/DroneController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/production/PackageController.h"
#include "game/production/PackageKinds.h"
#include "game/production/StepToward.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {
constexpr float kMinTurnDistance = 1e-4f;  // closer than this, the drone keeps its heading
}

void DroneController::describe(Fields& f) {
    f.scene("giftBoxTemplate", giftBoxTemplate);
    f.scene("holdPosition", holdPosition);
    f.state("_gameManager", _gameManager);
    f.state("_dronesManager", _dronesManager);
    f.state("targetPosition", targetPosition);
    f.state("move", move);
    f.scene("speed", speed);
    f.scene("rotationSpeed", rotationSpeed);
    f.state("carIndex", carIndex);
    f.state("giftIndex", giftIndex);
    f.state("currentDeliver", currentDeliver);
    f.state("target", target);
    f.state("isMovingToCar", isMovingToCar);
    f.state("boxLoaded", boxLoaded);
    f.state("maxDeliver", maxDeliver);
    f.state("_hoverElapsed", _hoverElapsed);
}

// A missing reference is logged but does not stop the drone here: the first trip still starts, and
// without a manager SetNextPackagePosition hides the drone after its pause.
void DroneController::Start() {
    _gameManager = scene().FindObjectOfType<GameManager>();
    _dronesManager = scene().FindObjectOfType<DronesManager>();
    if (!_dronesManager || !giftBoxTemplate || !holdPosition) {
        Log::Error(
            "The drone '{}' needs a DronesManager in the scene, a giftBoxTemplate and a "
            "holdPosition",
            gameObject().Path());
    }
    StartRoutine(SetNextPackagePosition());
}

// Clears what the last run left behind while the drone is still hidden. After a full run
// currentDeliver stands at maxDeliver, so without the reset the routine started below would hide
// the drone again after one pause.
void DroneController::FlyAgain(glm::vec3 position, glm::quat rotation) {
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    targetPosition = position;
    move = false;
    giftIndex = 0;
    currentDeliver = 0;
    target = nullptr;
    isMovingToCar = false;
    boxLoaded = false;
    _hoverElapsed = 0.0f;
    gameObject().SetActive(true);
    StartRoutine(SetNextPackagePosition());
}

void DroneController::FixedUpdate() {
    if (move) {
        Fly();
        return;
    }
    // isMovingToCar stays true after arrival, so with move false it means standing at a port. Once
    // a car has taken the box, CarriesBox turns false and the hover clock rests until the next
    // trip.
    if (!isMovingToCar || !CarriesBox()) {
        return;
    }
    _hoverElapsed += FixedDeltaTime();
    // A closed port is left at once, an open one after kMaxHoverSeconds. With no port open the
    // call fails and is tried again on the next physics step, the box staying in the hold.
    if (!TargetPortOpen() || _hoverElapsed >= kMaxHoverSeconds) {
        FlyToNextPort();
    }
}

Routine DroneController::SetNextPackagePosition() {
    co_await Wait(kTripPauseSeconds);
    // The count is tested before a new trip is added, so the call after the sixth box finds 6 >= 6
    // and hides the drone.
    if (currentDeliver >= maxDeliver) {
        gameObject().SetActive(false);
        co_return;
    }
    DronesManager* manager = _dronesManager.get();
    const int spot = manager ? manager->SetGiftPosition() : DronesManager::kNone;
    GameObject* place = manager ? manager->GiftSpot(spot) : nullptr;
    if (!place) {
        Log::Error("The drone '{}' finds no gift spot; it stops", gameObject().Path());
        gameObject().SetActive(false);
        co_return;
    }
    // Counted once a spot is found; a failed draw uses up no trip.
    ++currentDeliver;
    giftIndex = spot;
    target = place;
    targetPosition = AtOwnHeight(*place);
    move = true;
    isMovingToCar = false;
    boxLoaded = false;
}

Routine DroneController::SetNexTCar() {
    co_await Wait(kTripPauseSeconds);
    // isMovingToCar is still false during these retries, so FixedUpdate leaves the search for a
    // port to this loop.
    while (!FlyToNextPort()) {
        co_await Wait(kPortRetrySeconds);
    }
}

void DroneController::LoadPackage() {
    // One box per trip: SetNextPackagePosition clears the flag when it sends the drone to the next
    // spot.
    if (boxLoaded) {
        return;
    }
    boxLoaded = true;
    const GameObject* box = giftBoxTemplate.get();
    GameObject* hold = holdPosition.get();
    if (box && hold) {
        // On arrival targetPosition is the drone's own place, so a drone at height 12 gets its box
        // at height 7.
        GameObject& gift =
            scene().Instantiate(*box, targetPosition - glm::vec3{0.0f, kBoxDrop, 0.0f},
                                glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
        gift.tag = std::string(kBonusPackageKind.readyTag);
        // From here on CarriesBox counts the gift as carried, even while it is still rising.
        gift.transform.SetParent(hold);
        gift.transform.SetRotation(glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
        if (auto* motion = gift.GetComponent<PackageController>()) {
            motion->packagePosition = glm::vec3{0.0f};
            motion->move = true;
        }
    }
    StartRoutine(SetNexTCar());
}

// Any child of the hold counts as a box, so the hold object must have no other children.
bool DroneController::CarriesBox() const {
    const GameObject* hold = holdPosition.get();
    return hold && hold->transform.childCount() > 0;
}

void DroneController::Fly() {
    const glm::vec3 position = transform().position();
    const glm::vec3 toward = targetPosition - position;
    // On top of the target there is no direction to take, and normalising a zero vector would give
    // an invalid rotation.
    if (glm::length(toward) > kMinTurnDistance) {
        transform().SetRotation(LookRotation(glm::normalize(toward)));
    }
    // speed is a distance per physics step, so no frame time is applied: at 0.2 a flight of 10
    // units takes 50 steps.
    const glm::vec3 next = StepToward(position, targetPosition, speed);
    transform().SetPosition(next);
    // An exact comparison, which relies on StepToward ending on the target itself. At a gift spot
    // the box is loaded; at a port the hover clock starts from zero.
    if (next == targetPosition) {
        move = false;
        _hoverElapsed = 0.0f;
        if (!isMovingToCar) {
            LoadPackage();
        }
    }
}

// When no port is open, target, targetPosition and move keep their values, so the drone stays
// where it is and the caller decides when to try again.
bool DroneController::FlyToNextPort() {
    _hoverElapsed = 0.0f;
    DronesManager* manager = _dronesManager.get();
    const int next = manager ? manager->SetNextCar() : DronesManager::kNone;
    GameObject* port = manager ? manager->Port(next) : nullptr;
    if (!port) {
        return false;
    }
    carIndex = next;
    target = port;
    targetPosition = AtOwnHeight(*port);
    move = true;
    isMovingToCar = true;
    return true;
}

bool DroneController::TargetPortOpen() const {
    const GameManager* manager = _gameManager.get();
    if (!manager || !target) {
        return false;
    }
    // Looks for the port object itself, not carIndex, because an index may name another port once
    // the list has changed.
    return std::find(manager->activePorts.begin(), manager->activePorts.end(), target) !=
           manager->activePorts.end();
}

glm::vec3 DroneController::AtOwnHeight(const GameObject& place) const {
    const glm::vec3 spot = place.transform.position();
    return {spot.x, transform().position().y, spot.z};
}

}  // namespace depot
