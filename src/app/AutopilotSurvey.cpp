// AutopilotSurvey: the one pass over a new scene, and each look at its places.
#include "app/AutopilotSurvey.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "game/ads/MyAdsManager.h"
#include "game/boosts/BonusManager.h"
#include "game/boosts/HoverBoardAreaManager.h"
#include "game/boosts/RewardVideosManager.h"
#include "game/cars/CarManager.h"
#include "game/cars/CarsFactoryManager.h"
#include "game/cars/UpgradeCar.h"
#include "game/core/GameManager.h"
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
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

namespace {

using Task = AutopilotTask;

// Room for the places that are not kept from the start (cars, boosts) in most looks.
constexpr std::size_t kPlacesBesides = 8;

// The object's enabled trigger volume, or null.
const Collider* Trigger(const GameObject& object) {
    // Only the object's own components are looked at, not its children's, and the first match
    // wins. A trigger that is switched off is passed over, so a later enabled one can still be
    // found.
    for (const auto& component : object.components()) {
        const Collider* collider = ComponentCast<Collider>(component.get());
        if (collider && collider->shape.isTrigger && collider->enabled) {
            return collider;
        }
    }
    return nullptr;
}

// The trigger's centre is in the object's own axes, so it is turned with the object before it is
// added. An object at (10, 0, 5) turned half round about the vertical, with its centre at (2, 0,
// 0), gives (8, 0, 5).
glm::vec3 TriggerCentre(const GameObject& object, const Collider* trigger) {
    const glm::vec3 centre = trigger ? trigger->shape.center : glm::vec3{0.0f};
    return object.transform.position() + object.transform.rotation() * centre;
}

// Half the widest extent of the trigger on the floor.
float TriggerReach(const Collider* trigger) {
    if (!trigger) {
        return 0.0f;
    }
    const ColliderShape& shape = trigger->shape;
    if (shape.kind == ShapeKind::Box) {
        // A box 4 wide and 2 deep reaches 2; its height plays no part.
        return 0.5f * std::max(shape.size.x, shape.size.z);
    }
    return shape.size.x;  // a sphere's or capsule's radius
}

// An object without an enabled trigger still makes a place: its centre is the object's own
// position and its reach is 0.
AutopilotPlace MakePlace(Task task, GameObject& object, int price, int value, bool inside,
                         bool wantsEntry) {
    const Collider* trigger = Trigger(object);
    return AutopilotPlace{
        task,   &object,   TriggerCentre(object, trigger), TriggerReach(trigger), price, value,
        inside, wantsEntry};
}

// A display that is not set counts as shown; only one that exists and is inactive hides its place.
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
            // A ready package counts for at least 1, even when its tag has no price. Ready
            // packages paying 5 and one with an unknown tag come to 6.
            value += std::max(MoneyForTag(package->tag).value_or(1), 1);
        }
    }
    return value;
}

// The load is the number of objects parented to the load place, so a car without that place counts
// as empty.
int CarLoad(const CarManager& car) {
    const GameObject* place = car.carLoadPlace.get();
    return place ? place->transform.childCount() : 0;
}

// The price of the station's cheapest next step, if it has one.
std::optional<int> CheapestStep(UpgradeStation& station) {
    std::optional<int> cheapest;
    for (const UpgradeStation::Offer& offer : station.Offers()) {
        // Offers without a next step or a paid button do not compete. Of 120, 80 without a button
        // and 100, the answer is 100.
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
    // The index is that of the step in force, so a list of four capacities is finished at index 3,
    // and an empty list from the start. The cast keeps the comparison signed.
    return station.carUpgradeIndex + 1 >= static_cast<int>(station.carCapacityList.size());
}

// Keeps the first of a kind the scene has, as FindObjectOfType would.
template <class T>
void KeepFirst(Ref<T>& kept, Component& component) {
    // A reference already set is left alone, so the scene's object order decides which one is
    // kept.
    if (T* typed = ComponentCast<T>(&component); typed && !kept) {
        kept = typed;
    }
}

}  // namespace

