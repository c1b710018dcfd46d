// Drones on the virtual clock: the gift-spot draw over every spot, the one port cycle shared by
// all drones (and no port at all), level flight with the box made 5 below and rising, exactly
// six boxes paid 10 each without floating text and the drone hidden 1 s after the sixth,
// hovering while the car cannot take the box, a port that closes under a hovering drone, and
// several drones at work together.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/boosts/DroneController.h"
#include "game/boosts/DronesManager.h"
#include "game/boosts/RewardVideosManager.h"
#include "game/cars/CarManager.h"
#include "game/core/GameManager.h"
#include "game/core/RewardTextManager.h"
#include "game/production/PackageController.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// The drones' level, and the base for their trigger's height, so raising one keeps the trigger
// reaching the cars.
constexpr float kFlightHeight = 6.0f;
constexpr float kDroneSpeed = 0.5f;  // per physics step
constexpr int kBigCar = 100;

// Gift spots along z = 20 at uneven heights; ports along z = 0; the drones start above x = 0.
class DronesTest : public testing::SceneFixture {
  protected:
    DronesTest() {
        store().SetString("userStatus", "old");
        gameManager = &ObjectWith<GameManager>("Game Manager");
        gameManager->player = &Object("Courier", {0, 0, -30});
        gameManager->inGamePlayScreen = &Object("HUD");
        // A working text template, so that floating text could be made. The payment test looks for
        // copies of it and would prove nothing if there were none to copy.
        GameObject& text = scene().CreateTemplate("Reward Text");
        auto& reward = text.AddComponent<RewardTextManager>();
        reward.amountText = &scene().CreateTemplate("Label", &text).AddComponent<Text>();
        gameManager->rewardTextTemplate = &text;
        drones = &ObjectWith<DronesManager>("Drones Manager");
        drones->gameManager = gameManager;
        GameObject& gifts = Object("Gifts");
        drones->giftsParent = &gifts;
        // Uneven on purpose: a drone that took over a spot's height would leave its own level, and
        // the flight test would notice.
        const float heights[] = {0.0f, 2.5f, -1.0f};
        for (int i = 0; i < 3; ++i) {
            Object("Gift " + std::to_string(i), {8.0f * static_cast<float>(i), heights[i], 20.0f},
                   &gifts);
        }
        droneTemplate = &MakeDroneTemplate();
    }

    // Builds the drone to be copied, with its hold point as a child and its gift box as a separate
    // template. Tests fly instances of it, not the template itself.
    GameObject& MakeDroneTemplate() {
        GameObject& drone = scene().CreateTemplate("Drone");
        drone.tag = "Drone";
        AddBox(drone, {1.0f, 2.0f * kFlightHeight, 1.0f}, true);  // reaches down to the cars
        auto& controller = drone.AddComponent<DroneController>();
        controller.speed = kDroneSpeed;
        controller.holdPosition = &scene().CreateTemplate("Hold", &drone);
        GameObject& box = scene().CreateTemplate("Gift Box");
        box.AddComponent<PackageController>();
        controller.giftBoxTemplate = &box;
        return drone;
    }
    // A port's stop position at x, listed as open.
    GameObject& Port(float x) {
        GameObject& stop = Object("Stop " + std::to_string(static_cast<int>(x)), {x, 0.0f, 0.0f});
        gameManager->activePorts.push_back(&stop);
        return stop;
    }
    // A parked car at the port's place that takes boxes when `ready`.
    CarManager& Car(const GameObject& port, int capacity = kBigCar, bool ready = true) {
        GameObject& car = Object("Car", port.transform.position());
        AddBox(car, {2.0f, 2.0f, 2.0f}, true);
        auto& loader = car.AddComponent<CarManager>();
        loader.carLoadPlace = &Object("Load Place", port.transform.position(), &car);
        loader.maxCapacity = capacity;
        // One slot for each box the car can hold, all at the same point, since the tests count
        // boxes and do not look at how they are stacked.
        loader.packagesPositions.assign(static_cast<std::size_t>(capacity), glm::vec3{0.0f});
        loader.isReadyToLoad = ready;
        return loader;
    }
    // Loads the scene before the drone is made, so managers are running when it starts. Changes to
    // the managers' starting state have to come before this call. It may be called again for a
    // further drone.
    DroneController& LaunchDrone(glm::vec3 at = {0.0f, kFlightHeight, 10.0f}) {
        Load();
        GameObject& drone = scene().Instantiate(*droneTemplate, at, glm::quat{1, 0, 0, 0});
        return *drone.GetComponent<DroneController>();
    }
    // Counts whatever hangs under the load place, including a package a test puts there by hand.
    int BoxesIn(const CarManager& car) { return car.carLoadPlace->transform.childCount(); }

