// Where a worker goes and where it does not: a stock table it was not sent to is walked past, a
// closed port's stop position does not stop it, it never takes two packages in one physics step,
// and it never stands for good: a machine or port that closes, a target the mesh cannot reach
// (from the start, or from the moment a separator goes up) and empty lists of open places all
// lead it to the next target, or to wait and ask again. Standing with its walk switch on before
// it gets a destination does not count as being stuck on the way there.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/workers/WorkersTestScene.h"
#include "platform/GroundMaths.h"

namespace depot {
namespace {

class WorkerTargets : public testing::WorkersTestScene {
  protected:
    GameObject& Wall(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject& wall = Object(name, position);
        wall.AddComponent<NavSurface>().size = size;
        return wall;
    }
    glm::vec3 At(TargetSetter& worker) { return worker.transform().position(); }
};

TEST_F(WorkerTargets, tableItWasNotSentToIsWalkedPast) {
    GameObject& passed = MakeTable("Passed Table", {-5.0f, 0.9f, -4.0f}, 5, false);
    GameObject& target = MakeTable("Target Table", {6.0f, 0.9f, -4.0f}, 5);
    TargetSetter& worker = MakeWorker({-10.0f, 0.0f, -4.0f});
    WorkerController& loader = LoaderOf(worker);
    bool wentThrough = false;
    ASSERT_GT(StepUntil([&] {
                  const glm::vec3 at = At(worker);
                  if (std::abs(at.x - -5.0f) < 1.5f && std::abs(at.z - -4.0f) < 1.5f) {
                      wentThrough = true;
                      EXPECT_FALSE(loader._isLoading) << "at x " << at.x;
                  }
                  return loader._insideReadyPackagesStock;
              }),
              0);
    EXPECT_TRUE(wentThrough) << "the way led through the other table's trigger";
    EXPECT_EQ(loader._selectedStockTable.get(), &target);
    EXPECT_EQ(passed.transform.childCount(), 5);
}

TEST_F(WorkerTargets, neverTakesTwoPackagesInOnePhysicsStep) {
    MakeTable("Table", {-4.0f, 0.9f, 0.0f}, 10);
    manager->maxHold = 5;
    TargetSetter& worker = MakeWorker({-4.0f, 0.0f, 0.0f});
    WorkerController& loader = LoaderOf(worker);
    PhysicsStep();
    loader._waitTime = 0.005f;  // shorter than a physics step
    ASSERT_GT(StepUntil([&] { return loader._insideReadyPackagesStock; }), 0);
    for (int step = 1; step <= 5; ++step) {
        PhysicsStep();
        EXPECT_EQ(Carried(worker), step);
    }
    PhysicsStep(5);
    EXPECT_EQ(Carried(worker), 5) << "the shared stack size holds";
}

TEST_F(WorkerTargets, closedStopPositionOnTheWayDoesNotStopIt) {
    GameObject& closed = MakeStop("Closed Stop", {-1.0f, 0.5f, 8.0f}, false);
    GameObject& open = MakeStop("Open Stop", {8.0f, 0.5f, 8.0f});
    TargetSetter& worker = MakeWorker({-10.0f, 0.0f, 8.0f});
    Give(*worker.holdPlace, 2);
    PhysicsStep();
    worker.StartRoutine(worker.SetNextPort());
    ASSERT_GT(StepUntil([&] { return worker.isMovingToPort && !AgentOf(worker).isStopped; }), 0);
    ASSERT_GT(StepUntil([&] { return AgentOf(worker).isStopped; }), 0);
    EXPECT_EQ(LoaderOf(worker).selectedStopPosition.get(), &open);
    EXPECT_LT(HorizontalDistance(At(worker), open.transform.position()), 1.5f);
    EXPECT_NE(LoaderOf(worker).selectedStopPosition.get(), &closed);
}

TEST_F(WorkerTargets, openPortOnTheWayStopsItAndItsCarTakesTheStack) {
    GameObject& passed = MakeStop("Passed Stop", {-1.0f, 0.5f, 8.0f});
    GameObject& target = MakeStop("Target Stop", {8.0f, 0.5f, 8.0f});
    CarManager& car = MakeCar(passed, 10);
    TargetSetter& worker = MakeWorker({-10.0f, 0.0f, 8.0f});
    Give(*worker.holdPlace, 2);
    PhysicsStep();
    worker.StartRoutine(worker.SetNextPort());  // the draw gives the second port
    ASSERT_GT(StepUntil([&] { return car.carLoadPlace->transform.childCount() == 2; }), 0);
    EXPECT_EQ(LoaderOf(worker).selectedStopPosition.get(), &passed);
    EXPECT_EQ(worker.targetPort.get(), &target);
}

TEST_F(WorkerTargets, machineClosedOnTheWayLeadsToTheNextMachine) {
    GameObject& first = MakeTable("First", {-6.0f, 0.9f, -4.0f}, 5);
    GameObject& second = MakeTable("Second", {6.0f, 0.9f, -4.0f}, 5);
    TargetSetter& worker = MakeWorker({0.0f, 0.0f, 6.0f});
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker).nextMachineTable.get() == &second; }), 0);
    PhysicsStep(10);
    std::erase(gameManager->activeMachines, ObjectRef(&second));
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker).nextMachineTable.get() == &first; }, 60), 0);
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker)._insideReadyPackagesStock; }), 0);
    EXPECT_EQ(LoaderOf(worker)._selectedStockTable.get(), &first);
}

