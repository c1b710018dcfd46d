// Autopilot: surveying the places, choosing a task, planning a path and steering along it.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "game/ads/MyAdsManager.h"
#include "game/boosts/BonusManager.h"
#include "game/boosts/DroneController.h"
#include "game/boosts/HoverBoardAreaManager.h"
#include "game/boosts/RewardVideosManager.h"
#include "game/cars/CarController.h"
#include "game/cars/CarManager.h"
#include "game/cars/UpgradeCar.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageController.h"
#include "game/production/PackageKinds.h"
#include "game/production/StockTableManager.h"
#include "game/progression/DailyRewards.h"
#include "game/progression/LevelUpComponent.h"
#include "game/progression/SingleTask.h"
#include "game/progression/TasksManager.h"
#include "game/unlocks/PayZone.h"
#include "game/unlocks/UnlockBonus.h"
#include "game/unlocks/UnlockMachine.h"
#include "game/unlocks/UnlockMachineWithRV.h"
#include "game/unlocks/UnlockNextLevel.h"
#include "game/unlocks/UnlockOffice.h"
#include "game/unlocks/UnlockPort.h"
#include "game/unlocks/UnlockPortWithRV.h"
#include "game/upgrades/UpgradePlayer.h"
#include "game/upgrades/UpgradeWorkers.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace depot {

namespace {

// The level-up popup's two controls, by the methods their buttons are bound to.
constexpr std::string_view kClaimMethod = "OnTapClaimReward";
constexpr std::string_view kCloseMethod = "OnTapClose";
// The task panel's close control.
constexpr std::string_view kCloseTasksMethod = "CloseTaskUI";
constexpr std::string_view kRefillMethod = "RefillFuel";
// A path is planned again this often even when its goal stays.
constexpr double kReplanSeconds = 1.0;

float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2{a.x - b.x, a.z - b.z});
}

// The object's enabled trigger volume, or null.
const Collider* Trigger(const GameObject& object) {
    for (const auto& component : object.components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (collider && collider->shape.isTrigger && collider->enabled) {
            return collider;
        }
    }
    return nullptr;
}

glm::vec3 TriggerCentre(const GameObject& object) {
    const Collider* trigger = Trigger(object);
    const glm::vec3 centre = trigger ? trigger->shape.center : glm::vec3{0.0f};
    return object.transform.position() + object.transform.rotation() * centre;
}

// Half the widest extent of the trigger on the floor.
float TriggerReach(const GameObject& object) {
    const Collider* trigger = Trigger(object);
    if (!trigger) {
        return 0.0f;
    }
    const ColliderShape& shape = trigger->shape;
    if (shape.kind == ShapeKind::Box) {
        return 0.5f * std::max(shape.size.x, shape.size.z);
    }
    return shape.size.x;  // a sphere's or capsule's radius
}

bool Shown(const ObjectRef& display) {
    const GameObject* object = display.get();
    return !object || object->activeInHierarchy();
}

// The money the table's ready packages pay.
int ReadyValue(const GameObject& table) {
    int value = 0;
    for (const GameObject* package : table.transform.children()) {
        const auto* controller = package->GetComponent<PackageController>();
        if (controller && controller->isReady) {
            value += std::max(MoneyForTag(package->tag).value_or(1), 1);
        }
    }
    return value;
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
    if (const auto* office = dynamic_cast<const UnlockOffice*>(&zone)) {
        return &office->unlockUI;
    }
    return nullptr;
}

// The price of the station's cheapest next step, if it has one.
std::optional<int> CheapestStep(UpgradeStation& station) {
    std::optional<int> cheapest;
    for (const UpgradeStation::Offer& offer : station.Offers()) {
        if (offer.hasNext && offer.paidButton && (!cheapest || offer.price < *cheapest)) {
            cheapest = offer.price;
        }
    }
    return cheapest;
}

bool PanelOpen(const UpgradeStation& station) {
    const GameObject* panel = station.upgradeUI.get();
    return panel && panel->activeInHierarchy();
}

bool StationFinished(const UpgradeCar& station) {
    return station.carUpgradeIndex + 1 >= static_cast<int>(station.carCapacityList.size());
}

}  // namespace