// By type name, which each component type has exactly.
AutopilotSurvey::AutopilotSurvey(const Scene& scene) : scene_(&scene) {
    // The scene is walked once here and later looks go through the lists, so a component of these
    // kinds added afterwards is not in them. The scene pointer is kept for VisitCars and
    // AddBoostPlaces, so the scene must outlive the survey.
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components()) {
            Component* c = component.get();
            const std::string_view type = c->TypeName();
            // Each static_cast below rests on the name compared just above it. The two must name
            // the same type, or the pointer would be read as something it is not.
            if (type == StockTableManager::kTypeName) {
                tables_.emplace_back(static_cast<StockTableManager*>(c));
            } else if (type == UnlockMachine::kTypeName) {
                auto* machine = static_cast<UnlockMachine*>(c);
                // The display is a pointer to the machine's own field, not a copy, so it shows the
                // field's present value. It is good only while the machine exists, which is why
                // AddZones tests the zone's reference first.
                zones_.push_back(Zone{machine, &machine->unlockUI});
            } else if (type == UnlockPort::kTypeName) {
                auto* port = static_cast<UnlockPort*>(c);
                zones_.push_back(Zone{port, &port->unlockUI});
            } else if (type == UnlockOffice::kTypeName) {
                auto* office = static_cast<UnlockOffice*>(c);
                zones_.push_back(Zone{office, &office->unlockUI});
            } else if (type == UnlockBonus::kTypeName) {
                // With a null display, AddZones skips the test of whether the zone is shown.
                zones_.push_back(Zone{static_cast<UnlockBonus*>(c), nullptr});
            } else if (type == UnlockNextLevel::kTypeName) {
                nextLevelZones_.emplace_back(static_cast<UnlockNextLevel*>(c));
            } else if (type == UpgradeCar::kTypeName) {
                stations_.emplace_back(static_cast<UpgradeCar*>(c));
            } else if (type == UnlockMachineWithRV::kTypeName) {
                machinePads_.emplace_back(static_cast<UnlockMachineWithRV*>(c));
            } else if (type == UnlockPortWithRV::kTypeName) {
                portPads_.emplace_back(static_cast<UnlockPortWithRV*>(c));
            } else if (type == LevelUpComponent::kTypeName) {
                popups_.emplace_back(static_cast<LevelUpComponent*>(c));
            } else if (type == UpgradePlayer::kTypeName) {
                // Courier and worker stations share one list through their base type, since the
                // looks treat them alike.
                upgradeStations_.emplace_back(static_cast<UpgradePlayer*>(c));
            } else if (type == UpgradeWorkers::kTypeName) {
                upgradeStations_.emplace_back(static_cast<UpgradeWorkers*>(c));
            } else if (type == SingleTask::kTypeName) {
                tasks_.emplace_back(static_cast<SingleTask*>(c));
            } else if (type == CarsFactoryManager::kTypeName) {
                factories_.emplace_back(static_cast<CarsFactoryManager*>(c));
            }
            // These stand outside the chain above, so a component is offered here whether or not
            // it went into a list. The type of each member picks what it can take.
            KeepFirst(courier_, *c);
            KeepFirst(gameManager_, *c);
            KeepFirst(tasksManager_, *c);
            KeepFirst(dailyRewards_, *c);
            KeepFirst(adsManager_, *c);
            KeepFirst(boostOffers_, *c);
            KeepFirst(hoverBoardArea_, *c);
            KeepFirst(bonusRoom_, *c);
            KeepFirst(navigation_, *c);
        }
    }
}

// Null when the pass met no such component; the same holds for the getters below, so callers test
// the result.
PlayerController* AutopilotSurvey::courier() const {
    return courier_.get();
}

