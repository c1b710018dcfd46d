// Autopilot: surveying the places, choosing a task, planning a path and steering along it.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "game/cars/CarController.h"
#include "game/cars/CarManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageController.h"
#include "game/production/StockTableManager.h"
#include "game/unlocks/PayZone.h"
#include "game/unlocks/UnlockMachine.h"
#include "game/unlocks/UnlockMachineWithRV.h"
#include "game/unlocks/UnlockPort.h"
#include "game/unlocks/UnlockPortWithRV.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {

// A place whose trigger the courier reached but never entered is left alone this long.
constexpr double kAvoidUnreachableSeconds = 10.0;
// Standing at a place this long without being inside its trigger makes it unreachable.
constexpr double kInsideTimeoutSeconds = 2.0;

float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2{a.x - b.x, a.z - b.z});
}

// The world centre of the object's trigger volume, or its position when it has none.
glm::vec3 TriggerCentre(const GameObject& object) {
    for (const auto& component : object.components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (collider && collider->shape.isTrigger && collider->enabled) {
            return object.transform.position() +
                   object.transform.rotation() * collider->shape.center;
        }
    }
    return object.transform.position();
}

bool Shown(const ObjectRef& display) {
    const GameObject* object = display.get();
    return !object || object->activeInHierarchy();
}

int ReadyPackages(const GameObject& table) {
    int ready = 0;
    for (const GameObject* package : table.transform.children()) {
        const auto* controller = package->GetComponent<PackageController>();
        if (controller && controller->isReady) {
            ++ready;
        }
    }
    return ready;
}

int CarLoad(const CarManager& car) {
    const GameObject* place = car.carLoadPlace.get();
    return place ? place->transform.childCount() : 0;
}

// The display of a zone that only shows it when it is on offer (the next port's zone).
const ObjectRef* ZoneDisplay(const PayZone& zone) {
    if (const auto* port = dynamic_cast<const UnlockPort*>(&zone)) {
        return &port->unlockUI;
    }
    if (const auto* machine = dynamic_cast<const UnlockMachine*>(&zone)) {
        return &machine->unlockUI;
    }
    return nullptr;
}

}  // namespace

Autopilot::Autopilot(std::ostream& out, double frameSeconds)
    : out_(out), frameSeconds_(frameSeconds) {}

bool Autopilot::BeforeFrame(Engine& engine) {
    ++framesRun_;
    const double now = Now();
    Scene* scene = engine.activeScene();
    if (!scene) {
        return true;
    }
    if (scene != scene_ || scene->frameCount() < sceneFrame_) {
        StartScene(*scene);
    }
    sceneFrame_ = scene->frameCount();
    ReportEvents(*scene, engine);
    PlayerController* courier = courier_.get();
    if (!courier) {
        engine.input().SetJoystick(0, 0);
        engine.input().ReleasePointer();
        return true;
    }
    if (now >= nextThink_) {
        nextThink_ = now + kThinkSeconds;
        Think(*scene, engine);
    }
    Steer(engine, courier->transform().position());
    return true;
}

void Autopilot::StartScene(Scene& scene) {
    scene_ = &scene;
    courier_ = scene.FindObjectOfType<PlayerController>();
    gameManager_ = scene.FindObjectOfType<GameManager>();
    task_ = Task::idle;
    target_.reset();
    path_.clear();
    avoidUntil_.clear();
    padAskedAt_.reset();
    arrivedAt_.reset();
    mesh_.reset();
    meshBuild_ = -1;
    watch_ = Watch{};
    if (scene.frameCount() > 0 || framesRun_ > 1) {
        Print(fmt::format("scene \"{}\" opened", scene.name()));
    }
}

double Autopilot::Now() const {
    return static_cast<double>(framesRun_ - 1) * frameSeconds_;
}