// In one pass, in scene order.
struct Autopilot::Census {
    std::vector<StockTableManager*> tables;
    std::vector<CarManager*> cars;
    std::vector<PayZone*> zones;
    std::vector<UnlockNextLevel*> nextLevelZones;
    std::vector<UpgradeCar*> stations;
    std::vector<UnlockMachineWithRV*> machinePads;
    std::vector<UnlockPortWithRV*> portPads;
    std::vector<LevelUpComponent*> popups;
    std::vector<UpgradeStation*> upgradeStations;

    // By type name, which each component type has exactly; far cheaper than trying a cast
    // per type on every component of the scene.
    explicit Census(const Scene& scene) {
        for (const auto& object : scene.objects()) {
            for (const auto& component : object->components()) {
                Component* c = component.get();
                const std::string_view type = c->TypeName();
                if (type == StockTableManager::kTypeName) {
                    tables.push_back(static_cast<StockTableManager*>(c));
                } else if (type == CarManager::kTypeName) {
                    cars.push_back(static_cast<CarManager*>(c));
                } else if (type == UnlockMachine::kTypeName) {
                    zones.push_back(static_cast<UnlockMachine*>(c));
                } else if (type == UnlockPort::kTypeName) {
                    zones.push_back(static_cast<UnlockPort*>(c));
                } else if (type == UnlockOffice::kTypeName) {
                    zones.push_back(static_cast<UnlockOffice*>(c));
                } else if (type == UnlockBonus::kTypeName) {
                    zones.push_back(static_cast<UnlockBonus*>(c));
                } else if (type == UnlockNextLevel::kTypeName) {
                    nextLevelZones.push_back(static_cast<UnlockNextLevel*>(c));
                } else if (type == UpgradeCar::kTypeName) {
                    stations.push_back(static_cast<UpgradeCar*>(c));
                } else if (type == UnlockMachineWithRV::kTypeName) {
                    machinePads.push_back(static_cast<UnlockMachineWithRV*>(c));
                } else if (type == UnlockPortWithRV::kTypeName) {
                    portPads.push_back(static_cast<UnlockPortWithRV*>(c));
                } else if (type == LevelUpComponent::kTypeName) {
                    popups.push_back(static_cast<LevelUpComponent*>(c));
                } else if (type == UpgradePlayer::kTypeName) {
                    upgradeStations.push_back(static_cast<UpgradePlayer*>(c));
                } else if (type == UpgradeWorkers::kTypeName) {
                    upgradeStations.push_back(static_cast<UpgradeWorkers*>(c));
                }
            }
        }
    }
};

namespace {

// The shown, interactable button under `root` bound to `method`, or null.
Button* BoundButton(const GameObject& root, std::string_view method) {
    for (const GameObject* child : root.transform.children()) {
        if (!child->activeInHierarchy()) {
            continue;
        }
        if (auto* button = const_cast<GameObject*>(child)->GetComponent<Button>()) {
            const bool bound = std::any_of(
                button->bindings.begin(), button->bindings.end(),
                [method](const Button::Binding& binding) { return binding.method == method; });
            if (bound && button->interactable) {
                return button;
            }
        }
        if (Button* below = BoundButton(*child, method)) {
            return below;
        }
    }
    return nullptr;
}

}  // namespace

Autopilot::Autopilot(std::ostream& out, double frameSeconds)
    : out_(out), frameSeconds_(frameSeconds) {}

bool Autopilot::BeforeFrame(Engine& engine) {
    ++framesRun_;
    engine_ = &engine;
    Scene* scene = engine.activeScene();
    if (!scene) {
        return true;
    }
    if (SceneChanged(*scene)) {
        StartScene(*scene);
    }
    sceneFrame_ = scene->frameCount();
    PlayerController* courier = courier_.get();
    if (!courier) {
        StandStill(engine);
        return true;
    }
    // A full-screen ad covers the game: the player watches it with the finger off the screen.
    if (SimulatedAdServices::Of(engine.ads()).simulation().onScreen()) {
        task_ = Task::watchAd;
        StandStill(engine);
        return true;
    }
    const double now = Now();
    if (now >= nextThink_) {
        nextThink_ = now + kThinkSeconds;
        const Census census(*scene);
        ReportEvents(census, engine);
        TapRefill(*scene);
        if (AnswerPopup(census) || ClaimTask(*scene) || ClaimDailyReward()) {
            task_ = Task::popup;
        } else {
            if (task_ == Task::popup || task_ == Task::watchAd) {
                task_ = target_ ? target_->task : Task::idle;
            }
            Think(*scene, census);
            if (task_ == Task::panel && target_ && target_->inside) {
                UsePanel(census, gameManager_ ? gameManager_->currentMoney : 0);
            }
            TakeBoosts(*scene);
        }
    }
    if (task_ == Task::popup) {
        StandStill(engine);
    } else {
        Steer(engine, courier->transform().position());
    }
    return true;
}

