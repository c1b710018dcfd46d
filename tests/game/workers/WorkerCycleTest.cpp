// The workers' endless cycle on the virtual clock: registration, the trip to a machine, loading
// one ready package at a time up to the shared stack size, the trip to a port, the car taking the
// stack and paying for it, and the way back; the shared counters that spread workers over the
// machines; the courier kept waiting by a worker at his car; the full-car rules; the speed of
// every worker; and the poses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/workers/WorkersTestScene.h"

namespace depot {
namespace {

class WorkerCycle : public testing::WorkersTestScene {
  protected:
    static constexpr glm::vec3 kSpawn{0.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kTable1{-6.0f, 0.9f, -4.0f};
    static constexpr glm::vec3 kTable2{6.0f, 0.9f, -4.0f};
    static constexpr glm::vec3 kTable3{0.0f, 0.9f, -8.0f};
    static constexpr glm::vec3 kStop1{-6.0f, 0.5f, 8.0f};
    static constexpr glm::vec3 kStop2{6.0f, 0.5f, 8.0f};

    // The one pose that is on, or "" when none or more than one is.
    static std::string Pose(const TargetSetter& worker) {
        std::string on;
        for (const char* name : {"run", "stand", "runHold", "standHold"}) {
            if (worker.animator->GetBool(name)) {
                if (!on.empty()) {
                    return "";
                }
                on = name;
            }
        }
        return on;
    }
    int Load(const CarManager& car) { return car.carLoadPlace->transform.childCount(); }
};

TEST_F(WorkerCycle, machineFullStackPortCarAndBackToTheMachine) {
    GameObject& table = MakeTable("Table", kTable1, 10);
    GameObject& stop = MakeStop("Stop", kStop1);
    CarManager& car = MakeCar(stop, 10);
    TargetSetter& worker = MakeWorker(kSpawn);
    WorkerController& loader = LoaderOf(worker);
    NavAgent& agent = AgentOf(worker);

    // Before its first frame it registers, takes the shared speed and stands.
    PhysicsStep();
    ASSERT_EQ(manager->workersSetters.size(), 1u);
    EXPECT_EQ(manager->workersSetters[0].get(), &worker);
    EXPECT_FLOAT_EQ(agent.speed, kWorkerSpeed);
    EXPECT_FLOAT_EQ(worker.waitTime, 0.5f);
    EXPECT_EQ(Pose(worker), "stand");

    // Half a second later it is sent to the only machine.
    const double createdAt = scene().time();
    ASSERT_GT(StepUntil([&] { return loader.nextMachineTable.get() == &table; }), 0);
    EXPECT_NEAR(scene().time() - createdAt, 0.5, 0.021);
    EXPECT_FALSE(agent.isStopped);
    EXPECT_FALSE(worker.isMovingToPort);
    EXPECT_EQ(worker._machineIndex, 0);
    EXPECT_EQ(agent.destination(), kTable1);
    EXPECT_EQ(Pose(worker), "run");

    // At the table it stops after half a second and takes one ready package every 0.15 s.
    ASSERT_GT(StepUntil([&] { return loader._isLoading; }), 0);
    const double arrivedAt = scene().time();
    ASSERT_GT(StepUntil([&] { return loader._insideReadyPackagesStock; }), 0);
    EXPECT_NEAR(scene().time() - arrivedAt, 0.5, 0.021);
    EXPECT_TRUE(agent.isStopped);
    EXPECT_EQ(loader._selectedStockTable.get(), &table);
    std::vector<int> gaps;
    int last = 0;
    for (int step = 1; step <= 40 && Carried(worker) < kMaxHold; ++step) {
        const int before = Carried(worker);
        PhysicsStep();
        ASSERT_LE(Carried(worker) - before, 1) << "step " << step;
        if (Carried(worker) > before) {
            gaps.push_back(step - last);
            last = step;
        }
    }
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_TRUE(gaps[1] == 7 || gaps[1] == 8) << gaps[1];
    EXPECT_TRUE(gaps[2] == 7 || gaps[2] == 8) << gaps[2];
    EXPECT_EQ(table.transform.childCount(), 7);
    EXPECT_FALSE(loader._insideReadyPackagesStock);
    EXPECT_FALSE(loader._isLoading);
    EXPECT_EQ(Pose(worker), "standHold");
    const GameObject& top = *worker.holdPlace->transform.GetChild(2);
    EXPECT_EQ(top.GetComponent<PackageController>()->packagePosition, glm::vec3(0, 1.0f, 0));

    // Half a second later it walks to the port with its stack.
    const double fullAt = scene().time();
    ASSERT_GT(StepUntil([&] { return worker.isMovingToPort; }), 0);
    EXPECT_NEAR(scene().time() - fullAt, 0.5, 0.021);
    EXPECT_EQ(worker.targetPort.get(), &stop);
    EXPECT_EQ(agent.destination(), kStop1);
    EXPECT_EQ(Pose(worker), "runHold");

    // It stops in the stop position; the car takes its stack top first and pays for each.
    const int walletBefore = gameManager->currentMoney;
    ASSERT_GT(StepUntil([&] { return Load(car) == kMaxHold; }), 0);
    EXPECT_EQ(loader.selectedStopPosition.get(), &stop);
    EXPECT_TRUE(agent.isStopped);
    EXPECT_EQ(gameManager->currentMoney, walletBefore + kMaxHold);
    EXPECT_EQ(car._currentPackagesCount, kMaxHold);
    const auto& first = *car.carLoadPlace->transform.GetChild(0)->GetComponent<PackageController>();
    EXPECT_TRUE(first.IsMovingToCar);
    EXPECT_EQ(first.packagePosition, car.packagesPositions[0]) << "a straight move to slot 0";
    EXPECT_FALSE(first.pick) << "no arc";

    // With empty hands it goes back to the machine.
    ASSERT_GT(StepUntil([&] { return !agent.isStopped; }), 0);
    EXPECT_FALSE(worker.isMovingToPort);
    EXPECT_EQ(agent.destination(), kTable1);
    EXPECT_EQ(manager->machineIndex, 0) << "one machine: the counter stays at 0";
    EXPECT_EQ(Pose(worker), "run");
    ASSERT_GT(StepUntil([&] { return loader._insideReadyPackagesStock; }), 0);
}

TEST_F(WorkerCycle, workersMadeTogetherGoToConsecutiveMachines) {
    GameObject& table1 = MakeTable("Table 1", kTable1, 0);
    GameObject& table2 = MakeTable("Table 2", kTable2, 0);
    GameObject& table3 = MakeTable("Table 3", kTable3, 0);
    std::vector<TargetSetter*> workers;
    for (int i = 0; i < 4; ++i) {
        workers.push_back(&MakeWorker(kSpawn + glm::vec3{static_cast<float>(i), 0.0f, 0.0f}));
    }
    ASSERT_GT(StepUntil([&] { return LoaderOf(*workers[3]).nextMachineTable.get() != nullptr; }),
              0);
    const std::vector<GameObject*> expected{&table2, &table3, &table1, &table2};
    for (std::size_t i = 0; i < workers.size(); ++i) {
        EXPECT_EQ(LoaderOf(*workers[i]).nextMachineTable.get(), expected[i]) << "worker " << i;
    }
    EXPECT_EQ(manager->machineIndex, 1);
}

struct CounterCase {
    int index;
    std::size_t count;
    int next;
};

class SharedCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(SharedCounter, growsByOneBelowTheLastIndexAndOtherwiseReturnsToZero) {
    EXPECT_EQ(NextCyclicIndex(GetParam().index, GetParam().count), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedCounter,
                         ::testing::Values(CounterCase{0, 0, 0}, CounterCase{0, 1, 0},
                                           CounterCase{0, 3, 1}, CounterCase{1, 3, 2},
                                           CounterCase{2, 3, 0}, CounterCase{7, 3, 0},
                                           CounterCase{-4, 3, 0}, CounterCase{3, 1, 0}));

TEST_F(WorkerCycle, countersOverOneEntryStayAtZeroAndAnIndexPastAShrunkListReturnsToZero) {
    MakeTable("Table", kTable1, 0);
    MakeStop("Stop", kStop1);
    Step();
    for (int draw = 0; draw < 3; ++draw) {
        EXPECT_EQ(manager->SetNextMachine(), 0);
        EXPECT_EQ(manager->SetNextPort(), 0);
    }
    manager->machineIndex = 5;
    manager->portIndex = 5;
    EXPECT_EQ(manager->SetNextMachine(), 0);
    EXPECT_EQ(manager->SetNextPort(), 0);
    gameManager->activeMachines.clear();
    EXPECT_EQ(manager->SetNextMachine(), 0);
}

TEST_F(WorkerCycle, workerInsideACarKeepsTheCourierWaitingUntilItLeaves) {
    MakeTable("Table", kTable1, 0);
    GameObject& stop = MakeStop("Stop", kStop1);
    CarManager& car = MakeCar(stop, 10);
    TargetSetter& worker = MakeWorker(kSpawn);
    Give(*worker.holdPlace, 3);
    PhysicsStep();
    worker.StartRoutine(worker.SetNextPort());
    ASSERT_GT(StepUntil([&] { return worker.isMovingToPort; }), 0);
    ASSERT_GT(StepUntil([&] { return car._loadWorkerPackages; }), 0);
    courier->transform().SetPosition(kStop1 + glm::vec3{0.5f, -0.5f, 0.0f});
    Give(*courier->holdPlace, 4, "Courier package");
    ASSERT_GT(StepUntil([&] { return car._loadPlayerPackages; }), 0);

    // While the worker is inside only his packages go in.
    ASSERT_GT(StepUntil([&] { return Load(car) == 3; }), 0);
    EXPECT_EQ(courier->carriedCount(), 4);
    EXPECT_EQ(car._selectedWorker.get(), &worker.gameObject());
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(car.carLoadPlace->transform.GetChild(slot)->name.rfind("Carried", 0), 0u);
    }

