// Cars and ports on the virtual clock: the call schedule by "UnlockedPort", the timeline of one
// port (stop past the marker, reverse, park, open, load, leave, next car, removal), capacity
// fixed at creation, loading from the courier top first, and money by tag.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/cars/CarController.h"
#include "game/cars/CarManager.h"
#include "game/cars/CarTurn.h"
#include "game/cars/CarsFactoryManager.h"
#include "game/cars/MoveCarToPlace.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageController.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// The road runs along x at z = 0; cars appear at x = -12 heading +x. Port 1's marker is at
// x = 0; its parking trigger lies behind the road at z = -5, its stop position at z = -3.5.
// The exit road's turning trigger is a strip along the road itself, so arriving cars pass it.
class CarsTest : public testing::SceneFixture {
  protected:
    // Port triggers are 2 wide, so at this spacing neighbours do not overlap, and a car stopping
    // about 1.9 past its marker is still well short of the next one.
    static constexpr float kPortSpacing = 6.0f;

    // The store is filled before the managers are created, and the same capacity goes to all five
    // ports. The scene is not started here: tests step it or call Load afterwards.
    void Build(int unlockedPort, int capacity = 3) {
        // Zero and negative values write nothing, so those cases run with the key absent.
        if (unlockedPort > 0) {
            store().SetInt(keys::kUnlockedPort, unlockedPort);
        }
        store().SetString(keys::kUserStatus, "old");
        gameManager = &ObjectWith<GameManager>("Game Manager");
        MakeCourier();
        factory = &ObjectWith<CarsFactoryManager>("Factory");
        factory->newCarPosition = &Object("New Car Position", {-12.0f, 0.0f, 0.0f});
        factory->carTemplate = &MakeCarTemplate();
        // The arrays hold addresses of the factory's own fields, so the loop below assigns markers
        // and capacities in place. Port 3, for example, gets its marker at x = 12.
        ObjectRef* markers[] = {&factory->port1, &factory->port2, &factory->port3, &factory->port4,
                                &factory->port5};
        int* capacities[] = {&factory->port1Max, &factory->port2Max, &factory->port3Max,
                             &factory->port4Max, &factory->port5Max};
        for (int i = 0; i < 5; ++i) {
            const float x = kPortSpacing * static_cast<float>(i);
            *markers[i] = &Object("Marker " + std::to_string(i + 1), {x, 0.0f, 0.0f});
            *capacities[i] = capacity;
            Trigger("Port " + std::to_string(i + 1), "Port", {x, 0.0f, -5.0f}, {2.0f, 1.0f, 1.0f});
            Trigger("Stop " + std::to_string(i + 1), "Port Stop Position", {x, 0.0f, -3.5f},
                    glm::vec3{1.0f});
        }
        // The strip reaches from x = -100 to 100, so a car leaving any of the five ports crosses
        // it.
        Trigger("Exit Turn", "Full Car Turn", {0.0f, 0.0f, 0.0f}, {200.0f, 1.0f, 1.0f});
    }
    GameObject& Trigger(const std::string& name, const std::string& tag, glm::vec3 position,
                        glm::vec3 size) {
        GameObject& object = Object(name, position);
        object.tag = tag;
        AddBox(object, size, true);
        return object;
    }
    // Mover, controller and loader are wired to one another and to the child objects before any
    // car is cloned. Mover and controller share one smoke object, so either can switch it.
    GameObject& MakeCarTemplate() {
        GameObject& car = scene().CreateTemplate("Car");
        auto& trigger = car.AddComponent<Collider>();
        trigger.shape.size = glm::vec3{1.0f};
        trigger.shape.isTrigger = true;
        auto& mover = car.AddComponent<MoveCarToPlace>();
        auto& controller = car.AddComponent<CarController>();
        auto& loader = car.AddComponent<CarManager>();
        GameObject& loadPlace = scene().CreateTemplate("Load Place", &car);
        GameObject& canvas = scene().CreateTemplate("Canvas", &car);
        // The canvas, and the icon below, start inactive, so finding them active later shows that
        // opening the car for loading switched them on.
        canvas.SetActive(false);
        GameObject& count = scene().CreateTemplate("Count", &canvas);
        GameObject& maxText = scene().CreateTemplate("Max", &canvas);
        GameObject& icon = scene().CreateTemplate("Icon", &canvas);
        icon.SetActive(false);
        GameObject& smoke = scene().CreateTemplate("Smoke", &car);
        mover.carController = &controller;
        mover.backSmoke = &smoke;
        controller.canvas = &canvas;
        controller.backSmoke = &smoke;
        controller.orangesPackageUI = &icon;
        controller.carManager = &loader;
        controller.orangesMaxTextUI = &maxText.AddComponent<Text>();
        loader.carLoadPlace = &loadPlace;
        loader.carController = &controller;
        loader.orangesTextUI = &count.AddComponent<Text>();
        // This differs from the 3 that Build hands out by default, which makes a car whose
        // capacity the factory did not set easy to recognise.
        loader.maxCapacity = 2;
        // Twelve slots run back from 0 to -5.5, more than the largest capacity loaded here, so
        // running out of slots has to be set up on purpose.
        for (int slot = 0; slot < 12; ++slot) {
            loader.packagesPositions.push_back({0.0f, 0.0f, -0.5f * static_cast<float>(slot)});
        }
        return car;
    }
    void MakeCourier() {
        // He starts at kAway, outside the port, stop and exit triggers, so nothing loads until a
        // test moves him.
        GameObject& body = Object("Courier", kAway);
        body.tag = "Player";
        AddBox(body, {0.6f, 1.8f, 0.6f});
        courier = &body.AddComponent<PlayerController>();
        courier->holdPlace = &Object("Hold Place", kAway + glm::vec3{0.0f, 1.0f, 0.0f}, &body);
        courier->maxUI = &Object("Max Label");
        // The limit lies well above the ten packages a test hands him, so it plays no part in the
        // loading results.
        courier->maxHold = 50;
    }
    // Packages go straight under the hold place, without being picked up, so MakeCourier must have
    // run. P0 lies at the bottom and each next one 0.5 higher, which makes the last child the top
    // of the stack.
    void Carry(int count, const std::string& tag = "Orange Ready Package") {
        for (int i = 0; i < count; ++i) {
            GameObject& package = Object("P" + std::to_string(i), {}, courier->holdPlace.get());
            package.transform.SetLocalPosition({0.0f, 0.5f * static_cast<float>(i), 0.0f});
            package.tag = tag;
            package.AddComponent<PackageController>();
        }
    }
    std::vector<MoveCarToPlace*> Cars() { return scene().FindObjectsOfType<MoveCarToPlace>(); }
    MoveCarToPlace* CarOf(int port) {
        for (MoveCarToPlace* car : Cars()) {
            // A car already marked as destroyed is skipped, so after a removal this finds the
            // replacement for the same port, or null if there is none.
            if (car->portNumber == port && !car->gameObject().isDestroyed()) {
                return car;
            }
        }
        return nullptr;
    }
    // Each frame lasts exactly one fixed step of 0.02 s, so step counts convert directly to time:
    // 50 steps are one second.
    void PhysicsStep(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            RunFrame(Scene::kFixedStep);
        }
    }
    // Physics steps until `done` holds, at most `limit`; returns the steps taken or -1.
    template <class Condition>
    int StepUntil(Condition done, int limit = 2000) {
        // A step is taken before the first check, so success is at least 1 even if the condition
        // already held. The default limit amounts to 40 s.
        for (int step = 1; step <= limit; ++step) {
            PhysicsStep();
            if (done()) {
                return step;
            }
        }
        return -1;
    }
    // Heading in degrees measured from +z towards +x: a car facing +z gives 0 and one facing +x
    // gives 90.
    static float Yaw(const Transform& car) {
        const glm::vec3 forward = car.forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    }

    static constexpr glm::vec3 kAway{100.0f, 0.0f, 100.0f};
    GameManager* gameManager = nullptr;
    PlayerController* courier = nullptr;
    CarsFactoryManager* factory = nullptr;
};