// The engine may build a new scene where the old one stood, so the address alone cannot tell.
bool Autopilot::SceneChanged(Scene& scene) const {
    if (&scene != scene_ || scene.frameCount() < sceneFrame_) {
        return true;
    }
    return !scene.objects().empty() && !sceneMarker_;
}

void Autopilot::StartScene(Scene& scene) {
    const bool first = scene_ == nullptr;
    scene_ = &scene;
    sceneMarker_ = scene.objects().empty() ? ObjectRef{} : ObjectRef(scene.objects().front().get());
    courier_ = scene.FindObjectOfType<PlayerController>();
    gameManager_ = scene.FindObjectOfType<GameManager>();
    tasksManager_ = scene.FindObjectOfType<TasksManager>();
    dailyRewards_ = scene.FindObjectOfType<DailyRewards>();
    task_ = Task::idle;
    target_.reset();
    path_.clear();
    avoidUntil_.clear();
    outsideSince_.reset();
    stepOff_.reset();
    reentries_ = 0;
    padAskedAt_.reset();
    panelVideoTapped_ = false;
    popup_ = ObjectRef{};
    claimTappedAt_.reset();
    watch_ = Watch{};
    boostWatch_ = BoostWatch{};
    if (!first) {
        Print(fmt::format("scene \"{}\" opened", scene.name()));
    }
    if (levelStartedAt_ && gameManager_) {
        Print(
            fmt::format("level change: \"{}\" opens with {} in the wallet after {:.1f} s on "
                        "the level before",
                        scene.name(), gameManager_->currentMoney, Now() - *levelStartedAt_));
    }
    if (gameManager_) {
        levelStartedAt_ = Now();
    }
}

double Autopilot::Now() const {
    return static_cast<double>(framesRun_ - 1) * frameSeconds_;
}

// The level-up popup covers the screen: the player taps the rewarded claim once, and the close
// control when the popup is still up a moment later with no video playing. There is no HUD
// hit-testing in a headless run, so the tap is the button's Click, the one thing a finger does
// on a shown, interactable button. True while a popup is open.
bool Autopilot::AnswerPopup(const Census& census) {
    GameObject* open = nullptr;
    for (LevelUpComponent* popup : census.popups) {
        if (popup->gameObject().activeInHierarchy()) {
            open = &popup->gameObject();
            break;
        }
    }
    if (!open) {
        popup_ = ObjectRef{};
        claimTappedAt_.reset();
        return false;
    }
    if (popup_.get() != open) {
        popup_ = open;
        claimTappedAt_.reset();
    }
    const double now = Now();
    if (!claimTappedAt_) {
        if (Button* claim = BoundButton(*open, kClaimMethod)) {
            claimTappedAt_ = now;
            claim->Click();
            return true;
        }
        claimTappedAt_ = now - kPopupCloseSeconds;  // no claim on this popup: close it
    }
    if (now >= *claimTappedAt_ + kPopupCloseSeconds) {
        if (Button* close = BoundButton(*open, kCloseMethod)) {
            close->Click();
        }
    }
    return true;
}

void Autopilot::UsePanel(const Census& census, int wallet) {
    UpgradeStation* station = nullptr;
    for (UpgradeStation* candidate : census.upgradeStations) {
        if (&candidate->gameObject() == target_->object.get()) {
            station = candidate;
        }
    }
    if (!station || !PanelOpen(*station)) {
        return;
    }
    const std::vector<UpgradeStation::Offer> offers = station->Offers();
    const UpgradeStation::Offer* cheapest = nullptr;
    for (const UpgradeStation::Offer& offer : offers) {
        const bool canTap = offer.hasNext && offer.paidButton && offer.paidButton->interactable;
        if (canTap && offer.price <= wallet && (!cheapest || offer.price < cheapest->price)) {
            cheapest = &offer;
        }
    }
    if (cheapest) {
        cheapest->paidButton->Click();
        return;
    }
    if (!panelVideoTapped_ && Now() >= nextPanelVideo_) {
        panelVideoTapped_ = true;
        nextPanelVideo_ = Now() + kPanelVideoSeconds;
        for (const UpgradeStation::Offer& offer : offers) {
            GameObject* video = offer.rewardButton;
            Button* tap = video ? video->GetComponent<Button>() : nullptr;
            if (offer.hasNext && tap && video->activeInHierarchy()) {
                tap->Click();
                return;
            }
        }
    }
    Avoid(&station->gameObject(), kPanelRestSeconds);
}