TEST_F(WorkerTargets, machineTheMeshCannotReachIsPassedOver) {
    // The first machine stands in a walled yard with its own floor but no way in.
    MakeTable("Walled", {-7.0f, 0.9f, -7.0f}, 5);
    Wall("Yard North", {-7.0f, 0.5f, -3.8f}, {6.8f, 1.0f, 0.4f});
    Wall("Yard South", {-7.0f, 0.5f, -10.2f}, {6.8f, 1.0f, 0.4f});
    Wall("Yard East", {-3.8f, 0.5f, -7.0f}, {0.4f, 1.0f, 6.8f});
    Wall("Yard West", {-10.2f, 0.5f, -7.0f}, {0.4f, 1.0f, 6.8f});
    GameObject& open = MakeTable("Open", {6.0f, 0.9f, -4.0f}, 5);
    manager->machineIndex = 1;  // the first draw gives the walled machine
    TargetSetter& worker = MakeWorker({0.0f, 0.0f, 6.0f});
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker).nextMachineTable.get() != nullptr; }), 0);
    EXPECT_EQ(LoaderOf(worker).nextMachineTable.get(), &open);
    EXPECT_EQ(worker._machineIndex, 1);
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker)._insideReadyPackagesStock; }), 0);
}

TEST_F(WorkerTargets, separatorRaisedOnTheWayLeadsToAReachableMachineAfterAStall) {
    GameObject& near = MakeTable("Near", {0.0f, 0.9f, -8.0f}, 5);
    GameObject& far = MakeTable("Far", {0.0f, 0.9f, 8.0f}, 5);
    GameObject& separator = Wall("Separator", {0.0f, 0.5f, 0.0f}, {24.0f, 1.0f, 0.4f});
    separator.SetActive(false);
    TargetSetter& worker = MakeWorker({0.0f, 0.0f, -4.0f});
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker).nextMachineTable.get() == &far; }), 0);
    separator.SetActive(true);
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker).nextMachineTable.get() == &near; }, 1000), 0)
        << "it gave up on the far machine once it stood still at the separator";
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker)._insideReadyPackagesStock; }), 0);
    EXPECT_LT(At(worker).z, 0.0f) << "never through the separator";
}

TEST_F(WorkerTargets, standingWithItsWalkSwitchOnDoesNotRedispatchItOnceSent) {
    GameObject& first = MakeTable("First", {-8.0f, 0.9f, -8.0f}, 5, false);
    GameObject& second = MakeTable("Second", {8.0f, 0.9f, -8.0f}, 5, false);
    TargetSetter& worker = MakeWorker({0.0f, 0.0f, 0.0f});
    RunSeconds(0.6);  // its first trip found nothing open
    // It stands where it was sent, walk switch on, longer than a stall takes.
    AgentOf(worker).isStopped = false;
    AgentOf(worker).SetDestination(At(worker));
    RunSeconds(4.0);
    gameManager->activeMachines.emplace_back(&first);
    gameManager->activeMachines.emplace_back(&second);
    const int drawn = manager->machineIndex;
    worker.StartRoutine(worker.SetNextMachine());
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker).nextMachineTable.get() == &first; }, 100), 0);
    RunSeconds(1.0);
    EXPECT_EQ(LoaderOf(worker).nextMachineTable.get(), &first) << "it was sent on to the next";
    EXPECT_EQ(manager->machineIndex, drawn) << "a walking worker keeps its index: no draw";
    EXPECT_FALSE(AgentOf(worker).isStopped);
}

TEST_F(WorkerTargets, withNoMachineOpenItWaitsAndGoesWhenOneOpens) {
    GameObject& table = MakeTable("Table", {-6.0f, 0.9f, -4.0f}, 5, false);
    TargetSetter& worker = MakeWorker({0.0f, 0.0f, 0.0f});
    RunSeconds(5.0);
    EXPECT_TRUE(AgentOf(worker).isStopped);
    EXPECT_EQ(LoaderOf(worker).nextMachineTable.get(), nullptr);
    EXPECT_TRUE(worker.animator->GetBool("stand"));
    gameManager->activeMachines.emplace_back(&table);
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker).nextMachineTable.get() == &table; }, 100), 0);
    EXPECT_FALSE(AgentOf(worker).isStopped);
}

TEST_F(WorkerTargets, withNoPortOpenAFullWorkerWaitsAndGoesWhenOneOpens) {
    MakeTable("Table", {-6.0f, 0.9f, -4.0f}, 5);
    GameObject& stop = MakeStop("Stop", {6.0f, 0.5f, 8.0f}, false);
    TargetSetter& worker = MakeWorker({-6.0f, 0.0f, 0.0f});
    ASSERT_GT(StepUntil([&] { return Carried(worker) == kMaxHold; }), 0);
    RunSeconds(4.0);
    EXPECT_TRUE(worker.isMovingToPort);
    EXPECT_TRUE(AgentOf(worker).isStopped);
    EXPECT_TRUE(worker.animator->GetBool("standHold"));
    gameManager->activePorts.emplace_back(&stop);
    ASSERT_GT(StepUntil([&] { return worker.targetPort.get() == &stop; }, 100), 0);
    ASSERT_GT(StepUntil([&] { return LoaderOf(worker).selectedStopPosition.get() == &stop; }), 0);
}

}  // namespace
}  // namespace depot
