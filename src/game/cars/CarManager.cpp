// CarManager: loading from the courier, paying, and sending the full car away.
#include "game/cars/CarManager.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>
#include <string>

#include "game/ads/MyAdsManager.h"
#include "game/boosts/DroneController.h"
#include "game/cars/CarController.h"
#include "game/core/GameEventPost.h"
#include "game/player/PlayerController.h"
#include "game/production/IntervalTimer.h"
#include "game/production/PackageController.h"
#include "game/production/PackageKinds.h"
#include "game/progression/TasksManager.h"
#include "game/workers/TargetSetter.h"
#include "game/workers/WelcomeBack.h"
#include "game/workers/WorkerController.h"
#include "game/workers/WorkersManager.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

void CarManager::describe(Fields& f) {
    f.scene("carLoadPlace", carLoadPlace);
    f.state("carPort", carPort);
    f.state("droneHoldPlace", droneHoldPlace);
    f.state("_playerController", _playerController);
    f.state("_loadPlayerPackages", _loadPlayerPackages);
    f.state("_loadWorkerPackages", _loadWorkerPackages);
    f.state("_carOnTheMove", _carOnTheMove);
    f.state("_loadDronesPackages", _loadDronesPackages);
    f.scene("carController", carController);
    f.state("_currentPackagesCount", _currentPackagesCount);
    f.state("gameManager", gameManager);
    f.state("isReadyToLoad", isReadyToLoad);
    f.scene("orangesTextUI", orangesTextUI);
    f.scene("packagesPositions", packagesPositions);
    f.scene("maxCapacity", maxCapacity);
    f.state("_waitTime", _waitTime);
    f.state("_elapsed", _elapsed);
    f.state("workersManager", workersManager);
    f.state("_selectedWorker", _selectedWorker);
    f.state("selectedDrone", selectedDrone);
}

void CarManager::KnowDepot(PlayerController* courier, GameManager* wallet, WorkersManager* workers,
                           WelcomeBack* away) {
    _playerController = courier;
    gameManager = wallet;
    workersManager = workers;
    welcomeBack_ = away;
    // Set even when some of the four are null, so Start does not search again for parts that the
    // factory did not find.
    knowsDepot_ = true;
}

void CarManager::Start() {
    // Only a car that nobody told searches the scene; the factory tells its cars as it makes them.
    if (!knowsDepot_) {
        KnowDepot(
            scene().FindObjectOfType<PlayerController>(), scene().FindObjectOfType<GameManager>(),
            scene().FindObjectOfType<WorkersManager>(), scene().FindObjectOfType<WelcomeBack>());
    }
    if (!carLoadPlace || !carController || !_playerController || !gameManager) {
        Log::Error(
            "The car '{}' needs a carLoadPlace, a carController, and a courier and a "
            "GameManager in the scene; it is not loaded",
            gameObject().Path());
    }
    // A negative capacity is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned number and log an error for a car that needs no slots.
    if (packagesPositions.size() < static_cast<std::size_t>(std::max(maxCapacity, 0))) {
        Log::Error(
            "The car '{}' has {} packagesPositions for a capacity of {}; the last slot is "
            "shared by the rest",
            gameObject().Path(), packagesPositions.size(), maxCapacity);
    }
}

// A worker inside keeps the courier waiting.
void CarManager::FixedUpdate() {
    const PlayerController* courier = _playerController.get();
    // All carriers share _elapsed, so the order of the tests decides who is served. The courier's
    // timer runs only while he carries something and no worker is inside: the tests before
    // TickInterval cut the expression short, and time spent with empty hands does not count toward
    // the next package.
    if (_loadWorkerPackages) {
        if (TickInterval(_elapsed, _waitTime, FixedDeltaTime())) {
            LoadFromWorker();
        }
    } else if (_loadPlayerPackages && courier && courier->carriedCount() >= 1 &&
               TickInterval(_elapsed, _waitTime, FixedDeltaTime())) {
        LoadFromPlayer();
    }
    // The drone runs the same timer, so with another carrier inside it ticks twice a step.
    if (_loadDronesPackages && TickInterval(_elapsed, _waitTime, FixedDeltaTime())) {
        LoadFromDrone();
    }
}

void CarManager::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPortStopPosition)) {
        // LeaveWhenFull later passes this stop position to WorkersManager, to name the port whose
        // workers must turn away.
        carPort = &other.gameObject();
    }
}