// One tap per look, as on the level-up popup: the HUD button when the badge shows, then the
// claim of each claimable task, then the panel's close control.
bool Autopilot::ClaimTask(Scene& scene) {
    TasksManager* manager = tasksManager_.get();
    if (!manager) {
        return false;
    }
    GameObject* panel = manager->tasksUI.get();
    if (panel && panel->activeInHierarchy()) {
        for (SingleTask* task : scene.FindObjectsOfType<SingleTask>()) {
            GameObject* claim = task->claimButton.get();
            Button* button = claim ? claim->GetComponent<Button>() : nullptr;
            if (button && button->interactable && button->isActiveAndEnabled()) {
                button->Click();
                if (task->collected == keys::kCollected) {
                    Print(fmt::format("task \"{}\" claimed: {} paid", task->taskName,
                                      task->rewardCount));
                    return true;
                }
            }
        }
        Button* close = BoundButton(*panel, kCloseTasksMethod);
        if (close) {
            close->Click();
        }
        return close != nullptr;  // a panel that cannot close leaves the courier to play on
    }
    const GameObject* badge = manager->notificationUI.get();
    GameObject* open = manager->openTaskButton.get();
    Button* button = open ? open->GetComponent<Button>() : nullptr;
    if (badge && badge->activeInHierarchy() && button && button->isActiveAndEnabled()) {
        button->Click();
        return true;
    }
    return false;
}

bool Autopilot::ClaimDailyReward() {
    DailyRewards* daily = dailyRewards_.get();
    if (!daily) {
        return false;
    }
    const GameObject* panel = daily->rewardsCanvas.get();
    if (panel && panel->activeInHierarchy()) {
        Button* claim = daily->claimButton.get();
        const RewardsDatabase* list = daily->rewardsDB.get();
        const std::optional<DailyReward> reward =
            list ? list->GetReward(daily->nextRewardIndex) : std::nullopt;
        if (daily->isRewardReady && reward && claim && claim->interactable &&
            claim->isActiveAndEnabled()) {
            claim->Click();
            if (!daily->isRewardReady) {
                Print(fmt::format("daily reward claimed: {} {}", reward->Amount,
                                  RewardTypeName(reward->Type)));
            }
        }
        if (panel->activeInHierarchy()) {
            Button* close = daily->closeButton.get();
            if (!close) {
                return false;  // as with the task panel: play on with it open
            }
            close->Click();
        }
        return true;
    }
    const GameObject* badge = daily->rewardsNotification.get();
    Button* open = daily->openButton.get();
    if (daily->isRewardReady && badge && badge->activeInHierarchy() && open &&
        open->isActiveAndEnabled()) {
        open->Click();
        return true;
    }
    return false;
}

// The "Out of fuel!" popup waits for its refill button: the player taps it, as on the level-up
// popup.
void Autopilot::TapRefill(Scene& scene) {
    const MyAdsManager* ads = scene.FindObjectOfType<MyAdsManager>();
    GameObject* popup = ads ? ads->refillFuelUI.get() : nullptr;
    if (popup && popup->activeInHierarchy()) {
        if (Button* refill = BoundButton(*popup, kRefillMethod)) {
            refill->Click();
        }
    }
}

