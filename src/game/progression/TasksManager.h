// TasksManager: the player's level and experience. The level state is class-wide, so any
// component grants experience through OnAddGameExp without a reference; the scene's one
// TasksManager (`instance`) loads the state when shown, draws it on the HUD and opens the
// level-up popup. It also hosts the task panel: the HUD button that opens it, its badge, and
// the orange task; game events reach the scene's tasks through CountTaskEvent.
// Depends on: LevelTable, SingleTask, GameManager, MyAdsManager (OnRecordLv), platform/ui.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "game/core/GameManager.h"
#include "game/progression/LevelExpClass.h"
#include "game/progression/SingleTask.h"
#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace depot {

class TasksManager : public ComponentOf<TasksManager> {
  public:
    static constexpr std::string_view kTypeName = "TasksManager";
    static constexpr std::string_view PLAY_LEVEL_KEY = "PLAY_LEVEL_KEY";
    static constexpr std::string_view PLAY_EXP_KEY = "PLAY_EXP_KEY";
    static constexpr int kExpNeedBeyondTable = 1000;  // what the HUD counts against at the top
    static constexpr int kRewardBeyondTable = 100;    // the popup's reward on reaching the top
    static constexpr float kLevelSliderFloor = 0.05f;

    // The task panel.
    ObjectRef tasksUI;
    ObjectRef openTaskButton;
    ObjectRef notificationUI;
    Ref<SingleTask> orangesTask;
    Ref<GameManager> gameManager;
    // The HUD and the popup.
    Ref<Text> label_exp;
    Ref<Text> label_level;
    Ref<Slider> slider_exp;
    Ref<Slider> slider_level;
    ObjectRef levelUpComponent;

    // Class-wide state.
    static int currentPlayLv;
    static int currentPlayExp;
    static Ref<TasksManager> instance;
    static const std::map<int, LevelExpClass>& TotalLevelTable();
    static int CurrentPlayLv() { return currentPlayLv; }
    static int CurrentPlayExp() { return currentPlayExp; }
    // Back to a new player with no scene (tests).
    static void ResetClassState();

    // Grants experience: a level-up when the need is met (the rest is dropped, one level per
    // grant), nothing once the table is left behind.
    static void OnAddGameExp(int _exp);
    static int GetLevelUpExpNeed();
    static int GetLevelUpRewardCount();
    // Counts the event on every task of the scene bound to it (hidden panels included), through
    // the manager's list of tasks: every task of the scene when the manager wakes, and each
    // task that wakes later (a copy) registers itself.
    static void CountTaskEvent(TaskEvent event, std::string_view subject);
    static void RegisterTask(SingleTask& task);

    void describe(Fields& f) override;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    // Draws level and experience on the HUD.
    void OnRefreshExp();

    void UpdateOrangesTask();

    // The panel and the courier's panel mode (GameManager.opnedUI); opening hides the badge.
    void OpenTaskUI();
    void CloseTaskUI();

  private:
    static void LevelUp();
    void LoadProgress();
    void SetPanelShown(bool shown);

    std::vector<Ref<SingleTask>> tasks_;  // scene order; see CountTaskEvent
};

}  // namespace depot
