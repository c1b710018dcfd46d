// Tasks: loading the stored state, counting (directly and through the events a task is bound
// to), the badge and the panel, paying the reward once, and chains of tasks that show one task
// at a time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/SingleTask.h"
#include "game/progression/TasksManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

constexpr int kTarget = 3;
constexpr int kReward = 25;
constexpr int kStartMoney = 150;  // the first-start grant

// Tests first write the store and create rows, then call Step, in which the active rows load their
// saved state. The panel starts active, so a test about a closed panel has to hide it itself.
class SingleTaskTest : public testing::SceneFixture {
  protected:
    SingleTaskTest() {
        TasksManager::ResetClassState();
        wallet = &ObjectWith<GameManager>("Game Manager");
        manager = &ObjectWith<TasksManager>("Tasks Manager");
        // The manager reaches the wallet through this reference: claims raise its currentMoney,
        // and opening or closing the panel sets its opnedUI.
        manager->gameManager = wallet;
        openButton = &Object("Tasks Button");
        badge = &Object("Badge", {}, openButton);
        // The badge is a child of the open button but has its own active flag. The tests read
        // activeSelf, so a badge merely hidden along with its parent would still count as lit.
        badge->SetActive(false);
        panel = &Object("Tasks Panel");
        manager->tasksUI = panel;
        manager->openTaskButton = openButton;
        manager->notificationUI = badge;
    }
    ~SingleTaskTest() override { TasksManager::ResetClassState(); }

    // A task row on the panel, in progress as the scene sets it.
    SingleTask& MakeTask(const std::string& name, const std::string& taskName) {
        GameObject& row = Object(name, {}, panel);
        SingleTask& task = row.AddComponent<SingleTask>();
        // The store keys are built from taskName, while the object name only identifies the row.
        // Two rows with different names can therefore share one saved task.
        task.taskName = taskName;
        task.targetCount = kTarget;
        task.rewardCount = kReward;
        task.tasksManager = manager;
        task.progressText = &ObjectWith<Text>("Progress", {}, &row);
        task.targetCountText = &ObjectWith<Text>("Target", {}, &row);
        task.slider = &ObjectWith<Slider>("Slider", {}, &row);
        task.inprogressButton = &Object("In Progress", {}, &row);
        GameObject& claim = Object("Claim", {}, &row);
        // The binding names the component and method as text, so a click on Claim reaches
        // CollectReward on this row; renaming either one needs the same change here.
        claim.AddComponent<Button>().bindings.push_back({&row, "SingleTask", "CollectReward"});
        claim.SetActive(false);
        task.claimButton = &claim;
        task.collectedButton = &Object("Collected", {}, &row);
        task.collectedButton->SetActive(false);
        return task;
    }
    // Joins the names of all active state objects, so comparing with one name also proves the
    // other two hidden. A row showing two states at once would give "In ProgressClaim".
    static std::string ShownButton(const SingleTask& task) {
        std::string shown;
        for (const ObjectRef* button :
             {&task.inprogressButton, &task.claimButton, &task.collectedButton}) {
            if ((*button)->activeSelf()) {
                shown += (*button)->name;
            }
        }
        return shown;
    }