    // Empty, he walks back to the machine; once he is out the courier is unloaded.
    ASSERT_GT(StepUntil([&] { return !car._loadWorkerPackages; }), 0);
    ASSERT_GT(StepUntil([&] { return courier->carriedCount() == 0; }), 0);
    EXPECT_EQ(Load(car), 7);
}

TEST_F(WorkerCycle, carFilledByTheCourierTurnsOnlyTheWorkersBoundForItsPort) {
    MakeTable("Table", kTable1, 0);
    GameObject& stop1 = MakeStop("Stop 1", kStop1);
    GameObject& stop2 = MakeStop("Stop 2", kStop2);
    CarManager& car = MakeCar(stop1, 2);
    TargetSetter& bound = MakeWorker({-6.0f, 0.0f, -8.0f});
    TargetSetter& elsewhere = MakeWorker({6.0f, 0.0f, -8.0f});
    TargetSetter& toMachine = MakeWorker({0.0f, 0.0f, -10.0f});
    Give(*bound.holdPlace, 2);
    Give(*elsewhere.holdPlace, 2);
    PhysicsStep(30);  // the sequences of their start have acted
    // Walking: one to this port, one to the other, one (empty) to a machine from this port.
    bound.isMovingToPort = true;
    bound.targetPort = &stop1;
    AgentOf(bound).SetDestination(kStop1);
    AgentOf(bound).isStopped = false;
    elsewhere.isMovingToPort = true;
    elsewhere.targetPort = &stop2;
    AgentOf(elsewhere).SetDestination(kStop2);
    AgentOf(elsewhere).isStopped = false;
    toMachine.targetPort = &stop1;
    const glm::vec3 machineGoal = AgentOf(toMachine).destination();
    ASSERT_FALSE(toMachine.isMovingToPort);

    courier->transform().SetPosition(kStop1);
    Give(*courier->holdPlace, 2, "Courier package");
    ASSERT_GT(StepUntil([&] { return car._carOnTheMove; }), 0);
    EXPECT_EQ(bound.targetPort.get(), &stop2) << "turned to the next port at once";
    EXPECT_EQ(AgentOf(bound).destination(), kStop2);
    EXPECT_FALSE(AgentOf(bound).isStopped);
    EXPECT_EQ(elsewhere.targetPort.get(), &stop2);
    EXPECT_FALSE(AgentOf(elsewhere).isStopped);
    EXPECT_FLOAT_EQ(elsewhere.waitTime, 0.5f);
    EXPECT_EQ(AgentOf(toMachine).destination(), machineGoal);
    EXPECT_FALSE(toMachine.isMovingToPort);
}

TEST_F(WorkerCycle, carFilledByAWorkerSendsHimOnAndLeavesTheOthersBoundForIt) {
    MakeTable("Table", kTable1, 0);
    GameObject& stop1 = MakeStop("Stop 1", kStop1);
    GameObject& stop2 = MakeStop("Stop 2", kStop2);
    CarManager& car = MakeCar(stop1, 2);
    TargetSetter& deliverer = MakeWorker({-6.0f, 0.0f, 2.0f});
    TargetSetter& bound = MakeWorker({-10.0f, 0.0f, -10.0f});
    Give(*deliverer.holdPlace, 3);
    Give(*bound.holdPlace, 1);
    PhysicsStep(30);
    manager->portIndex = 1;  // his draw gives port 1
    deliverer.StartRoutine(deliverer.SetNextPort());
    bound.isMovingToPort = true;
    bound.targetPort = &stop1;
    ASSERT_GT(StepUntil([&] { return car._carOnTheMove; }), 0);
    EXPECT_EQ(Load(car), 2);
    EXPECT_EQ(Carried(deliverer), 1);
    EXPECT_EQ(bound.targetPort.get(), &stop1) << "not redirected";
    EXPECT_FLOAT_EQ(bound.waitTime, 0.5f);
    ASSERT_GT(StepUntil([&] { return deliverer.targetPort.get() == &stop2; }), 0);
    EXPECT_EQ(AgentOf(deliverer).destination(), kStop2);
    EXPECT_EQ(Pose(deliverer), "runHold");
}

TEST_F(WorkerCycle, speedUpgradeReachesEveryWorkerAtOnceAndALaterWorkerTakesIt) {
    MakeTable("Table", kTable1, 0);
    TargetSetter& first = MakeWorker(kSpawn);
    TargetSetter& second = MakeWorker(kSpawn + glm::vec3{1, 0, 0});
    PhysicsStep(40);
    manager->workerSpeed = 6.5f;
    manager->UpdateWorkersSpeed();
    EXPECT_FLOAT_EQ(AgentOf(first).speed, 6.5f);
    EXPECT_FLOAT_EQ(AgentOf(second).speed, 6.5f);
    TargetSetter& later = MakeWorker(kSpawn + glm::vec3{2, 0, 0});
    PhysicsStep();
    EXPECT_FLOAT_EQ(AgentOf(later).speed, 6.5f);
    EXPECT_EQ(manager->workersSetters.size(), 3u);
}

}  // namespace
}  // namespace depot