// An empty map means that no car may appear at all.
struct ScheduleCase {
    int unlockedPort;
    std::map<int, int> framesByPort;  // port -> second at which its car appears
};

// CarsTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base. The leading colons are needed because a plain testing inside
// depot finds the project's own namespace.
class CarSchedule : public CarsTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(CarSchedule, callsTheOpenPortsHighestFirstTwoSecondsApart) {
    Build(GetParam().unlockedPort);
    std::map<int, double> appeared;
    for (int step = 0; step < 600; ++step) {  // 12 s
        PhysicsStep();
        for (MoveCarToPlace* car : Cars()) {
            // try_emplace keeps the first sighting, so neither later steps nor a second car for
            // the same port move the recorded time.
            appeared.try_emplace(car->portNumber, scene().time());
        }
    }
    // The loop below looks only at expected ports; comparing the sizes is what catches a car at an
    // unexpected one.
    ASSERT_EQ(appeared.size(), GetParam().framesByPort.size());
    for (const auto& [port, second] : GetParam().framesByPort) {
        ASSERT_TRUE(appeared.contains(port)) << "port " << port;
        // The tolerance of 0.05 s takes in the frames a sequence needs to resume after its wait.
        EXPECT_NEAR(appeared[port], second, 0.05) << "port " << port;
    }
}