GameManager* AutopilotSurvey::gameManager() const {
    return gameManager_.get();
}

TasksManager* AutopilotSurvey::tasksManager() const {
    return tasksManager_.get();
}

DailyRewards* AutopilotSurvey::dailyRewards() const {
    return dailyRewards_.get();
}

MyAdsManager* AutopilotSurvey::adsManager() const {
    return adsManager_.get();
}

RewardVideosManager* AutopilotSurvey::boostOffers() const {
    return boostOffers_.get();
}

HoverBoardAreaManager* AutopilotSurvey::hoverBoardArea() const {
    return hoverBoardArea_.get();
}

BonusManager* AutopilotSurvey::bonusRoom() const {
    return bonusRoom_.get();
}

NavigationSystem* AutopilotSurvey::navigation() const {
    return navigation_.get();
}

// Cars are copies of a template, made under the car factory; a scene without one has its cars
// at the top of the scene tree.
template <class Visit>
void AutopilotSurvey::VisitCars(Visit visit) const {
    // The answer is whether to go on: an object that is no car says yes, and a car leaves it to
    // the visitor. A false ends the whole visit, not just the present factory.
    const auto offer = [&visit](const GameObject& object) {
        CarManager* car = object.GetComponent<CarManager>();
        return !car || visit(*car);
    };
    for (const Ref<CarsFactoryManager>& ref : factories_) {
        if (const CarsFactoryManager* factory = ref.get()) {
            for (const GameObject* child : factory->gameObject().transform.children()) {
                if (!offer(*child)) {
                    return;
                }
            }
        }
    }
    // The test is on the list made at construction. A scene that had a factory then does not fall
    // back to the top of the tree, even if that factory's reference is now null.
    if (factories_.empty()) {
        for (const auto& object : scene_->objects()) {
            // The parent is tested first, so a car lower in the tree is never offered to the
            // visitor.
            if (object->transform.parent() == nullptr && !offer(*object)) {
                return;
            }
        }
    }
}

bool AutopilotSurvey::AnyCar() const {
    bool any = false;
    // Returning false at the first car ends the visit, as one is enough.
    VisitCars([&any](const CarManager& /*car*/) {
        any = true;
        return false;
    });
    return any;
}

UpgradeStation* AutopilotSurvey::UpgradeStationOn(const GameObject* object) const {
    for (const Ref<UpgradeStation>& station : upgradeStations_) {
        // Stations are matched by the address of the object they sit on, so a child of a station's
        // object does not match.
        if (station && &station->gameObject() == object) {
            return station.get();
        }
    }
    return nullptr;
}

// Rebuilds the list from nothing on each call, into the caller's own storage. The scene must have
// a courier: AddTables and AddBoostPlaces read through it, so a caller makes sure that courier()
// is not null first.
void AutopilotSurvey::Look(const Avoided& avoided, Places& places) const {
    places.clear();
    // Clearing before reserving means no old places are moved if the storage has to grow. Going
    // past this room is allowed and only costs another allocation.
    places.reserve(tables_.size() + zones_.size() + stations_.size() + upgradeStations_.size() +
                   machinePads_.size() + portPads_.size() + nextLevelZones_.size() +
                   kPlacesBesides);
    AddTables(places, avoided);
    AddCars(places, avoided);
    AddZones(places, avoided);
    AddCarStations(places, avoided);
    AddUpgradeStations(places, avoided);
    AddMachinePads(places, avoided);
    AddPortPads(places, avoided);
    // The level ends only when everything else of it is bought.
    if (std::none_of(places.begin(), places.end(), Spends)) {
        // The test reads the places added so far, so it has to follow the other lists. A place
        // that is avoided, hidden or switched off was never added and does not hold the next level
        // back.
        AddNextLevelZones(places, avoided);
    }
    AddBoostPlaces(places, avoided);
}