    GameManager* wallet = nullptr;
    TasksManager* manager = nullptr;
    GameObject* openButton = nullptr;
    GameObject* badge = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(SingleTaskTest, opensInTheStateStoredBeforeARestart) {
    struct Case {
        int progress;
        const char* status;  // null: not stored
        const char* shown;
    };
    // Progress decides between in progress and claimable, and only the status "Collected" ends a
    // task; a missing status and "uncollected" both leave a full task claimable. The last case, 7
    // of 3, keeps its surplus.
    const Case cases[] = {
        {0, nullptr, "In Progress"},         {kTarget - 1, nullptr, "In Progress"},
        {kTarget, nullptr, "Claim"},         {kTarget, "uncollected", "Claim"},
        {kTarget, "Collected", "Collected"}, {kTarget + 4, "Collected", "Collected"}};
    int row = 0;
    for (const Case& c : cases) {
        const std::string name = "Task " + std::to_string(row++);
        // The keys must be in place before Step, when the rows read them.
        store().SetInt(keys::TaskProgress(name), c.progress);
        if (c.status) {
            store().SetString(keys::TaskCollectStatus(name), c.status);
        }
        MakeTask(name, name);
    }
    panel->SetActive(true);
    Step();
    // The counter restarts so that each case finds the row made for it under the same "Task n"
    // name.
    row = 0;
    for (const Case& c : cases) {
        const std::string name = "Task " + std::to_string(row++);
        const SingleTask& task = *scene().Find("Tasks Panel/" + name)->GetComponent<SingleTask>();
        EXPECT_EQ(ShownButton(task), c.shown) << name;
        EXPECT_EQ(task.currentProgress, c.progress) << name;
        EXPECT_EQ(task.progressText->text, std::to_string(c.progress)) << name;
        EXPECT_EQ(task.targetCountText->text, "/ 3") << name;
        EXPECT_EQ(task.slider->maxValue, 3.0f) << name;
        // The value is not cut to the maximum: the last case expects 7 on a slider that ends at 3.
        EXPECT_EQ(task.slider->value, static_cast<float>(c.progress)) << name;
    }
    // Two of the six rows load as claimable, but loading them on the open panel does not light the
    // badge.
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(SingleTaskTest, reachingTheTargetOffersTheClaimShowsTheBadgeAndCountsNoFurther) {
    SingleTask& task = MakeTask("Oranges", "Oranges");
    // UpdateOrangesTask counts on this reference directly, without going through a task event.
    manager->orangesTask = &task;
    Step();
    manager->UpdateOrangesTask();
    manager->UpdateOrangesTask();
    EXPECT_EQ(ShownButton(task), "In Progress");
    EXPECT_FALSE(badge->activeSelf());
    // Progress is stored as it is counted, before the target is reached, so a restart halfway
    // loses nothing.
    EXPECT_EQ(store().GetInt(keys::TaskProgress("Oranges"), 0), 2);
    manager->UpdateOrangesTask();
    EXPECT_EQ(ShownButton(task), "Claim");
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(task.progressText->text, "3");

    store().SetInt(keys::TaskProgress("Oranges"), 99);  // a later count must not write again
    task.UpdateTask();
    // The count in memory also stays at 3, so the refused update does not take over the stored 99
    // either.
    EXPECT_EQ(task.currentProgress, kTarget);
    EXPECT_EQ(task.progressText->text, "3");
    EXPECT_EQ(store().GetInt(keys::TaskProgress("Oranges"), 0), 99);
}

TEST_F(SingleTaskTest, thePanelHidesTheBadgeAndPutsTheCourierInPanelMode) {
    panel->SetActive(false);
    // Lit beforehand, so that its being off after OpenTaskUI is the work of that call.
    badge->SetActive(true);
    Step();
    manager->OpenTaskUI();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(openButton->activeSelf());
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_TRUE(wallet->opnedUI);
    manager->CloseTaskUI();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(openButton->activeSelf());
    EXPECT_FALSE(wallet->opnedUI);
}

TEST_F(SingleTaskTest, claimingPaysTheRewardOnceAndStaysCollectedAfterARestart) {
    store().SetInt(keys::TaskProgress("Cars"), kTarget);
    SingleTask& task = MakeTask("Cars", "Cars");
    Step();
    Button& claim = *task.claimButton->GetComponent<Button>();
    // The first click pays 25 on top of 150. The second click and the direct call then meet a
    // collected task, so the wallet must stay at 175.
    claim.Click();
    claim.Click();  // a second press in the same frame
    task.CollectReward();
    EXPECT_EQ(wallet->currentMoney, kStartMoney + kReward);
    EXPECT_EQ(ShownButton(task), "Collected");
    EXPECT_EQ(store().GetString(keys::TaskCollectStatus("Cars"), ""), "Collected");

    // The same row after a restart opens collected and pays nothing more.
    SingleTask& again = MakeTask("Cars Again", "Cars");
    // The new row has a different object name but the same taskName, so in this frame it loads the
    // status written by the first claim. That stands in for a restart without rebuilding the
    // scene.
    Step();
    EXPECT_EQ(ShownButton(again), "Collected");
    again.CollectReward();
    EXPECT_EQ(wallet->currentMoney, kStartMoney + kReward);
}

TEST_F(SingleTaskTest, aTaskThatIsNotClaimablePaysNothing) {
    SingleTask& task = MakeTask("Cars", "Cars");
    Step();
    task.CollectReward();
    EXPECT_EQ(wallet->currentMoney, kStartMoney);
    // A refused claim must not write the status key, or the task would load as collected once its
    // target is reached.
    EXPECT_FALSE(store().HasKey(keys::TaskCollectStatus("Cars")));
}

TEST_F(SingleTaskTest, twoTasksWithOneNameShareTheirKeys) {
    store().SetInt(keys::TaskProgress("Shared"), kTarget);
    SingleTask& first = MakeTask("First", "Shared");
    SingleTask& second = MakeTask("Second", "Shared");
    Step();
    EXPECT_EQ(ShownButton(first), "Claim");
    EXPECT_EQ(ShownButton(second), "Claim");
    first.CollectReward();
    // This row loaded as claimable before the first was paid, so what it loaded cannot tell it to
    // refuse; the claim has to see the status under the shared key.
    second.CollectReward();  // its name-mate already took the reward
    EXPECT_EQ(wallet->currentMoney, kStartMoney + kReward);
}

TEST_F(SingleTaskTest, countsOnlyTheEventsItIsBoundTo) {
    SingleTask& oranges = MakeTask("Oranges", "Oranges");
    // Both the event and the subject must match, which is why the egg package below leaves this
    // task at 1.
    oranges.countEvent = TaskEvent::packageLoaded;
    oranges.countSubject = "Orange Ready Package";
    SingleTask& anyZone = MakeTask("Zones", "Zones");
    // Without a subject the task takes the event for any subject, so both zones count and it
    // reaches 2.
    anyZone.countEvent = TaskEvent::zoneOpened;
    // A row whose countEvent is left at its default counts none of the events sent below.
    SingleTask& unbound = MakeTask("Unbound", "Unbound");
    Step();
    TasksManager::CountTaskEvent(TaskEvent::packageLoaded, "Orange Ready Package");
    TasksManager::CountTaskEvent(TaskEvent::packageLoaded, "Egg Ready Package");
    TasksManager::CountTaskEvent(TaskEvent::zoneOpened, "Egg Zone");
    TasksManager::CountTaskEvent(TaskEvent::zoneOpened, "Port 1 Zone");
    TasksManager::CountTaskEvent(TaskEvent::carSent, "");
    EXPECT_EQ(oranges.currentProgress, 1);
    EXPECT_EQ(anyZone.currentProgress, 2);
    EXPECT_EQ(unbound.currentProgress, 0);
}

// The panel is hidden at scene start, so its tasks have not loaded when the first event comes.
TEST_F(SingleTaskTest, countingOnAHiddenPanelGoesOnFromTheStoredProgress) {
    store().SetInt(keys::TaskProgress("Oranges"), 1);
    SingleTask& oranges = MakeTask("Oranges", "Oranges");
    oranges.countEvent = TaskEvent::packageLoaded;
    panel->SetActive(false);
    Step();
    TasksManager::CountTaskEvent(TaskEvent::packageLoaded, "Orange Ready Package");
    // The stored 1 must be read before adding. Counting from the unloaded row's zero would write 1
    // here and lose the earlier progress.
    EXPECT_EQ(store().GetInt(keys::TaskProgress("Oranges"), 0), 2);
    panel->SetActive(true);
    Step();
    // Opening the panel loads the 2 already counted; it neither adds the event again nor falls
    // back to the older value.
    EXPECT_EQ(oranges.currentProgress, 2);
    EXPECT_EQ(oranges.progressText->text, "2");
}

// Three tasks of a chain counting cars: the later ones wait hidden and count all the same.
class TaskChainTest : public SingleTaskTest {
  protected:
    TaskChainTest() {
        for (const char* name : {"First", "Second", "Third"}) {
            SingleTask& task = MakeTask(name, name);
            // All three rows listen to the same event, so one car moves each of them by one.
            task.countEvent = TaskEvent::carSent;
            chain.push_back(&task);
        }
        chain[0]->nextTask = chain[1];
        chain[1]->nextTask = chain[2];
        // Only the first row stays active, as in a chain where no task has been claimed. The rows
        // behind it have not loaded when the first car is counted.
        chain[1]->gameObject().SetActive(false);
        chain[2]->gameObject().SetActive(false);
    }
    // Joins the names of the active rows in chain order, so comparing with a single name also
    // proves that no other row is visible.
    std::string ShownRows() const {
        std::string shown;
        for (const SingleTask* task : chain) {
            if (task->gameObject().activeSelf()) {
                shown += task->gameObject().name;
            }
        }
        return shown;
    }
    void SendCars(int count) {
        for (int i = 0; i < count; ++i) {
            TasksManager::CountTaskEvent(TaskEvent::carSent, "");
        }
    }

    std::vector<SingleTask*> chain;
};

TEST_F(TaskChainTest, aClaimedTaskGivesItsPlaceToTheNextWhichCountedAllAlong) {
    Step();
    // Two cars leave all three tasks at 2 of 3; the next car fills them together.
    SendCars(kTarget - 1);
    EXPECT_EQ(chain[1]->currentProgress, kTarget - 1) << "a hidden task of the chain counts";
    EXPECT_FALSE(badge->activeSelf());
    SendCars(1);
    EXPECT_TRUE(badge->activeSelf()) << "the shown task is claimable";
    // The first task lit the badge, so it is put out here. Finding it lit after the claim then
    // proves that the second task did it on appearing.
    badge->SetActive(false);
    // The click runs CollectReward, which pays, hides this row and activates nextTask.
    chain[0]->claimButton->GetComponent<Button>()->Click();
    EXPECT_EQ(wallet->currentMoney, kStartMoney + kReward);
    EXPECT_EQ(ShownRows(), "Second");
    EXPECT_EQ(ShownButton(*chain[1]), "Claim") << "it reached its target while hidden";
    EXPECT_TRUE(badge->activeSelf()) << "a claimable task lights the badge as it appears";
}

TEST_F(TaskChainTest, aHiddenTaskReachingItsTargetLightsNoBadge) {
    // With a target of 5 the visible task stands at 3 of 5 after three cars, while the hidden
    // second one is full at 3 of 3. The target is raised before Step so that the row loads with
    // it.
    chain[0]->targetCount = kTarget + 2;
    Step();
    SendCars(kTarget);
    EXPECT_EQ(ShownButton(*chain[1]), "Claim");
    EXPECT_FALSE(badge->activeSelf()) << "nothing on the panel can be claimed yet";
}

// The scene starts with First active and the others hidden, so the chain has to pass over two
// collected rows to arrive at Third, whose own progress of 1 must survive the handover.
TEST_F(TaskChainTest, aRestartShowsTheFirstTaskOfTheChainNotYetClaimed) {
    for (const char* name : {"First", "Second"}) {
        store().SetInt(keys::TaskProgress(name), kTarget);
        store().SetString(keys::TaskCollectStatus(name), std::string(keys::kCollected));
    }
    store().SetInt(keys::TaskProgress("Third"), 1);
    // The visible row is checked after the second frame, when both handovers must be finished.
    Step();
    Step();
    EXPECT_EQ(ShownRows(), "Third");
    EXPECT_EQ(ShownButton(*chain[2]), "In Progress");
    EXPECT_EQ(chain[2]->currentProgress, 1);
}

}  // namespace
}  // namespace depot