    GameManager* gameManager = nullptr;
    DronesManager* drones = nullptr;
    GameObject* droneTemplate = nullptr;
};

TEST_F(DronesTest, giftSpotsAreDrawnAmongAllOfThem) {
    Load();
    std::set<int> drawn;
    // With three spots, 200 draws leave practically no chance of missing one, so a spot absent
    // from the set means it cannot be drawn.
    for (int i = 0; i < 200; ++i) {
        const int spot = drones->SetGiftPosition();
        ASSERT_GE(spot, 0);
        ASSERT_LT(spot, 3);
        drawn.insert(spot);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2})) << "the last two spots are drawn too";
}

TEST_F(DronesTest, aDroneWithNoGiftSpotToFlyToHidesInsteadOfFailing) {
    // An empty parent in place of the three gifts, set before the drone starts and asks for a
    // spot.
    drones->giftsParent = &Object("No Gifts");
    EXPECT_EQ(drones->SetGiftPosition(), DronesManager::kNone);
    DroneController& drone = LaunchDrone();
    // Hiding is due within this time, and with no delivery made the count stays at 0.
    RunSeconds(1.1);
    EXPECT_FALSE(drone.gameObject().activeSelf());
    EXPECT_EQ(drone.currentDeliver, 0);
}

TEST_F(DronesTest, portCycleIsSharedAndAnEmptyListGivesNoPort) {
    Load();
    // With no port open the shared index must not move, or the first port opened later would be
    // skipped or read out of range.
    EXPECT_EQ(drones->SetNextCar(), DronesManager::kNone);
    EXPECT_EQ(drones->portIndex, 0);
    Port(0.0f);
    EXPECT_EQ(drones->SetNextCar(), 0) << "with one port every trip goes there";
    EXPECT_EQ(drones->SetNextCar(), 0);
    // The index is 0 after the single-port trips. With three ports the next calls step it to 1 and
    // 2, wrap to 0 and give 1 again. No drone takes part, since the cycle belongs to the manager.
    Port(5.0f);
    Port(10.0f);
    std::vector<int> cycle;
    for (int i = 0; i < 4; ++i) {
        cycle.push_back(drones->SetNextCar());
    }
    EXPECT_EQ(cycle, (std::vector<int>{1, 2, 0, 1}));
    // An index outside the list restarts at the first port; it is not stepped or wrapped, which
    // for a negative number could stay negative.
    drones->portIndex = -4;  // from a scene: outside the list
    EXPECT_EQ(drones->SetNextCar(), 0);
}

TEST_F(DronesTest, flightIsLevelAndTheBoxAppearsFiveBelowThenRisesIntoTheHold) {
    DroneController& drone = LaunchDrone();
    Car(Port(4.0f));
    const GameObject& hold = *drone.holdPosition;
    bool sawNewBox = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // The count before and after a frame catches the box in the frame it is made, before it
        // has risen far. Its start is at 6 - 5 = 1, so it must still be below 6 - 4 = 2.
        const int before = hold.transform.childCount();
        Step();
        ASSERT_FLOAT_EQ(drone.transform().position().y, kFlightHeight);
        if (before == 0 && hold.transform.childCount() == 1 && !sawNewBox) {
            sawNewBox = true;
            const GameObject& box = *hold.transform.GetChild(0);
            EXPECT_EQ(box.tag, "Bonus Package");
            EXPECT_LT(box.transform.position().y, kFlightHeight - 4.0f) << "still near its start";
        }
    }
    EXPECT_TRUE(sawNewBox);

    // From here LoadPackage is driven by hand. The target is set, the loaded mark cleared and the
    // hold emptied, so the next call makes a box under a known point: (3, 1, 20).
    drone.targetPosition = {3.0f, kFlightHeight, 20.0f};
    drone.boxLoaded = false;
    for (GameObject* box : hold.transform.children()) {
        box->transform.SetParent(nullptr);
    }
    drone.LoadPackage();
    ASSERT_EQ(hold.transform.childCount(), 1);
    const GameObject& box = *hold.transform.GetChild(0);
    const glm::vec3 start = box.transform.position();
    EXPECT_NEAR(start.x, 3.0f, 1e-4f);
    EXPECT_NEAR(start.y, kFlightHeight - 5.0f, 1e-4f);
    EXPECT_NEAR(start.z, 20.0f, 1e-4f);
    // boxLoaded is set by now, so a repeated call adds nothing.
    drone.LoadPackage();
    EXPECT_EQ(hold.transform.childCount(), 1) << "one box per trip";
    RunSeconds(3.0);
    // Compared exactly: the rise has to end on the hold point itself and not merely close to it.
    EXPECT_EQ(box.transform.localPosition(), glm::vec3{0.0f});
}