// Chooses what to do, or keeps doing what is still worth it, and plans the way there.
void Autopilot::Think(Scene& scene, const Census& census) {
    PlayerController& courier = *courier_.get();
    const GameManager* wallet = gameManager_.get();
    const int money = wallet ? wallet->currentMoney : 0;
    const int carried = courier.carriedCount();
    const glm::vec3 position = courier.transform().position();
    const std::vector<Place> places = Survey(census);
    if (!StillWorth(places, carried, courier.maxHold, money, *engine_)) {
        std::optional<Place> chosen = Choose(places, position, carried, courier.maxHold, money);
        const bool same =
            chosen && target_ && chosen->task == target_->task && chosen->object == target_->object;
        if (!same) {
            outsideSince_.reset();
            stepOff_.reset();
            reentries_ = 0;
            padAskedAt_.reset();
            panelVideoTapped_ = false;
            path_.clear();
        }
        target_ = std::move(chosen);
        task_ = target_ ? target_->task : Task::idle;
    }
    if (!target_) {
        path_.clear();
        return;
    }
    const double now = Now();
    const glm::vec3 heading = stepOff_ ? *stepOff_ : target_->goal;
    const bool arrived = path_.empty() || FlatDistance(position, path_.back()) <= kArriveDistance;
    if (stepOff_ && arrived && !path_.empty()) {
        stepOff_.reset();  // off the place: back on it
        path_.clear();
    } else if (!stepOff_ && arrived && !path_.empty() && !target_->inside && !padAskedAt_) {
        if (!outsideSince_) {
            outsideSince_ = now;
        } else if (now >= *outsideSince_ + kReenterSeconds) {
            outsideSince_.reset();
            if (++reentries_ > kMaxReentries) {
                Avoid(target_->object.get(), kAvoidSeconds);
                target_.reset();
                task_ = Task::idle;
                path_.clear();
                return;
            }
            glm::vec2 away{position.x - target_->goal.x, position.z - target_->goal.z};
            away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec2{1.0f, 0.0f};
            const float distance = target_->reach + kStepOffMargin;
            stepOff_ = target_->goal + glm::vec3{away.x, 0.0f, away.y} * distance;
            path_.clear();
        }
    }
    if (target_->inside) {
        outsideSince_.reset();
        reentries_ = 0;
    }
    const glm::vec3 goal = stepOff_ ? *stepOff_ : target_->goal;
    if (path_.empty() || goal != heading || std::fmod(now, kReplanSeconds) < kThinkSeconds) {
        Plan(scene, position);
    }
}

std::vector<Autopilot::Place> Autopilot::Survey(const Census& census) const {
    std::vector<Place> places;
    const double now = Now();
    const auto avoided = [&](const GameObject& object) {
        const auto found = avoidUntil_.find(&object);
        return found != avoidUntil_.end() && now < found->second;
    };
    const auto place = [](Task task, GameObject& object, int price, int value, bool inside,
                          bool wantsEntry) {
        return Place{task,   &object,   TriggerCentre(object), TriggerReach(object), price, value,
                     inside, wantsEntry};
    };
    const PlayerController& courier = *courier_.get();
    for (StockTableManager* table : census.tables) {
        GameObject& object = table->gameObject();
        if (!table->isActiveAndEnabled() || avoided(object)) {
            continue;
        }
        const bool inside =
            courier._insideReadyPackagesStock && courier._selectedStockTable.get() == &object;
        places.push_back(place(Task::pickUp, object, 0, ReadyValue(object), inside, false));
    }
    for (CarManager* car : census.cars) {
        GameObject& object = car->gameObject();
        if (!car->isActiveAndEnabled() || avoided(object) || !car->isReadyToLoad ||
            car->_carOnTheMove || CarLoad(*car) >= car->maxCapacity) {
            continue;
        }
        places.push_back(place(Task::deliver, object, 0, 0, car->_loadPlayerPackages, false));
    }
    for (PayZone* zone : census.zones) {
        GameObject& object = zone->gameObject();
        const ObjectRef* display = ZoneDisplay(*zone);
        if (!zone->isActiveAndEnabled() || zone->_unlocked || avoided(object) ||
            (display && !Shown(*display))) {
            continue;
        }
        // A zone at 0 or less that is not yet open still takes one step.
        places.push_back(
            place(Task::pay, object, std::max(zone->price, 1), 0, zone->_isInside, false));
    }
    for (UpgradeCar* station : census.stations) {
        GameObject& object = station->gameObject();
        if (!station->isActiveAndEnabled() || StationFinished(*station) || avoided(object)) {
            continue;
        }
        places.push_back(place(Task::upgrade, object, std::max(station->upgradePrice, 1), 0,
                               station->_isInside, true));
    }
    for (UpgradeStation* station : census.upgradeStations) {
        GameObject& object = station->gameObject();
        if (!station->isActiveAndEnabled() || avoided(object)) {
            continue;
        }
        if (const std::optional<int> price = CheapestStep(*station)) {
            places.push_back(
                place(Task::panel, object, std::max(*price, 0), 0, PanelOpen(*station), false));
        }
    }
    for (UnlockMachineWithRV* pad : census.machinePads) {
        GameObject& object = pad->gameObject();
        if (pad->isActiveAndEnabled() && !pad->_unlocked && Shown(pad->unlockUI) &&
            !avoided(object)) {
            places.push_back(place(Task::pad, object, 0, 0, pad->playerInside, true));
        }
    }
    for (UnlockPortWithRV* pad : census.portPads) {
        GameObject& object = pad->gameObject();
        const Collider* trigger = pad->boxCollider.get();
        if (pad->isActiveAndEnabled() && (!trigger || trigger->enabled) && Shown(pad->unlockUI) &&
            !avoided(object)) {
            places.push_back(place(Task::pad, object, 0, 0, pad->playerInside, true));
        }
    }
    // The level ends only when everything else of it is bought.
    const bool allBought = std::none_of(places.begin(), places.end(), [](const Place& p) {
        return p.task == Task::pay || p.task == Task::upgrade || p.task == Task::panel ||
               p.task == Task::pad;
    });
    for (UnlockNextLevel* zone : census.nextLevelZones) {
        GameObject& object = zone->gameObject();
        if (allBought && zone->isActiveAndEnabled() && !zone->_unlocked && !avoided(object)) {
            places.push_back(
                place(Task::pay, object, std::max(zone->price, 1), 0, zone->_isInside, false));
        }
    }
    AddBoostPlaces(places);
    return places;
}