// Chooses what to do, or keeps doing what is still worth it, and plans the way there.
void Autopilot::Think(Scene& scene, Engine& engine) {
    PlayerController& courier = *courier_.get();
    const GameManager* wallet = gameManager_.get();
    const int money = wallet ? wallet->currentMoney : 0;
    const int carried = courier.carriedCount();
    const std::vector<Place> places = Survey(scene);
    if (!StillWorth(places, carried, courier.maxHold, money, engine)) {
        target_ = Choose(places, courier.transform().position(), carried, courier.maxHold, money);
        task_ = target_ ? target_->task : Task::idle;
        padAskedAt_.reset();
        arrivedAt_.reset();
    }
    UpdateMesh(scene);
    if (target_) {
        Plan(courier.transform().position());
    } else {
        path_.clear();
    }
}

std::vector<Autopilot::Place> Autopilot::Survey(Scene& scene) const {
    std::vector<Place> places;
    const double now = Now();
    const auto avoided = [&](const GameObject& object) {
        const auto found = avoidUntil_.find(&object);
        return found != avoidUntil_.end() && now < found->second;
    };
    const PlayerController& courier = *courier_.get();
    for (StockTableManager* table : scene.FindObjectsOfType<StockTableManager>()) {
        GameObject& object = table->gameObject();
        if (!table->isActiveAndEnabled() || avoided(object)) {
            continue;
        }
        const bool inside =
            courier._insideReadyPackagesStock && courier._selectedStockTable.get() == &object;
        places.push_back(
            Place{Task::pickUp, &object, TriggerCentre(object), 0, ReadyPackages(object), inside});
    }
    for (CarManager* car : scene.FindObjectsOfType<CarManager>()) {
        GameObject& object = car->gameObject();
        if (!car->isActiveAndEnabled() || avoided(object) || !car->isReadyToLoad ||
            car->_carOnTheMove || CarLoad(*car) >= car->maxCapacity) {
            continue;
        }
        places.push_back(
            Place{Task::deliver, &object, TriggerCentre(object), 0, 0, car->_loadPlayerPackages});
    }
    for (PayZone* zone : scene.FindObjectsOfType<PayZone>()) {
        GameObject& object = zone->gameObject();
        const ObjectRef* display = ZoneDisplay(*zone);
        if (!zone->isActiveAndEnabled() || zone->_unlocked || avoided(object) ||
            (display && !Shown(*display))) {
            continue;
        }
        // A zone at 0 or less that is not yet open still takes one step.
        places.push_back(Place{Task::pay, &object, TriggerCentre(object), std::max(zone->price, 1),
                               0, zone->_isInside});
    }
    for (UnlockMachineWithRV* pad : scene.FindObjectsOfType<UnlockMachineWithRV>()) {
        GameObject& object = pad->gameObject();
        if (pad->isActiveAndEnabled() && !pad->_unlocked && Shown(pad->unlockUI) &&
            !avoided(object)) {
            places.push_back(
                Place{Task::pad, &object, TriggerCentre(object), 0, 0, pad->playerInside});
        }
    }
    for (UnlockPortWithRV* pad : scene.FindObjectsOfType<UnlockPortWithRV>()) {
        GameObject& object = pad->gameObject();
        const Collider* trigger = pad->boxCollider.get();
        if (pad->isActiveAndEnabled() && (!trigger || trigger->enabled) && Shown(pad->unlockUI) &&
            !avoided(object)) {
            places.push_back(
                Place{Task::pad, &object, TriggerCentre(object), 0, 0, pad->playerInside});
        }
    }
    return places;
}