TEST_F(DronesTest, sixBoxesPayTenEachWithoutFloatingTextThenTheDroneHidesOneSecondLater) {
    DroneController& drone = LaunchDrone();
    CarManager& car = Car(Port(4.0f));
    const int money = gameManager->currentMoney;
    int frames = 0;
    // Stops at the sixth box or after 7200 frames, which is two minutes at 60 frames a second; the
    // assert below then tells the two apart.
    while (BoxesIn(car) < 6 && frames++ < 60 * 120) {
        Step();
        // Looked for in each frame, because a text that came and went between two deliveries would
        // be missed by a check at the end.
        ASSERT_TRUE(scene().FindObjectsOfType<RewardTextManager>().empty());
    }
    ASSERT_EQ(BoxesIn(car), 6);
    // Six boxes at 10 each add 60 to whatever the courier had at the start.
    EXPECT_EQ(gameManager->currentMoney, money + 60);
    EXPECT_EQ(car._currentPackagesCount, 6);
    // Brackets the one-second delay after the last box: still there at 0.9 s, hidden by 1.1 s.
    RunSeconds(0.9);
    EXPECT_TRUE(drone.gameObject().activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(drone.gameObject().activeSelf());
    RunSeconds(30.0);
    EXPECT_EQ(BoxesIn(car), 6) << "no seventh box";
    EXPECT_EQ(drone.currentDeliver, 6);
}

// The two reasons a car may refuse a box. The drone has to behave alike in both, so one test body
// serves them.
struct HoverCase {
    const char* name;
    bool full;  // holds its capacity and is on its way out
    bool ready;
};

class DronesHoverTest : public DronesTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(DronesHoverTest, aDroneHoversWithItsBoxUntilTheCarCanTakeIt) {
    const HoverCase& c = GetParam();
    DroneController& drone = LaunchDrone();
    // A capacity of 1 is used up by the single package added below; otherwise there is plenty of
    // room and readiness alone decides.
    CarManager& car = Car(Port(4.0f), c.full ? 1 : kBigCar, c.ready);
    if (c.full) {
        Object("Orange", {}, car.carLoadPlace.get()).tag = "Orange Ready Package";
        car._carOnTheMove = true;
    }
    // 1 for the full car and 0 for the other, so the later checks compare with this number and not
    // with a fixed one.
    const int loaded = BoxesIn(car);
    RunSeconds(20.0);
    EXPECT_TRUE(drone.CarriesBox()) << c.name;
    EXPECT_FALSE(drone.move);
    // Exactly above the stop and at its own height: a waiting drone must not drift.
    EXPECT_EQ(drone.transform().position(), (glm::vec3{4.0f, kFlightHeight, 0.0f}));
    EXPECT_EQ(BoxesIn(car), loaded);
    // Lifts both obstacles at once, which suits either case. The drone is already standing over
    // the car, so it has to keep asking; it cannot count on arriving a second time.
    car.maxCapacity = kBigCar;
    car.isReadyToLoad = true;
    RunSeconds(0.2);
    EXPECT_EQ(BoxesIn(car), loaded + 1);
    EXPECT_FALSE(drone.CarriesBox());
}

INSTANTIATE_TEST_SUITE_P(Drones, DronesHoverTest,
                         ::testing::Values(HoverCase{"car not parked yet", false, false},
                                           HoverCase{"car full", true, true}));

TEST_F(DronesTest, aDroneWhosePortClosesGoesOnToTheNextOpenPort) {
    DroneController& drone = LaunchDrone();
    // A port without a car, so the drone arrives with its box and has nobody to give it to.
    Port(4.0f);
    RunSeconds(20.0);
    ASSERT_TRUE(drone.CarriesBox());
    ASSERT_EQ(drone.transform().position(), (glm::vec3{4.0f, kFlightHeight, 0.0f}));
    // Closes the port under the hovering drone. With the list empty there is no next port, and the
    // box must survive the wait.
    gameManager->activePorts.clear();
    RunSeconds(5.0);
    EXPECT_TRUE(drone.CarriesBox()) << "no port open: it keeps the box and waits";
    // The way from x = 4 to x = -6 is 10 units, or 20 steps at 0.5 each, so two seconds leave time
    // to notice the new port, fly there and unload.
    CarManager& car = Car(Port(-6.0f));
    RunSeconds(2.0);
    EXPECT_EQ(BoxesIn(car), 1);
}

TEST_F(DronesTest, aDroneLeavesAPortWhoseCarNeverTakesTheBoxAfterAMinute) {
    DroneController& drone = LaunchDrone();
    Port(4.0f);
    CarManager& car = Car(Port(-6.0f));
    // The index is stepped before use, so with two ports 1 wraps to 0, the port at x = 4.
    drones->portIndex = 1;  // the first trip goes to the port with no car
    RunSeconds(5.0);        // arrived there within 4 s
    ASSERT_EQ(drone.transform().position(), (glm::vec3{4.0f, kFlightHeight, 0.0f}));
    // Brings the time since launch to kMaxHoverSeconds. The drone spent part of that flying, so
    // its hover is a few seconds short of the limit and the other car has no box yet.
    RunSeconds(DroneController::kMaxHoverSeconds - 5.0);
    EXPECT_EQ(BoxesIn(car), 0);
    // Covers the rest of the hover, at most the 4 s of the first flight, and the 20 steps to the
    // other port.
    RunSeconds(6.0);
    EXPECT_EQ(BoxesIn(car), 1);
}

TEST_F(DronesTest, severalDronesWorkAtOnce) {
    DroneController& first = LaunchDrone({0.0f, kFlightHeight, 10.0f});
    // A unit higher than the first, so the two fly at different levels while sharing the manager,
    // the port and the car.
    DroneController& second = LaunchDrone({-3.0f, kFlightHeight + 1.0f, 10.0f});
    CarManager& car = Car(Port(4.0f));
    RunSeconds(10.0);
    // Checked early for both, so that one drone holding up the other would show before the total
    // is reached.
    EXPECT_GE(first.currentDeliver, 2);
    EXPECT_GE(second.currentDeliver, 2);
    RunSeconds(50.0);
    // Six boxes from each of the two drones; the car holds 100, so its capacity sets no limit
    // here.
    EXPECT_EQ(BoxesIn(car), 12);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_FALSE(second.gameObject().activeSelf());
}

// A granted drone that has hidden after its trips flies again for the next grant, instead of a
// new copy: days of play keep as many drones as ever flew at once.
TEST_F(DronesTest, aGrantReusesADroneThatHasHiddenAndMakesANewOneOnlyWhenAllFly) {
    // The grants are called directly, without a video, so the counts below depend on the drones
    // alone.
    auto& offers = ObjectWith<RewardVideosManager>("Boost Offers");
    offers.droneTemplate = droneTemplate;
    offers.droneStartPsition = &Object("Drone Start", {0.0f, kFlightHeight, 10.0f});
    CarManager& car = Car(Port(4.0f));
    Load();

    offers.ActivateDrones();
    Step();
    // One entry, although the template carries the same component. The pointer is kept to tell
    // later whether the same drone flies again.
    const std::vector<DroneController*> granted = scene().FindObjectsOfType<DroneController>();
    ASSERT_EQ(granted.size(), 1u);
    DroneController& drone = *granted.front();
    RunSeconds(60.0);
    ASSERT_EQ(BoxesIn(car), 6);
    ASSERT_FALSE(drone.gameObject().activeSelf()) << "done, the drone hides";

    offers.ActivateDrones();
    EXPECT_TRUE(drone.gameObject().activeSelf()) << "the hidden drone flies again";
    // Reuse has to put back what the first flight changed: the place and the delivery count. With
    // the count left at 6 the drone would have no trips to make.
    EXPECT_EQ(drone.transform().position(), glm::vec3(0.0f, kFlightHeight, 10.0f));
    EXPECT_EQ(drone.currentDeliver, 0);
    // The first drone is in the air again and cannot be taken, so this grant makes a copy and the
    // total becomes two.
    offers.ActivateDrones();  // while it flies: a second drone
    Step();
    EXPECT_EQ(scene().FindObjectsOfType<DroneController>().size(), 2u);
    RunSeconds(60.0);
    // 6 from the first flight and 6 from each of the two drones now flying.
    EXPECT_EQ(BoxesIn(car), 18) << "each flight delivers its six boxes";
    // 6 and not 12, because the count began again at 0 with the second grant.
    EXPECT_EQ(drone.currentDeliver, 6);
    EXPECT_FALSE(drone.gameObject().activeSelf()) << "and hides again";
}

}  // namespace
}  // namespace depot
