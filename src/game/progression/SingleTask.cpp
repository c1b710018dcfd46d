// SingleTask: loading, counting and claiming one task.
#include "game/progression/SingleTask.h"

#include "game/core/GameEventPost.h"
#include "game/core/GameManager.h"
#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/progression/TasksManager.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

// Progress, completion and claim status go in as runtime state, the rest as values set up in the
// scene. CollectReward is exposed by name, since nothing in the class calls it.
void SingleTask::describe(Fields& f) {
    f.state("currentProgress", currentProgress);
    f.scene("targetCount", targetCount);
    f.scene("rewardCount", rewardCount);
    f.scene("progressText", progressText);
    f.scene("targetCountText", targetCountText);
    f.scene("claimButton", claimButton);
    f.scene("inprogressButton", inprogressButton);
    f.scene("collectedButton", collectedButton);
    f.scene("slider", slider);
    f.scene("taskName", taskName);
    f.state("completed", completed);
    f.scene("tasksManager", tasksManager);
    f.state("collected", collected);
    f.sceneChoice("countEvent", countEvent, kTaskEventNames);
    f.scene("countSubject", countSubject);
    f.scene("nextTask", nextTask);
    f.method("CollectReward", [this] { CollectReward(); });
}

// If the manager woke first, its scan already holds this task and RegisterTask skips it. If no
// manager is published yet, the call does nothing and the manager's own scan picks the task up
// later.
void SingleTask::Awake() {
    TasksManager::RegisterTask(*this);
}

// A counted event or the previous task of the chain may have loaded this one before its first
// Start.
void SingleTask::Start() {
    if (!_loaded) {
        LoadData();
    }
}

void SingleTask::LoadData() {
    // Set before anything else, because loading a claimed task goes on to load the next one. In a
    // chain that loops back here, the raised flag stops the loading from going round forever.
    _loaded = true;
    const Store& store = engine().store();
    const int progress = store.GetInt(keys::TaskProgress(taskName), 0);
    collected = store.GetString(keys::TaskCollectStatus(taskName), keys::kUncollected);
    // Completion is derived from the stored count, not stored itself. With a target of 20, a
    // stored 20 restores the finished state and 19 leaves the buttons as the scene set them. A
    // target of 0 is complete at once.
    if (progress >= targetCount) {
        completed = true;
        SetShown(inprogressButton, false);
        const bool taken = collected == keys::kCollected;
        SetShown(collectedButton, taken);
        SetShown(claimButton, !taken);
        if (taken) {
            // Walks the chain after a restart: with the first two of three tasks claimed and the
            // later ones not loaded yet, loading the first ends with the third one shown.
            ShowNextTask();
        }
    }
    if (Text* label = targetCountText.get()) {
        label->text = "/ " + std::to_string(targetCount);
    }
    if (Text* label = progressText.get()) {
        label->text = std::to_string(progress);
    }
    if (Slider* bar = slider.get()) {
        // The bar counts whole steps: 7 of 20 is value 7 with maxValue 20. UpdateTask relies on
        // this and writes only the value.
        bar->maxValue = static_cast<float>(targetCount);
        bar->value = static_cast<float>(progress);
    }
    currentProgress = progress;
}

void SingleTask::UpdateTask() {
    if (!_loaded) {
        LoadData();
    }
    // Checked after loading, which may just have restored a finished task. Counting stops here, so
    // a task with target 5 that reaches 5 stays at 5 in the store.
    if (completed) {
        return;
    }
    ++currentProgress;
    if (currentProgress >= targetCount) {
        completed = true;
        SetShown(inprogressButton, false);
        SetShown(claimButton, true);
        TasksManager* manager = tasksManager.get();
        // A task whose own object is hidden, such as a later one of a chain, finishes without the
        // badge; ShowNextTask lights it when the task appears.
        if (manager && gameObject().activeSelf()) {
            SetShown(manager->notificationUI, true);
        } else if (!manager) {
            Log::Error("The task '{}' has no tasksManager; no badge tells it can be claimed",
                       gameObject().Path());
        }
    }
    if (Slider* bar = slider.get()) {
        bar->value = static_cast<float>(currentProgress);
    }
    if (Text* label = progressText.get()) {
        label->text = std::to_string(currentProgress);
    }
    // Saved on each step, so a restart loses no count.
    engine().store().SetInt(keys::TaskProgress(taskName), currentProgress);
}

// Only the claim button, shown in the claimable state, leads here; the check keeps a second
// press in the same frame, or a task whose name-mate was claimed already, from paying again.
void SingleTask::CollectReward() {
    const std::string key = keys::TaskCollectStatus(taskName);
    if (!completed || collected == keys::kCollected ||
        engine().store().GetString(key, keys::kUncollected) == keys::kCollected) {
        Log::Info("The task '{}' is not claimable; nothing is paid", taskName);
        return;
    }
    collected = std::string(keys::kCollected);
    SetShown(claimButton, false);
    SetShown(collectedButton, true);
    if (GameManager* wallet = scene().FindObjectOfType<GameManager>()) {
        wallet->AddMoney(rewardCount, false);
    } else {
        Log::Error("The task '{}' finds no GameManager; its reward is not paid", taskName);
    }
    engine().store().SetString(key, keys::kCollected);
    PostGameEvent(*this, GameEventKind::taskClaim, taskName, rewardCount);
    // Comes last because it may deactivate this task's own object.
    ShowNextTask();
}

void SingleTask::ShowNextTask() {
    SingleTask* next = nextTask.get();
    // The last task of a chain, or one without a chain, stays on the panel with its collected
    // button.
    if (!next) {
        return;
    }
    gameObject().SetActive(false);
    next->gameObject().SetActive(true);
    if (!next->_loaded) {
        next->LoadData();
    }
    // Catches a task that reached its target while hidden. Its status is known only after the load
    // above, so the order matters.
    if (next->completed && next->collected != keys::kCollected) {
        if (TasksManager* manager = tasksManager.get()) {
            SetShown(manager->notificationUI, true);
        }
    }
}

// The test against none keeps an unbound task from matching an event of kind none. Subjects must
// match in full: a task bound to "Zone1" ignores "Zone10".
void SingleTask::Count(TaskEvent event, std::string_view subject) {
    if (event != TaskEvent::none && event == countEvent &&
        (countSubject.empty() || countSubject == subject)) {
        UpdateTask();
    }
}

}  // namespace depot