// A car for port p is due at 2 * (unlocked - p) seconds: with three ports open, port 1 comes at 2
// * (3 - 1) = 4. A value of 6 lies past the last port and calls no car.
INSTANTIATE_TEST_SUITE_P(UnlockedPorts, CarSchedule,
                         ::testing::Values(ScheduleCase{0, {}}, ScheduleCase{1, {{1, 0}}},
                                           ScheduleCase{3, {{3, 0}, {2, 2}, {1, 4}}},
                                           ScheduleCase{5,
                                                        {{5, 0}, {4, 2}, {3, 4}, {2, 6}, {1, 8}}},
                                           ScheduleCase{6, {}}, ScheduleCase{-1, {}}));

// The steps depend on one another: each wait starts from the state the previous one reached. Time
// tolerances of 0.021 s allow one physics step plus rounding.
TEST_F(CarsTest, oneCarCycleFromTheFactoryToItsRemoval) {
    Build(1, 3);
    PhysicsStep(2);  // a sequence resumes from its wait in a later frame
    MoveCarToPlace* car = CarOf(1);
    ASSERT_NE(car, nullptr);
    Transform& body = car->transform();
    auto* controller = car->gameObject().GetComponent<CarController>();
    auto* loader = car->gameObject().GetComponent<CarManager>();
    EXPECT_NEAR(Yaw(body), 90.0f, 1e-3f);
    EXPECT_EQ(loader->maxCapacity, 3);
    EXPECT_FLOAT_EQ(car->xPosition, 0.0f);

    // It drives toward +x at 3 units a second and stops 1.9 past the marker.
    const glm::vec3 start = body.position();
    // Ten steps are 0.2 s, and 0.2 s at 3 units a second is 0.6.
    PhysicsStep(10);
    EXPECT_NEAR(body.position().x - start.x, 0.6f, 1e-4f);
    ASSERT_GT(StepUntil([&] { return !car->move; }), 0);
    const glm::vec3 stop = body.position();
    EXPECT_GE(stop.x, 1.9f);
    // A car covers 0.06 in a step, so it can overshoot the stopping line by at most that much; the
    // extra 0.001 is for rounding.
    EXPECT_LT(stop.x, 1.9f + 0.061f);
    EXPECT_FALSE(car->isTurned);

    // 0.8 seconds later it backs up while turning a quarter to the right about -y.
    const double stoppedAt = scene().time();
    ASSERT_GT(StepUntil([&] { return car->isTurned; }), 0);
    EXPECT_NEAR(scene().time() - stoppedAt, 0.8, 0.021);
    // isTurned marks the start of the turn, not its end: the flag is already set while the car
    // still stands exactly where it stopped.
    EXPECT_EQ(body.position(), stop);
    EXPECT_FLOAT_EQ(car->moveSpeed, -3.0f);
    // The 55 steps give the turn 1.1 s to finish. Facing +z with a speed of -3, the car then backs
    // towards -z, meeting the stop trigger at -3.5 before the port trigger at -5.
    PhysicsStep(55);
    EXPECT_NEAR(Yaw(body), 0.0f, 1e-3f);

    // It parks at the "Port" trigger, having learned its stop position on the way.
    ASSERT_GT(StepUntil([&] { return loader->isReadyToLoad; }), 0);
    EXPECT_FALSE(car->move);
    // The mover switches itself off once parked; the drive out is tracked through the controller's
    // own move flag.
    EXPECT_FALSE(car->enabled);
    EXPECT_EQ(controller->portNumber, 1);
    EXPECT_EQ(loader->carPort.get(), scene().Find("Stop 1"));
    EXPECT_TRUE(controller->canvas->activeSelf());
    EXPECT_TRUE(controller->orangesPackageUI->activeSelf());
    EXPECT_EQ(controller->orangesMaxTextUI->text, "/ 3");
    EXPECT_FALSE(controller->backSmoke->activeSelf());
    const glm::vec3 parked = body.position();
    PhysicsStep(50);
    EXPECT_EQ(body.position(), parked);

    // The courier fills it; one second later it leaves and orders the next car.
    Carry(3);
    courier->transform().SetPosition(parked);
    // Despite its name, this flag is set when the last package fills the car, not when it drives.
    // Status and smoke change one second later, and the drive starts after two.
    ASSERT_GT(StepUntil([&] { return loader->_carOnTheMove; }), 0);
    const double fullAt = scene().time();
    EXPECT_EQ(loader->orangesTextUI->text, "3");
    ASSERT_GT(StepUntil([&] { return controller->carStatus == "Full Car"; }), 0);
    EXPECT_NEAR(scene().time() - fullAt, 1.0, 0.021);
    EXPECT_FALSE(controller->canvas->activeSelf());
    EXPECT_TRUE(controller->backSmoke->activeSelf());
    EXPECT_EQ(body.position(), parked);
    ASSERT_GT(StepUntil([&] { return controller->move; }), 0);
    EXPECT_NEAR(scene().time() - fullAt, 2.0, 0.021);
    // The factory's sequence gets one more step in which to create the next car.
    PhysicsStep();
    EXPECT_EQ(Cars().size(), 2u) << "the next car is created as the old one starts to drive";

    // It drives forward to the exit strip and turns a quarter to the left there.
    ASSERT_GT(StepUntil([&] { return controller->isRotating; }), 0);
    ASSERT_GT(StepUntil([&] { return !controller->isRotating; }), 0);
    EXPECT_NEAR(Yaw(body), 90.0f, 1e-3f);

    // It is removed 11 seconds after it was full.
    GameObject& leaving = car->gameObject();
    // The handle becomes empty when the object is removed, while the plain reference above would
    // dangle and must not be used after that.
    ObjectRef handle = &leaving;
    ASSERT_GT(StepUntil([&] { return !handle; }), 0);
    EXPECT_NEAR(scene().time() - fullAt, 11.0, 0.021);
    ASSERT_NE(CarOf(1), nullptr);
    // The courier still stands at the port but has given away all three packages, so the
    // replacement has to be empty.
    EXPECT_EQ(CarOf(1)->gameObject().GetComponent<CarManager>()->_currentPackagesCount, 0);
}