// Each stock table, worth the money its ready packages pay.
void AutopilotSurvey::AddTables(Places& places, const Avoided& avoided) const {
    const PlayerController& courier = *courier_.get();
    for (const Ref<StockTableManager>& ref : tables_) {
        const StockTableManager* table = ref.get();
        if (!table || !table->isActiveAndEnabled() || avoided(table->gameObject())) {
            continue;
        }
        GameObject& object = table->gameObject();
        // The courier's flag tells only that it is in some table's stock, so the selected table is
        // compared too; otherwise every table would claim the courier at once.
        const bool inside =
            courier._insideReadyPackagesStock && courier._selectedStockTable.get() == &object;
        // A table with nothing ready is still listed, with a value of 0.
        places.push_back(MakePlace(Task::pickUp, object, 0, ReadyValue(object), inside, false));
    }
}

// Each car parked at its port with room for more.
void AutopilotSurvey::AddCars(Places& places, const Avoided& avoided) const {
    VisitCars([&](const CarManager& car) {
        GameObject& object = car.gameObject();
        // With a capacity of 4, a car holding 3 packages is listed and one holding 4 is not.
        if (car.isActiveAndEnabled() && !avoided(object) && car.isReadyToLoad &&
            !car._carOnTheMove && CarLoad(car) < car.maxCapacity) {
            places.push_back(
                MakePlace(Task::deliver, object, 0, 0, car._loadPlayerPackages, false));
        }
        // True keeps the visit going, so that a car left out does not hide those after it.
        return true;
    });
}

// Each pay zone on offer and not yet open.
void AutopilotSurvey::AddZones(Places& places, const Avoided& avoided) const {
    for (const auto& [ref, display] : zones_) {
        const PayZone* zone = ref.get();
        if (!zone) {
            continue;
        }
        GameObject& object = zone->gameObject();
        // The display is read only here, after the zone's reference was found good, because it
        // points into the zone.
        if (!zone->isActiveAndEnabled() || zone->_unlocked || avoided(object) ||
            (display && !Shown(*display))) {
            continue;
        }
        // A zone at 0 or less that is not yet open still takes one step.
        places.push_back(
            MakePlace(Task::pay, object, std::max(zone->price, 1), 0, zone->_isInside, false));
    }
}

// Each car capacity station with a step left.
void AutopilotSurvey::AddCarStations(Places& places, const Avoided& avoided) const {
    for (const Ref<UpgradeCar>& ref : stations_) {
        // A finished station is dropped by its capacity index, not by its price; the price is then
        // raised to at least 1, as for a pay zone.
        const UpgradeCar* station = ref.get();
        if (!station || !station->isActiveAndEnabled() || StationFinished(*station) ||
            avoided(station->gameObject())) {
            continue;
        }
        places.push_back(MakePlace(Task::upgrade, station->gameObject(),
                                   std::max(station->upgradePrice, 1), 0, station->_isInside,
                                   true));
    }
}

// Each courier or worker upgrade station, at the price of its cheapest next step.
void AutopilotSurvey::AddUpgradeStations(Places& places, const Avoided& avoided) const {
    for (const Ref<UpgradeStation>& ref : upgradeStations_) {
        UpgradeStation* station = ref.get();
        if (!station || !station->isActiveAndEnabled() || avoided(station->gameObject())) {
            continue;
        }
        // No price means nothing to buy, and the station is left out. A free step stays at 0 here,
        // unlike a pay zone's, and the place counts as entered while the panel is open.
        if (const std::optional<int> price = CheapestStep(*station)) {
            places.push_back(MakePlace(Task::panel, station->gameObject(), std::max(*price, 0), 0,
                                       PanelOpen(*station), false));
        }
    }
}