// In order: the cheapest pay zone or pad the wallet covers; a car for a full stack (or for any
// stack when no table has a package ready); a table with packages while there is room; a car
// for what is carried; and, when no car can come at all, the cheapest zone with what there is.
std::optional<Autopilot::Place> Autopilot::Choose(const std::vector<Place>& places, glm::vec3 from,
                                                  int carried, int capacity, int wallet) const {
    const Place* best = nullptr;
    const auto consider = [&](const Place& place, auto better) {
        if (!best || better(place, *best)) {
            best = &place;
        }
    };
    const auto cheaperOrNearer = [from](const Place& a, const Place& b) {
        if (a.price != b.price) {
            return a.price < b.price;
        }
        return FlatDistance(a.goal, from) < FlatDistance(b.goal, from);
    };
    const auto nearer = [from](const Place& a, const Place& b) {
        return FlatDistance(a.goal, from) < FlatDistance(b.goal, from);
    };
    const auto fuller = [from](const Place& a, const Place& b) {
        if (a.ready != b.ready) {
            return a.ready > b.ready;
        }
        return FlatDistance(a.goal, from) < FlatDistance(b.goal, from);
    };

    for (const Place& place : places) {
        if ((place.task == Task::pay && place.price <= wallet) || place.task == Task::pad) {
            consider(place, cheaperOrNearer);
        }
    }
    if (best) {
        return *best;
    }
    const bool anyReady = std::any_of(places.begin(), places.end(), [](const Place& place) {
        return place.task == Task::pickUp && place.ready > 0;
    });
    if (carried > 0 && (carried >= capacity || !anyReady)) {
        for (const Place& place : places) {
            if (place.task == Task::deliver) {
                consider(place, nearer);
            }
        }
    }
    if (!best && carried < capacity) {
        for (const Place& place : places) {
            if (place.task == Task::pickUp && place.ready > 0) {
                consider(place, fuller);
            }
        }
    }
    if (!best && wallet > 0 && !scene_->FindObjectOfType<CarManager>()) {
        for (const Place& place : places) {
            if (place.task == Task::pay) {
                consider(place, cheaperOrNearer);
            }
        }
    }
    return best ? std::optional<Place>(*best) : std::nullopt;
}

// Keeps the current task while it still pays off; refreshes the target's state on the way.
bool Autopilot::StillWorth(const std::vector<Place>& places, int carried, int capacity, int wallet,
                           Engine& engine) {
    if (!target_) {
        return false;
    }
    const auto found = std::find_if(places.begin(), places.end(), [this](const Place& place) {
        return place.task == target_->task && place.object == target_->object;
    });
    if (found == places.end()) {
        return false;  // opened, gone, left or avoided
    }
    const double now = Now();
    const bool wasInside = target_->inside;
    target_ = *found;
    const bool arrived = !path_.empty() && FlatDistance(courier_->transform().position(),
                                                        path_.back()) <= kArriveDistance;
    if (arrived && !arrivedAt_) {
        arrivedAt_ = now;
    }
    switch (target_->task) {
        case Task::pay:
            return wallet > 0;
        case Task::pad: {
            if (wasInside && !target_->inside) {
                padAskedAt_ = now;  // the fill completed and the pad asked for a video
            }
            const bool adOnScreen = engine.ads().simulation().onScreen() != nullptr;
            if (padAskedAt_ && !adOnScreen && now >= *padAskedAt_ + kPadGraceSeconds) {
                avoidUntil_[target_->object.get()] = now + kPadRetrySeconds;
                return false;
            }
            break;
        }
        case Task::pickUp:
            if (carried >= capacity || target_->ready == 0) {
                return false;
            }
            break;
        case Task::deliver:
            if (carried == 0) {
                return false;
            }
            break;
        case Task::idle:
            return false;
    }
    if (arrivedAt_ && !target_->inside && !padAskedAt_ &&
        now >= *arrivedAt_ + kInsideTimeoutSeconds) {
        avoidUntil_[target_->object.get()] = now + kAvoidUnreachableSeconds;
        return false;
    }
    return true;
}

void Autopilot::UpdateMesh(Scene& scene) {
    const NavigationSystem* navigation = NavigationSystem::Find(scene);
    if (!navigation) {
        mesh_.reset();
        return;
    }
    if (navigation->buildCount() == meshBuild_) {
        return;
    }
    meshBuild_ = navigation->buildCount();
    NavLayout layout;
    for (NavSurface* surface : scene.FindObjectsOfType<NavSurface>()) {
        if (surface->isActiveAndEnabled()) {
            (surface->kind == NavSurfaceKind::Walkable ? layout.walkable : layout.obstacles)
                .push_back(surface->WorldBox());
        }
    }
    const NavSettings settings{navigation->agentRadius, navigation->agentHeight,
                               navigation->cellSize, navigation->cellHeight, navigation->maxClimb};
    mesh_ = NavMesh::Build(layout, settings);
}