TEST_F(CarsTest, capacityIsFixedWhenTheCarIsCreated) {
    Build(1, 3);
    PhysicsStep(2);
    MoveCarToPlace* first = CarOf(1);
    ASSERT_NE(first, nullptr);
    factory->UpdateCarsCapacity(1, 7);
    factory->UpdateCarsCapacity(6, 9);  // ignored
    EXPECT_EQ(first->gameObject().GetComponent<CarManager>()->maxCapacity, 3);
    // Cars are ordered directly, without the schedule. Port 1 now has capacity 7, while 9 matches
    // no port, so that car keeps the template's capacity of 2.
    factory->StartRoutine(factory->CreateNewCar(1, 0.0));
    factory->StartRoutine(factory->CreateNewCar(9, 0.0));
    PhysicsStep(2);
    std::vector<int> capacities;
    for (MoveCarToPlace* car : Cars()) {
        capacities.push_back(car->gameObject().GetComponent<CarManager>()->maxCapacity);
        if (car->portNumber == 9) {
            EXPECT_EQ(car->xPosition, 0.0f) << "the template's own xPosition";
        }
    }
    EXPECT_EQ(capacities, (std::vector<int>{3, 7, 2}));
    // The call for port 6 must not spill over to the last port, which keeps its 3.
    EXPECT_EQ(factory->port5Max, 3);
}