// The flags are renewed for as long as a carrier stays inside. With two workers in the trigger the
// one reported last is unloaded, and when one of them leaves, which clears the flag, the next
// report of the other sets it again.
void CarManager::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag(tags::kWorker)) {
        _selectedWorker = &other.gameObject();
        _loadWorkerPackages = true;
        return;
    }
    if (other.gameObject().CompareTag(tags::kDrone)) {
        selectedDrone = &other.gameObject();
        _loadDronesPackages = true;
        return;
    }
    if (!other.gameObject().CompareTag(tags::kPlayer)) {
        return;
    }
    _loadPlayerPackages = true;
    if (const PlayerController* courier = _playerController.get()) {
        if (GameObject* label = courier->maxUI.get()) {
            label->SetActive(false);
        }
    }
}

void CarManager::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayer)) {
        _loadPlayerPackages = false;
    } else if (other.gameObject().CompareTag(tags::kWorker)) {
        _loadWorkerPackages = false;
    }
    if (other.gameObject().CompareTag(tags::kDrone)) {
        _loadDronesPackages = false;
    }
}

// The children of the load place are the measure of how full the car is: they decide the next slot
// and the departure. _currentPackagesCount only feeds the label and the carSent event, so nothing
// but packages should be parented to the load place.
int CarManager::load() const {
    const GameObject* place = carLoadPlace.get();
    return place ? place->transform.childCount() : 0;
}

void CarManager::LoadFromPlayer() {
    GameObject* place = carLoadPlace.get();
    const PlayerController* courier = _playerController.get();
    GameObject* hold = courier ? courier->holdPlace.get() : nullptr;
    // An empty hold returns before LeaveWhenFull, so a courier with nothing to give cannot send a
    // car off.
    if (!place || !hold || hold->transform.childCount() == 0) {
        return;
    }
    if (load() < maxCapacity && isReadyToLoad) {
        // The last child is the top of the stack, so the courier's packages leave in the reverse
        // of their order in the hold.
        GameObject& package = *hold->transform.GetChild(hold->transform.childCount() - 1);
        package.transform.SetLocalPosition(package.transform.localPosition() +
                                           glm::vec3{0.0f, kTakeRaise, 0.0f});
        TakeIntoCar(package, Flight::arc, true);
    }
    // Also reached when nothing was taken, so a car that is already at its capacity still gets its
    // departure.
    LeaveWhenFull();
}

// The worker's top package glides straight into the car. A full car sends him on to the next
// port with what he still carries; an empty worker is sent back to a machine at every tick.
void CarManager::LoadFromWorker() {
    GameObject* worker = _selectedWorker.get();
    const WorkerController* loader = worker ? worker->GetComponent<WorkerController>() : nullptr;
    GameObject* hold = loader ? loader->holdPlace.get() : nullptr;
    GameObject* place = carLoadPlace.get();
    // A missing worker or WorkerController leaves hold null as well, so this test also covers the
    // use of loader further down.
    if (!hold || !place) {
        return;
    }
    if (hold->transform.childCount() >= 1 && load() < maxCapacity && isReadyToLoad) {
        GameObject& package = *hold->transform.GetChild(hold->transform.childCount() - 1);
        // The away counter only records what workers bring in; the wallet is paid separately, in
        // TakeIntoCar. A tag without a price counts as 0.
        if (WelcomeBack* away = welcomeBack_.get()) {
            away->CountWorkerIncome(MoneyForTag(package.tag).value_or(0));
        }
        TakeIntoCar(package, Flight::straight, false);
    }
    TargetSetter* steering = loader->targetSetter.get();
    // Both counts are read again after the transfer. With a capacity of 6, a load of 5 and a
    // worker holding 3, one package goes in, the load reaches 6, the car is sent off and he takes
    // the other 2 to the next port. Had he held just 1, he would go to a machine instead.
    // _carOnTheMove is shared with LeaveWhenFull, so whoever fills the car, MoveCar starts once.
    if (load() >= maxCapacity && !_carOnTheMove) {
        _carOnTheMove = true;
        StartRoutine(MoveCar());
        if (steering && hold->transform.childCount() > 0) {
            steering->StartRoutine(steering->SetNextPort());
        }
    }
    if (steering && hold->transform.childCount() == 0) {
        steering->StartRoutine(steering->SetNextMachine());
    }
}