void Autopilot::Plan(glm::vec3 from) {
    if (!mesh_) {
        path_ = {target_->goal};
        return;
    }
    std::vector<glm::vec3> corners = mesh_->FindPath(from, target_->goal);
    if (corners.empty()) {
        avoidUntil_[target_->object.get()] = Now() + kAvoidUnreachableSeconds;
        target_.reset();
        task_ = Task::idle;
        path_.clear();
        return;
    }
    corners.erase(corners.begin());  // where it stands
    path_ = corners.empty() ? std::vector<glm::vec3>{from} : std::move(corners);
}

// Full deflection toward the next corner, easing off near the end; finger down while walking.
void Autopilot::Steer(Engine& engine, glm::vec3 position) {
    Input& input = engine.input();
    while (path_.size() > 1 && FlatDistance(position, path_.front()) <= kArriveDistance) {
        path_.erase(path_.begin());
    }
    if (path_.empty() || FlatDistance(position, path_.back()) <= kArriveDistance) {
        input.SetJoystick(0, 0);
        input.ReleasePointer();
        return;
    }
    const glm::vec3 corner = path_.front();
    const glm::vec2 toward =
        glm::normalize(glm::vec2{corner.x - position.x, corner.z - position.z});
    const float remaining = FlatDistance(position, path_.back());
    const float deflection = std::clamp(remaining / kSlowDownDistance, kMinDeflection, 1.0f);
    input.SetJoystick(toward.x * deflection, toward.y * deflection);
    input.PressPointer();
}

void Autopilot::ReportEvents(Scene& scene, Engine& engine) {
    for (PayZone* zone : scene.FindObjectsOfType<PayZone>()) {
        bool& open = watch_.zonesOpen[zone];
        if (zone->_unlocked && !open) {
            Print(fmt::format("zone \"{}\" opened", zone->gameObject().Path()));
        }
        open = zone->_unlocked;
    }
    for (UnlockMachineWithRV* pad : scene.FindObjectsOfType<UnlockMachineWithRV>()) {
        bool& open = watch_.zonesOpen[pad];
        if (pad->_unlocked && !open) {
            Print(fmt::format("pad \"{}\" opened", pad->gameObject().Path()));
        }
        open = pad->_unlocked;
    }
    std::erase_if(watch_.carsSent, [](const Ref<CarManager>& car) { return !car; });
    for (CarManager* car : scene.FindObjectsOfType<CarManager>()) {
        const bool known = std::find(watch_.carsSent.begin(), watch_.carsSent.end(),
                                     Ref<CarManager>(car)) != watch_.carsSent.end();
        if (car->_carOnTheMove && !known) {
            watch_.carsSent.emplace_back(car);
            const CarController* controller = car->carController.get();
            Print(fmt::format("car sent from port {} with {} packages",
                              controller ? controller->portNumber : 0, car->_currentPackagesCount));
        }
    }
    const Store& store = engine.store();
    const int port = store.GetInt(keys::kUnlockedPort, 0);
    if (watch_.unlockedPort && port > *watch_.unlockedPort) {
        Print(fmt::format("port {} opened", port));
    }
    watch_.unlockedPort = port;
    const int level = store.GetInt(keys::kPlayLevel, 0);
    if (watch_.playerLevel && level > *watch_.playerLevel) {
        Print(fmt::format("level up to {}", level));
    }
    watch_.playerLevel = level;
}

void Autopilot::Print(const std::string& event) {
    out_ << fmt::format("[{:7.1f}s] {}", Now(), event) << '\n';
}

}  // namespace depot
