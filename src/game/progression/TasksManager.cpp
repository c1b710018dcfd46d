// TasksManager: level-ups, the level table lookups, the HUD and the task panel.
#include "game/progression/TasksManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/ads/MyAdsManager.h"
#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/progression/LevelTable.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

// The class's key names and the save keys must stay the same text; changing one alone stops the
// build.
static_assert(TasksManager::PLAY_LEVEL_KEY == keys::kPlayLevel);
static_assert(TasksManager::PLAY_EXP_KEY == keys::kPlayExp);

// These outlive any one manager: their values stay through a scene change until the next manager's
// OnEnable reads the store again.
int TasksManager::currentPlayLv = 0;
int TasksManager::currentPlayExp = 0;
Ref<TasksManager> TasksManager::instance;

const std::map<int, LevelExpClass>& TasksManager::TotalLevelTable() {
    return LevelTable();
}

// Leaves the store alone, so the next manager to be enabled brings the saved values back. Until
// one wakes, granted experience is refused.
void TasksManager::ResetClassState() {
    currentPlayLv = 0;
    currentPlayExp = 0;
    instance = Ref<TasksManager>();
}

void TasksManager::describe(Fields& f) {
    f.scene("tasksUI", tasksUI);
    f.scene("openTaskButton", openTaskButton);
    f.scene("notificationUI", notificationUI);
    f.scene("orangesTask", orangesTask);
    f.scene("gameManager", gameManager);
    f.scene("label_exp", label_exp);
    f.scene("label_level", label_level);
    f.scene("slider_exp", slider_exp);
    f.scene("slider_level", slider_level);
    f.scene("levelUpComponent", levelUpComponent);
    // Both are static, so each described manager exposes the same pair of values.
    f.state("currentPlayLv", currentPlayLv);
    f.state("currentPlayExp", currentPlayExp);
    f.method("OpenTaskUI", [this] { OpenTaskUI(); });
    f.method("CloseTaskUI", [this] { CloseTaskUI(); });
}

void TasksManager::Awake() {
    // From here on RegisterTask can find this manager. Tasks that woke earlier may have found
    // none, so the scan below collects them; neither path alone covers both orders of waking.
    instance = this;
    for (SingleTask* task : scene().FindObjectsOfType<SingleTask>()) {
        tasks_.emplace_back(task);
    }
}

void TasksManager::RegisterTask(SingleTask& task) {
    TasksManager* manager = instance.get();
    // The search keeps a task from counting twice for one event: a task found by the manager's
    // scan may wake afterwards and arrive here as well.
    if (manager && std::find(manager->tasks_.begin(), manager->tasks_.end(),
                             Ref<SingleTask>(&task)) == manager->tasks_.end()) {
        manager->tasks_.emplace_back(&task);
    }
}

// The published instance ends with the manager: a handle is read only while its engine lives.
void TasksManager::OnDestroy() {
    // Clears only its own handle: if another manager has published itself in the meantime, that
    // one stays reachable.
    if (instance.get() == this) {
        instance = Ref<TasksManager>();
    }
}

// Runs on each enable and replaces the class-wide values with the stored ones. That loses nothing
// granted through OnAddGameExp, which saves before it returns. The load must come before the draw,
// or the HUD shows old numbers.
void TasksManager::OnEnable() {
    LoadProgress();
    OnRefreshExp();
}

// A stored level below 0 (a hand-edited save) has no row; it starts again from 0.
void TasksManager::LoadProgress() {
    const Store& store = engine().store();
    currentPlayLv = store.GetInt(keys::kPlayLevel, 0);
    currentPlayExp = store.GetInt(keys::kPlayExp, 0);
    if (currentPlayLv < 0) {
        Log::Error("The stored player level {} is below 0; the level starts from 0", currentPlayLv);
        currentPlayLv = 0;
    }
}

void TasksManager::OnAddGameExp(int _exp) {
    // Tested before the manager is looked up, so a player past the table gets no error in a scene
    // without one.
    if (currentPlayLv >= kLevelTableRows) {
        return;
    }
    TasksManager* manager = instance.get();
    if (!manager) {
        Log::Error("Experience {} was granted in a scene without a TasksManager; it is not counted",
                   _exp);
        return;
    }
    // With a plain + a huge grant could overflow the int, which is undefined behaviour.
    currentPlayExp = SaturatingAdd(currentPlayExp, _exp);
    // Meeting the need exactly is enough: with 90 held and a need of 100, a grant of 10 and a
    // grant of 500 both give one level and leave 0 experience.
    if (currentPlayExp < GetLevelUpExpNeed()) {
        manager->OnRefreshExp();
    } else {
        LevelUp();
    }
    // Serves both branches. After a level-up it stores the 0 that LevelUp left, so the old level's
    // experience is not read back with the new level.
    manager->engine().store().SetInt(keys::kPlayExp, currentPlayExp);
}

