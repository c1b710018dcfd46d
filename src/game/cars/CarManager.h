// CarManager: the loading place of a parked car. While the courier stands in the car's trigger
// it takes his top package every 0.15 seconds, tosses it into the car's next free slot, counts
// it and pays its money at once; a worker inside is unloaded the same way, with a straight move
// and no floating text, and keeps the courier waiting. When the car holds its capacity the
// workers bound for this port are turned to the next one (or the worker who filled it is sent
// on with what he still carries); it is sent away one second later, experience is granted, and
// the car is removed ten seconds after that.
// A drone hovering in the trigger gives its gift box the same way, on the same timer, paid
// without the floating text, and is sent off for its next box (DroneController).
// Depends on: platform/scene, platform/ui/Text, GameManager, PlayerController,
// PackageController, PackageKinds, CarController, TasksManager, MyAdsManager, WorkersManager,
// WorkerController, TargetSetter, WelcomeBack.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot {

class CarController;
class PlayerController;
class WelcomeBack;
class WorkersManager;

class CarManager : public ComponentOf<CarManager> {
  public:
    static constexpr std::string_view kTypeName = "CarManager";
    static constexpr float kTakeRaise = 0.5f;  // a taken package first rises this much
    static constexpr double kLeaveAfterFullSeconds = 1.0;
    static constexpr double kRemoveAfterLeavingSeconds = 10.0;
    // Experience for one full car, and while the double-experience boost runs.
    static constexpr int kLeavingExperience = 1;
    static constexpr int kDoubleLeavingExperience = 2;

    ObjectRef carLoadPlace;
    ObjectRef carPort;  // the port's stop position, learned while backing in
    // The hold of the drone being unloaded.
    ObjectRef droneHoldPlace;
    Ref<PlayerController> _playerController;
    bool _loadPlayerPackages = false;
    bool _loadWorkerPackages = false;
    bool _carOnTheMove = false;
    bool _loadDronesPackages = false;
    Ref<CarController> carController;
    int _currentPackagesCount = 0;
    Ref<GameManager> gameManager;
    bool isReadyToLoad = false;
    Ref<Text> orangesTextUI;
    std::vector<glm::vec3> packagesPositions;  // slots in carLoadPlace's space
    int maxCapacity = 0;
    float _waitTime = 0.15f;  // seconds between two packages
    float _elapsed = 0.0f;
    Ref<WorkersManager> workersManager;
    ObjectRef _selectedWorker;  // the worker inside, or last inside
    ObjectRef selectedDrone;

    void describe(Fields& f) override;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Pays for one loaded package by its tag; a tag that is not a ready kind pays nothing.
    void EarnedMoney(std::string_view tag, bool showEarnedCoins);
    // The depot's courier, wallet, workers and away counter (any may be missing), as the factory
    // found them once for all its cars: a car told of them before its start does not search the
    // scene for them, which costs a frame tens of thousands of instructions in a full depot.
    void KnowDepot(PlayerController* courier, GameManager* wallet, WorkersManager* workers,
                   WelcomeBack* away);

  private:
    int load() const;
    void LoadFromPlayer();
    void LoadFromWorker();
    void LoadFromDrone();
    // How a taken package travels to its slot: the pick-up arc or a straight glide.
    enum class Flight { arc, straight };
    void TakeIntoCar(GameObject& package, Flight flight, bool showEarnedCoins);
    glm::vec3 NextSlot();
    void CountLoaded();
    void LeaveWhenFull();
    Routine MoveCar();

    Ref<WelcomeBack> welcomeBack_;  // counts what the workers earn, where the level has one
    bool knowsDepot_ = false;       // told by KnowDepot, so Start does not search
};

}  // namespace depot
