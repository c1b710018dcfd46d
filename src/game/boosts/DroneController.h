// DroneController: one drone, granted for a rewarded video. Six times it flies, level at its
// own height and in straight lines, to a random gift spot, where a gift box ("Bonus Package")
// appears 5 below it and rises into its hold; then it flies to the next open port of the shared
// cycle and hovers there until the car at that port takes the box (CarManager starts the next
// trip). A second after the sixth box is taken it hides for good. A drone whose port is no
// longer open, or whose port has had no car ready to take the box for a minute, goes on to the
// next open port; with no port open it keeps its box and waits for one.
// Depends on: DronesManager, GameManager, PackageController, StepToward, PackageKinds.
#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/boosts/DronesManager.h"
#include "game/core/GameManager.h"
#include "platform/scene/Component.h"

namespace depot {

class DroneController : public ComponentOf<DroneController> {
  public:
    static constexpr std::string_view kTypeName = "DroneController";
    static constexpr double kTripPauseSeconds = 1.0;  // before each flight
    static constexpr float kBoxDrop = 5.0f;           // the box appears this far below the drone
    static constexpr float kMaxHoverSeconds = 60.0f;  // at a port with no car taking the box
    static constexpr double kPortRetrySeconds = 1.0;  // while no port is open

    ObjectRef giftBoxTemplate;
    ObjectRef holdPosition;
    Ref<GameManager> _gameManager;
    Ref<DronesManager> _dronesManager;
    glm::vec3 targetPosition{0.0f};
    bool move = false;
    float speed = 0.0f;  // world units per physics step
    float rotationSpeed = 0.0f;
    int carIndex = 0;
    int giftIndex = 0;
    int currentDeliver = 0;
    ObjectRef target;
    bool isMovingToCar = false;
    bool boxLoaded = false;

    void describe(Fields& f) override;

    void Start() override;
    void FixedUpdate() override;

    // A drone that hid after its trips starts them again from `position`, as a new one would.
    void FlyAgain(glm::vec3 position, glm::quat rotation);

    // Started by the drone before its first frame and by a car each time it takes the box.
    Routine SetNextPackagePosition();
    Routine SetNexTCar();
    void LoadPackage();

    bool CarriesBox() const;

  private:
    void Fly();
    // Heads for the next open port; false when none is open.
    bool FlyToNextPort();
    bool TargetPortOpen() const;
    glm::vec3 AtOwnHeight(const GameObject& place) const;

    int maxDeliver = 6;
    float _hoverElapsed = 0.0f;
};

}  // namespace depot