TEST_F(CarsTest, turnOfNoDurationEndsAtOnceOnTheEndRotation) {
    Build(0);
    auto& turner = ObjectWith<CarController>("Turner");
    PhysicsStep();
    turner.StartRoutine(TurnCar(turner.transform(), 90.0f, 0.0f));
    // No step is run between starting the routine and this check, so the turn has to finish within
    // the routine's first run.
    EXPECT_NEAR(Yaw(turner.transform()), 90.0f, 1e-3f);
}

class CarLoading : public CarsTest {
  protected:
    // A car of `capacity` parked by hand at the origin, ready to load.
    CarManager& ParkedCar(int capacity) {
        // With no port unlocked the factory sends no cars, so the one created here is the only one
        // in the scene.
        Build(0);
        Load();
        GameObject& car =
            scene().Instantiate(*factory->carTemplate, {0.0f, 0.0f, 0.0f}, glm::quat{1, 0, 0, 0});
        auto& loader = *car.GetComponent<CarManager>();
        // The factory takes no part in creating this car, so its capacity is set by hand, and
        // OpenDoors stands in for the drive to the port.
        loader.maxCapacity = capacity;
        car.GetComponent<CarController>()->OpenDoors();
        PhysicsStep();  // its Start finds the courier and the GameManager
        return loader;
    }
};

TEST_F(CarLoading, takesTheCouriersTopPackageEveryFifteenHundredthsUntilFull) {
    CarManager& car = ParkedCar(8);
    Carry(10);
    const int walletBefore = gameManager->currentMoney;
    // The label is switched on by hand, so finding it off afterwards shows that loading hid it.
    courier->maxUI->SetActive(true);
    courier->transform().SetPosition({0.0f, 0.0f, 0.0f});
    std::vector<int> gaps;
    int last = 0;
    // The 100 steps are 2 s, while eight packages at 0.15 s need about 1.2 s; the rest would
    // expose a ninth package being taken.
    for (int step = 1; step <= 100; ++step) {
        const int before = car.carLoadPlace->transform.childCount();
        PhysicsStep();
        if (car.carLoadPlace->transform.childCount() > before) {
            gaps.push_back(step - last);
            last = step;
        }
    }
    ASSERT_EQ(gaps.size(), 8u);
    // 0.15 s is 7.5 steps, so gaps come out as 7 or 8. The first is left out because it also
    // contains the courier's arrival.
    for (std::size_t i = 1; i < gaps.size(); ++i) {
        EXPECT_TRUE(gaps[i] == 7 || gaps[i] == 8) << "gap " << i << " is " << gaps[i];
    }
    EXPECT_FALSE(courier->maxUI->activeSelf());
    EXPECT_EQ(courier->holdPlace->transform.childCount(), 2);
    EXPECT_EQ(courier->holdPlace->transform.GetChild(1)->name, "P1");
    for (int slot = 0; slot < 8; ++slot) {
        GameObject& package = *car.carLoadPlace->transform.GetChild(slot);
        // Slot 0 receives P9 and slot 7 receives P2, which leaves P0 and P1 with the courier.
        EXPECT_EQ(package.name, "P" + std::to_string(9 - slot)) << "top first";
        EXPECT_EQ(package.transform.localPosition(),
                  car.packagesPositions[static_cast<std::size_t>(slot)]);
        EXPECT_TRUE(package.GetComponent<PackageController>()->IsMovingToCar);
    }
    EXPECT_EQ(gameManager->currentMoney, walletBefore + 8);
    EXPECT_EQ(car.orangesTextUI->text, "8");
    EXPECT_TRUE(car._carOnTheMove);
}

