// SingleTask: one counted goal of the task panel. It counts up to its target, then offers its
// claim button, and pays its money reward once; progress and claim status are stored under keys
// built from its name, so two tasks with one name share them. What it counts is the scene's
// choice: a task bound to a kind of game event (a package of a kind loaded into a car, a zone
// opened by paying, a car sent) counts each such event; an unbound one shows its stored state.
// Tasks may form a chain: a claimed task gives its place on the panel to its `nextTask`.
// Depends on: TasksManager (its badge), GameManager (AddMoney), SaveKeys, platform/ui.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace depot {

class TasksManager;

// The game events a task may count.
enum class TaskEvent { none, packageLoaded, zoneOpened, carSent };
inline constexpr std::array<std::string_view, 4> kTaskEventNames{"none", "packageLoaded",
                                                                 "zoneOpened", "carSent"};

class SingleTask : public ComponentOf<SingleTask> {
  public:
    static constexpr std::string_view kTypeName = "SingleTask";

    int currentProgress = 0;
    int targetCount = 0;
    int rewardCount = 0;
    Ref<Text> progressText;
    Ref<Text> targetCountText;
    ObjectRef claimButton;
    ObjectRef inprogressButton;
    ObjectRef collectedButton;
    Ref<Slider> slider;
    std::string taskName;
    Ref<TasksManager> tasksManager;
    std::string collected;
    // The binding: which event counts a step, and for whom (a loaded package's tag, an opened
    // zone's object name); an empty subject counts every such event.
    TaskEvent countEvent = TaskEvent::none;
    std::string countSubject;
    // The next task of a chain: hidden until this one is claimed, then shown in its place.
    // Every task of a chain counts from the start, shown or not; only a shown one lights the
    // badge, and a claimable one lights it as it appears.
    Ref<SingleTask> nextTask;

    void describe(Fields& f) override;

    void Awake() override;
    void Start() override;

    // Reads the stored progress and claim status and shows them.
    void LoadData();
    // Counts one step; nothing once the target is reached.
    void UpdateTask();
    // Pays the reward and marks the task collected: once, and only when it is claimable.
    void CollectReward();
    // Counts one step when the event is the one this task is bound to.
    void Count(TaskEvent event, std::string_view subject);

  private:
    // Hides this claimed task and shows the next of its chain.
    void ShowNextTask();

    bool completed = false;
    // The task's panel may be hidden when the first event comes: the stored progress is read
    // before anything is counted, so a count never starts again from 0.
    bool _loaded = false;
};

}  // namespace depot