// Each machine's video pad on offer.
void AutopilotSurvey::AddMachinePads(Places& places, const Avoided& avoided) const {
    for (const Ref<UnlockMachineWithRV>& ref : machinePads_) {
        const UnlockMachineWithRV* pad = ref.get();
        // The reference is tested first, since the rest of the condition reads through it. Pads
        // cost no money, so their price is 0.
        if (pad && pad->isActiveAndEnabled() && !pad->_unlocked && Shown(pad->unlockUI) &&
            !avoided(pad->gameObject())) {
            places.push_back(
                MakePlace(Task::pad, pad->gameObject(), 0, 0, pad->playerInside, true));
        }
    }
}

// Each port's video pad on offer, while its trigger is on.
void AutopilotSurvey::AddPortPads(Places& places, const Avoided& avoided) const {
    for (const Ref<UnlockPortWithRV>& ref : portPads_) {
        const UnlockPortWithRV* pad = ref.get();
        if (!pad) {
            continue;
        }
        // This is the collider the pad itself refers to, and a pad without one passes the test.
        // Its enabled state does the work that _unlocked does for the machine pads.
        const Collider* trigger = pad->boxCollider.get();
        if (pad->isActiveAndEnabled() && (!trigger || trigger->enabled) && Shown(pad->unlockUI) &&
            !avoided(pad->gameObject())) {
            places.push_back(
                MakePlace(Task::pad, pad->gameObject(), 0, 0, pad->playerInside, true));
        }
    }
}

// The zones that open the next level.
void AutopilotSurvey::AddNextLevelZones(Places& places, const Avoided& avoided) const {
    for (const Ref<UnlockNextLevel>& ref : nextLevelZones_) {
        // Filled in only when Look found nothing else to spend on, so these zones do not compete
        // with the others for the wallet.
        const UnlockNextLevel* zone = ref.get();
        if (zone && zone->isActiveAndEnabled() && !zone->_unlocked &&
            !avoided(zone->gameObject())) {
            places.push_back(MakePlace(Task::pay, zone->gameObject(), std::max(zone->price, 1), 0,
                                       zone->_isInside, false));
        }
    }
}

// The hover board's area as a pad; the open gift room, and its bonus packages while the bonus
// runs, as the richest tables. The room's own video pad is left to players in a hurry.
void AutopilotSurvey::AddBoostPlaces(Places& places, const Avoided& avoided) const {
    // Boost places share the test for avoided objects here, and a price of 0.
    const auto add = [&](Task task, GameObject& object, int value, bool inside, bool wantsEntry) {
        if (!avoided(object)) {
            places.push_back(MakePlace(task, object, 0, value, inside, wantsEntry));
        }
    };
    const PlayerController& courier = *courier_.get();
    if (HoverBoardAreaManager* area = hoverBoardArea_.get()) {
        const Collider* trigger = area->boxCollider.get();
        // A missing trigger rules the area out, unlike a port's pad. A courier already on a hover
        // board is not sent for another.
        if (area->isActiveAndEnabled() && trigger && trigger->enabled && !courier.onHoverBoard) {
            add(Task::pad, area->gameObject(), 0, area->inside, true);
        }
    }
    BonusManager* room = bonusRoom_.get();
    // Leaving here skips the bonus packages too, as they count only while the room is active.
    if (!room || !room->isActiveAndEnabled()) {
        return;
    }
    // The room is a place only until the bonus starts; from then on the packages take over, so the
    // two are never listed together.
    if (room->doorIsOpen && !room->bonusStarted) {
        add(Task::pickUp, room->gameObject(), kGiftRoomValue, room->isInsideBonusRoom, false);
    }
    if (!room->bonusStarted) {
        return;
    }
    // The packages are looked up by tag in the whole scene at each look, as the constructor keeps
    // no list of them. The early return above limits this walk to the time the bonus runs.
    for (const auto& object : scene_->objects()) {
        if (object->activeInHierarchy() && object->CompareTag(kBonusPackageKind.newTag)) {
            add(Task::pickUp, *object, kGiftRoomValue, false, false);
        }
    }
}

}  // namespace depot