TEST_F(CarLoading, carrierBeforeTheDoorsOpenGivesNothing) {
    // This repeats ParkedCar without OpenDoors, so the car stands there with its doors shut.
    Build(0);
    Load();
    GameObject& carObject =
        scene().Instantiate(*factory->carTemplate, {0.0f, 0.0f, 0.0f}, glm::quat{1, 0, 0, 0});
    auto& car = *carObject.GetComponent<CarManager>();
    Carry(2);
    courier->transform().SetPosition({0.0f, 0.0f, 0.0f});
    PhysicsStep(30);
    EXPECT_EQ(car.carLoadPlace->transform.childCount(), 0);
    // The courier is noticed even while the doors are shut, so he need not step out and in again
    // once they open.
    EXPECT_TRUE(car._loadPlayerPackages);
    carObject.GetComponent<CarController>()->OpenDoors();
    const int steps = StepUntil([&] { return car.carLoadPlace->transform.childCount() == 1; });
    // This check is needed beside the next one: StepUntil returns -1 on failure, which would also
    // pass as at most 8.
    EXPECT_GT(steps, 0);
    EXPECT_LE(steps, 8) << "the timer ran on while the doors were shut";
}

TEST_F(CarLoading, carWithTooFewSlotsPutsTheRestOnItsLastSlot) {
    CarManager& car = ParkedCar(4);
    // With two slots for four packages, the first two take slots 0 and 1, and the third and fourth
    // share slot 1.
    car.packagesPositions = {{0, 0, 0}, {0, 0, 1}};
    Carry(4);
    courier->transform().SetPosition({0.0f, 0.0f, 0.0f});
    PhysicsStep(150);
    ASSERT_EQ(car.carLoadPlace->transform.childCount(), 4);
    EXPECT_EQ(car.carLoadPlace->transform.GetChild(3)->transform.localPosition(),
              glm::vec3(0, 0, 1));
}

struct EarningCase {
    std::string tag;
    int levelIndex;
    int earned;
};

class CarEarnings : public CarLoading, public ::testing::WithParamInterface<EarningCase> {};

TEST_P(CarEarnings, paysByTagAndDoublesOnTheSecondLevel) {
    CarManager& car = ParkedCar(5);
    gameManager->_levelIndex = GetParam().levelIndex;
    // Only the difference is compared, so the money the wallet starts with does not matter.
    const int before = gameManager->currentMoney;
    car.EarnedMoney(GetParam().tag, false);
    EXPECT_EQ(gameManager->currentMoney - before, GetParam().earned);
}

// Level 2 pays twice the base amount: a bonus package is worth 10, so 20 there. Tags without a
// price pay nothing on either level, even one as close to a paid tag as "New Orange Package".
INSTANTIATE_TEST_SUITE_P(Tags, CarEarnings,
                         ::testing::Values(EarningCase{"Orange Ready Package", 1, 1},
                                           EarningCase{"Orange Ready Package", 2, 2},
                                           EarningCase{"Meat Ready Package", 1, 3},
                                           EarningCase{"Cold Coffee Ready Package", 1, 6},
                                           EarningCase{"Bonus Package", 2, 20},
                                           EarningCase{"New Orange Package", 1, 0},
                                           EarningCase{"Mystery", 2, 0}));

TEST_F(CarLoading, unknownTagStillFillsASlot) {
    CarManager& car = ParkedCar(1);
    // A package without a price still counts towards capacity. With room for one, it fills the car
    // and sends it off without earning anything.
    Carry(1, "New Orange Package");
    const int before = gameManager->currentMoney;
    courier->transform().SetPosition({0.0f, 0.0f, 0.0f});
    PhysicsStep(20);
    EXPECT_EQ(car.carLoadPlace->transform.childCount(), 1);
    EXPECT_EQ(gameManager->currentMoney, before);
    EXPECT_TRUE(car._carOnTheMove);
}

}  // namespace
}  // namespace depot