// Uses the instance without a check; the caller, OnAddGameExp, has already found it to be there.
void TasksManager::LevelUp() {
    TasksManager& manager = *instance;
    // Raised before the event, the redraw and the popup, so all of them meet the new level.
    // GetLevelUpRewardCount reads the current level's row: going from 3 to 4, the popup's reward
    // comes from row 4.
    ++currentPlayLv;
    currentPlayExp = 0;
    manager.engine().store().SetInt(keys::kPlayLevel, currentPlayLv);
    PostGameEvent(manager, GameEventKind::levelUp, "player", 0, currentPlayLv);
    manager.OnRefreshExp();
    if (GameObject* popup = manager.levelUpComponent.get()) {
        popup->SetActive(true);
    } else {
        manager.LogMissingReference(
            "levelUpComponent", fmt::format("The TasksManager '{}' has no levelUpComponent to show",
                                            manager.gameObject().Path()));
    }
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->OnRecordLv(currentPlayLv);
    } else {
        manager.LogMissingReference(
            "MyAdsManager",
            fmt::format("Level {} was reached in a scene without a MyAdsManager; levels are not "
                        "recorded",
                        currentPlayLv));
    }
}

// Levels below 0 never reach here: loading lifts them to 0.
int TasksManager::GetLevelUpExpNeed() {
    // Row n holds what level n needs to reach n + 1. A level past the table and a gap inside it
    // both fall back to the same constant, so the iterator is never read at end().
    const auto row = TotalLevelTable().find(currentPlayLv);
    if (currentPlayLv >= kLevelTableRows || row == TotalLevelTable().end()) {
        return kExpNeedBeyondTable;
    }
    return static_cast<int>(row->second.upgrade_exp);
}

int TasksManager::GetLevelUpRewardCount() {
    const auto row = TotalLevelTable().find(currentPlayLv);
    if (currentPlayLv >= kLevelTableRows || row == TotalLevelTable().end()) {
        return kRewardBeyondTable;
    }
    return static_cast<int>(row->second.Bonus());
}

void TasksManager::OnRefreshExp() {
    const int need = GetLevelUpExpNeed();
    if (Text* label = label_exp.get()) {
        label->text = fmt::format("{}/{}", currentPlayExp, need);
    }
    if (Text* label = label_level.get()) {
        label->text = std::to_string(currentPlayLv);
    }
    if (Slider* slider = slider_exp.get()) {
        // This slider takes a fraction, unlike the task bars: 25 of 100 gives 0.25. Without the
        // casts, integer division would hold it at 0 until the level is full.
        slider->value = static_cast<float>(currentPlayExp) / static_cast<float>(need);
    }
    if (Slider* slider = slider_level.get()) {
        const float progress =
            static_cast<float>(currentPlayLv) / static_cast<float>(kLevelTableRows);
        // Keeps the bar from looking empty at the start: if the table had 40 rows, levels 0 and 1
        // would both draw 0.05. A stored level above the table, which loading lets through, draws
        // a full bar.
        slider->value = std::clamp(progress, kLevelSliderFloor, 1.0f);
    }
}

void TasksManager::CountTaskEvent(TaskEvent event, std::string_view subject) {
    const TasksManager* manager = instance.get();
    if (!manager) {
        return;
    }
    // By index: a count may wake a task that registers itself.
    for (std::size_t i = 0; i < manager->tasks_.size(); ++i) {
        // A destroyed task leaves an empty handle, which is skipped rather than erased, so the
        // index stays valid. The size is read again on each pass, so a task added during the loop
        // receives this event too.
        if (SingleTask* task = manager->tasks_[i].get()) {
            task->Count(event, subject);
        }
    }
}

// Goes straight to UpdateTask, past the event binding. If orangesTask were also bound to an event,
// it would count by both routes.
void TasksManager::UpdateOrangesTask() {
    if (SingleTask* task = orangesTask.get()) {
        task->UpdateTask();
    } else {
        Log::Error("The TasksManager '{}' has no orangesTask to count", gameObject().Path());
    }
}

void TasksManager::OpenTaskUI() {
    SetPanelShown(true);
    // The badge goes out even if a reward is still unclaimed; tasks light it again when one is
    // completed or a claimable one appears in a chain.
    if (GameObject* badge = notificationUI.get()) {
        badge->SetActive(false);
    }
}

void TasksManager::CloseTaskUI() {
    SetPanelShown(false);
}

// Keeps the panel, its button and the GameManager's flag in step. Showing or hiding tasksUI
// directly would leave the other two behind.
void TasksManager::SetPanelShown(bool shown) {
    SetShown(tasksUI, shown);
    SetShown(openTaskButton, !shown);
    if (GameManager* manager = gameManager.get()) {
        manager->opnedUI = shown;
    }
}

}  // namespace depot