// In order: the cheapest next step the wallet covers (pay zone, station or pad); a car for a
// full stack (or for any stack when no table has a package ready); the table whose ready
// packages pay most while there is room; a car for what is carried; the nearest table to wait
// at; and, when no car can come at all, the cheapest zone with what there is.
std::optional<Autopilot::Place> Autopilot::Choose(const std::vector<Place>& places, glm::vec3 from,
                                                  int carried, int capacity, int wallet) const {
    const Place* best = nullptr;
    const auto consider = [&](const Place& place, auto better) {
        if (!best || better(place, *best)) {
            best = &place;
        }
    };
    const auto nearer = [from](const Place& a, const Place& b) {
        return FlatDistance(a.goal, from) < FlatDistance(b.goal, from);
    };
    const auto cheaperOrNearer = [nearer](const Place& a, const Place& b) {
        return a.price != b.price ? a.price < b.price : nearer(a, b);
    };
    const auto richer = [nearer](const Place& a, const Place& b) {
        return a.value != b.value ? a.value > b.value : nearer(a, b);
    };
    const auto spends = [](const Place& place) {
        return place.task == Task::pay || place.task == Task::upgrade ||
               place.task == Task::panel || place.task == Task::pad;
    };

    for (const Place& place : places) {
        if (spends(place) && place.price <= wallet) {
            consider(place, cheaperOrNearer);
        }
    }
    if (best) {
        return *best;
    }
    const bool anyReady = std::any_of(places.begin(), places.end(), [](const Place& place) {
        return place.task == Task::pickUp && place.value > 0;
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
            if (place.task == Task::pickUp && place.value > 0) {
                consider(place, richer);
            }
        }
    }
    if (!best && carried < capacity) {
        for (const Place& place : places) {
            if (place.task == Task::pickUp) {
                consider(place, nearer);
            }
        }
    }
    if (!best && wallet > 0 && !scene_->FindObjectOfType<CarManager>()) {
        for (const Place& place : places) {
            if (place.task == Task::pay || place.task == Task::upgrade) {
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
        return false;  // opened, gone, full, left or avoided
    }
    const double now = Now();
    const bool wasInside = target_->inside;
    target_ = *found;
    switch (target_->task) {
        case Task::pay:
            return wallet > 0;
        case Task::upgrade:
            return wallet > 0 && (target_->inside || target_->price <= wallet);
        case Task::panel:
            return target_->inside || target_->price <= wallet;
        case Task::pad: {
            if (wasInside && !target_->inside && !stepOff_) {
                padAskedAt_ = now;  // the fill completed and the pad asked for a video
            }
            const bool adOnScreen =
                SimulatedAdServices::Of(engine.ads()).simulation().onScreen() != nullptr;
            if (padAskedAt_ && !adOnScreen && now >= *padAskedAt_ + kPadGraceSeconds) {
                Avoid(target_->object.get(), kPadRetrySeconds);
                return false;
            }
            return true;
        }
        case Task::pickUp:
            // Waiting at an empty table is chosen afresh every time, so a ready one wins.
            return carried < capacity && target_->value > 0;
        case Task::deliver:
            return carried > 0;
        case Task::idle:
        case Task::watchAd:
        case Task::popup:
            return false;
    }
    return false;
}

void Autopilot::Avoid(const GameObject* object, double seconds) {
    avoidUntil_[object] = Now() + seconds;
}

void Autopilot::Plan(Scene& scene, glm::vec3 from) {
    const glm::vec3 goal = stepOff_ ? *stepOff_ : target_->goal;
    NavigationSystem* navigation = NavigationSystem::Find(scene);
    std::vector<glm::vec3> corners =
        navigation ? navigation->FindPath(from, goal) : std::vector<glm::vec3>{from, goal};
    if (corners.empty()) {
        if (stepOff_) {
            stepOff_.reset();  // nowhere to step off to: try the place itself again
            corners = navigation->FindPath(from, target_->goal);
        }
        if (corners.empty()) {
            Avoid(target_->object.get(), kAvoidSeconds);
            target_.reset();
            task_ = Task::idle;
            path_.clear();
            return;
        }
    }
    corners.erase(corners.begin());  // where it stands
    path_ = corners.empty() ? std::vector<glm::vec3>{from} : std::move(corners);
}

// Full deflection toward the next corner, easing off near the end; finger down while walking.
void Autopilot::Steer(Engine& engine, glm::vec3 position) {
    while (path_.size() > 1 && FlatDistance(position, path_.front()) <= kArriveDistance) {
        path_.erase(path_.begin());
    }
    if (path_.empty() || FlatDistance(position, path_.back()) <= kArriveDistance) {
        StandStill(engine);
        return;
    }
    const glm::vec3 corner = path_.front();
    const glm::vec2 toward =
        glm::normalize(glm::vec2{corner.x - position.x, corner.z - position.z});
    const float remaining = FlatDistance(position, path_.back());
    const float deflection = std::clamp(remaining / kSlowDownDistance, kMinDeflection, 1.0f);
    Input& input = engine.input();
    input.SetJoystick(toward.x * deflection, toward.y * deflection);
    input.PressPointer();
}

void Autopilot::StandStill(Engine& engine) {
    Input& input = engine.input();
    input.SetJoystick(0, 0);
    input.ReleasePointer();
}

void Autopilot::ReportEvents(const Census& census, Engine& engine) {
    for (PayZone* zone : census.zones) {
        bool& open = watch_.opened[zone];
        if (zone->_unlocked && !open) {
            Print(fmt::format("zone \"{}\" opened", zone->gameObject().Path()));
        }
        open = zone->_unlocked;
    }
    for (UnlockMachineWithRV* pad : census.machinePads) {
        bool& open = watch_.opened[pad];
        if (pad->_unlocked && !open) {
            Print(fmt::format("pad \"{}\" opened", pad->gameObject().Path()));
        }
        open = pad->_unlocked;
    }
    for (UpgradeCar* station : census.stations) {
        const auto [known, added] =
            watch_.stationSteps.try_emplace(station, station->carUpgradeIndex);
        if (!added && station->carUpgradeIndex > known->second) {
            const auto index = static_cast<std::size_t>(station->carUpgradeIndex);
            Print(fmt::format(
                "station \"{}\" step {} bought: cars of port {} take {}",
                station->gameObject().Path(), station->carUpgradeIndex, station->portNumber,
                index < station->carCapacityList.size() ? station->carCapacityList[index] : 0));
        }
        known->second = station->carUpgradeIndex;
    }
    for (UpgradeStation* station : census.upgradeStations) {
        for (const UpgradeStation::Offer& offer : station->Offers()) {
            const auto [known, added] =
                watch_.upgradeSteps.try_emplace(std::string(offer.key), offer.step);
            if (!added && offer.step > known->second) {
                Print(fmt::format("upgrade \"{}\" bought at \"{}\": step {}", offer.key,
                                  station->gameObject().Path(), offer.step));
            }
            known->second = offer.step;
        }
    }
    std::erase_if(watch_.carsSent, [](const Ref<CarManager>& car) { return !car; });
    for (CarManager* car : census.cars) {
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

// The hover board's area as a pad; the open gift room, and its bonus packages while the bonus
// runs, as the richest tables. The room's own video pad is left to players in a hurry.
void Autopilot::AddBoostPlaces(std::vector<Place>& places) const {
    const double now = Now();
    const auto place = [&](Task task, GameObject& object, int value, bool inside, bool wantsEntry) {
        const auto found = avoidUntil_.find(&object);
        if (found == avoidUntil_.end() || now >= found->second) {
            places.push_back(Place{task, &object, TriggerCentre(object), TriggerReach(object), 0,
                                   value, inside, wantsEntry});
        }
    };
    const PlayerController& courier = *courier_.get();
    if (auto* area = scene_->FindObjectOfType<HoverBoardAreaManager>()) {
        const Collider* trigger = area->boxCollider.get();
        if (area->isActiveAndEnabled() && trigger && trigger->enabled && !courier.onHoverBoard) {
            place(Task::pad, area->gameObject(), 0, area->inside, true);
        }
    }
    auto* room = scene_->FindObjectOfType<BonusManager>();
    if (!room || !room->isActiveAndEnabled()) {
        return;
    }
    if (room->doorIsOpen && !room->bonusStarted) {
        place(Task::pickUp, room->gameObject(), kGiftRoomValue, room->isInsideBonusRoom, false);
    }
    if (!room->bonusStarted) {
        return;
    }
    for (const auto& object : scene_->objects()) {
        if (object->activeInHierarchy() && object->CompareTag(kBonusPackageKind.newTag)) {
            place(Task::pickUp, *object, kGiftRoomValue, false, false);
        }
    }
}

// Taps the boost offer on screen once per offer, and the hover board's offer when it comes up.
void Autopilot::TakeBoosts(Scene& scene) {
    const double now = Now();
    auto* offers = scene.FindObjectOfType<RewardVideosManager>();
    GameObject* offer = offers ? offers->selectedButton.get() : nullptr;
    if (offers && offers->active && offer && offer->activeInHierarchy() && now >= nextOfferTap_) {
        if (auto* button = offer->GetComponent<Button>(); button && button->interactable) {
            nextOfferTap_ = now + kOfferTapSeconds;
            button->Click();
        }
    }
    auto* area = scene.FindObjectOfType<HoverBoardAreaManager>();
    GameObject* panel = area ? area->hoverBoardRewardUI.get() : nullptr;
    if (panel && panel->activeInHierarchy()) {
        if (auto* button = panel->GetComponent<Button>(); button && button->interactable) {
            button->Click();
            Avoid(&area->gameObject(), kHoverBoardRetrySeconds);
        }
    }
    ReportBoosts(scene);
}

void Autopilot::ReportBoosts(Scene& scene) {
    BoostWatch& seen = boostWatch_;
    std::erase_if(seen.drones, [](const ObjectRef& drone) { return !drone; });
    for (DroneController* drone : scene.FindObjectsOfType<DroneController>()) {
        const ObjectRef object(&drone->gameObject());
        if (object->activeInHierarchy() &&
            std::find(seen.drones.begin(), seen.drones.end(), object) == seen.drones.end()) {
            seen.drones.push_back(object);
            Print("boost: a drone delivers gift boxes");
        }
    }
    const PlayerController* courier = courier_.get();
    const bool riding = courier && courier->onHoverBoard;
    if (riding && !seen.riding) {
        Print("boost: hover board ride");
    }
    seen.riding = riding;
    if (const MyAdsManager* ads = MyAdsManager::instance.get()) {
        if (ads->doubleExpCountDown > seen.doubleExp + 1.0f) {
            Print("boost: double experience for 60 s");
        }
        seen.doubleExp = ads->doubleExpCountDown;
    }
    if (const auto* room = scene.FindObjectOfType<BonusManager>()) {
        if (room->doorIsOpen && !seen.doorOpen) {
            Print("gift room door opened");
        }
        if (room->bonusStarted && !seen.bonusStarted) {
            Print("gift room bonus started");
        }
        seen.doorOpen = room->doorIsOpen;
        seen.bonusStarted = room->bonusStarted;
    }
}

void Autopilot::Print(const std::string& event) {
    const double now = Now();
    events_.push_back(Event{now, event});
    out_ << fmt::format("[{:7.1f}s] {}", now, event) << '\n';
}

}  // namespace depot