// A drone's box is the first child of its hold; taking it sends the drone for its next box.
void CarManager::LoadFromDrone() {
    GameObject* place = carLoadPlace.get();
    GameObject* droneObject = selectedDrone.get();
    auto* drone = droneObject ? droneObject->GetComponent<DroneController>() : nullptr;
    if (!place || !drone) {
        return;
    }
    if (load() < maxCapacity && isReadyToLoad) {
        droneHoldPlace = drone->holdPosition;
        GameObject* hold = droneHoldPlace.get();
        // The drone is sent on only after a box was really taken; one with an empty hold, or at a
        // full car, gets no new order here.
        if (hold && hold->transform.childCount() > 0) {
            TakeIntoCar(*hold->transform.GetChild(0), Flight::arc, false);
            drone->StartRoutine(drone->SetNextPackagePosition());
        }
    }
    // Filling the car from a drone, as from the courier, turns the workers bound for this port
    // to the next one (WorkersManager.SetNextCar with carPort) before the car leaves.
    LeaveWhenFull();
}

// The package goes into the next slot, keeping its world position, and is counted and paid at
// once, before it lands. Every caller has checked that the car has its load place.
void CarManager::TakeIntoCar(GameObject& package, Flight flight, bool showEarnedCoins) {
    // The slot must be chosen before the hand-over, because NextSlot counts the children already
    // in the car: with 3 inside, the new package gets index 3, the fourth slot. Counted
    // afterwards, it would skip one.
    const glm::vec3 slot = NextSlot();
    HandOverPackage(package, *carLoadPlace, slot,
                    flight == Flight::arc ? HandOverPath::arc : HandOverPath::straight);
    if (auto* controller = package.GetComponent<PackageController>()) {
        controller->IsMovingToCar = true;
    }
    CountLoaded();
    EarnedMoney(package.tag, showEarnedCoins);
}

// The slot of the next package; a car with too few slots stacks the rest on its last one.
glm::vec3 CarManager::NextSlot() {
    if (packagesPositions.empty()) {
        LogMissingReference(
            "packagesPositions",
            fmt::format("The car '{}' has no packagesPositions; packages go to its load place",
                        gameObject().Path()));
        // Slots are in the load place's own space, so zero is its origin.
        return glm::vec3{0.0f};
    }
    const auto index = static_cast<std::size_t>(load());
    // With 4 slots and a capacity of 6, the fifth and sixth packages have the indexes 4 and 5 and
    // both land on slot 3.
    if (index >= packagesPositions.size()) {
        LogMissingReference("packagesPositions slot",
                            fmt::format("The car '{}' has no slot {}; packages from there go to "
                                        "the last slot",
                                        gameObject().Path(), index));
        return packagesPositions.back();
    }
    return packagesPositions[index];
}

void CarManager::CountLoaded() {
    ++_currentPackagesCount;
    if (Text* label = orangesTextUI.get()) {
        label->text = std::to_string(_currentPackagesCount);
    }
}

void CarManager::LeaveWhenFull() {
    if (load() >= maxCapacity && !_carOnTheMove) {
        // Set before the routine starts: the car stays full through the 1 second wait, and the
        // loading ticks in that time would otherwise start more departures, each granting
        // experience.
        _carOnTheMove = true;
        if (WorkersManager* workers = workersManager.get()) {
            workers->SetNextCar(carPort);
        }
        StartRoutine(MoveCar());
    }
}

// The task event is counted for any tag, priced or not, and even without a wallet; only the
// payment needs both.
void CarManager::EarnedMoney(std::string_view tag, bool showEarnedCoins) {
    TasksManager::CountTaskEvent(TaskEvent::packageLoaded, tag);
    const std::optional<int> money = MoneyForTag(tag);
    GameManager* wallet = gameManager.get();
    if (money && wallet) {
        wallet->AddMoney(*money, showEarnedCoins);
    }
}

// Runs once for each car. Counted from the moment the car is full, StartMoving comes at 1 second,
// the wheels roll at 2, after the wait in DriveOff, and the car is removed at 11. That leaves
// about 9 seconds of driving, or 27 units at the default moveSpeed of 3, so a longer exit road
// needs a later removal.
Routine CarManager::MoveCar() {
    co_await Wait(kLeaveAfterFullSeconds);
    if (CarController* controller = carController.get()) {
        controller->StartMoving();
        PostGameEvent(*this, GameEventKind::carSent, fmt::format("port {}", controller->portNumber),
                      0, _currentPackagesCount);
    }
    // The removal is delayed, so the steps below still run. They and the removal do not depend on
    // a carController.
    scene().Destroy(gameObject(), kRemoveAfterLeavingSeconds);
    // The boost is checked as the car is sent, not as it is loaded: a boost that ends during the 1
    // second wait gives the single amount.
    const MyAdsManager* ads = MyAdsManager::instance.get();
    TasksManager::OnAddGameExp(ads && ads->doubleExpCountDown > 0.0f ? kDoubleLeavingExperience
                                                                     : kLeavingExperience);
    TasksManager::CountTaskEvent(TaskEvent::carSent, "");
}

}  // namespace depot
