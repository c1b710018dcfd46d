// Autopilot: a player bot for headless runs (--autoplay). It plays only through the input a
// person has, the joystick axes and the finger, and sees only the scene's own state: where the
// stock tables, parked cars, pay zones, car capacity stations and rewarded-video pads are and
// what they offer. It plans paths on the scene's navigation mesh and steers along them; it holds
// the finger down while walking and lifts it when it stands still, so that the zones, stations
// and pads it stands in take their turn. Each time it thinks it
//   - pays into the cheapest next step the wallet covers (a video pad costs nothing), stepping
//     off and on again where a station or pad wants a new entry; on an upgrade station it reads
//     the panel, taps the cheapest step it can pay and, every few minutes, a video step,
//   - hires workers at the workers' station the same way,
//   - otherwise takes packages from the stock tables to a parked car,
// it watches every full-screen ad to its end, it answers the level-up popup by tapping its
// buttons (the rewarded claim first, the close control when no video came), and it taps refill
// on the "Out of fuel!" popup. When the task badge shows it opens the task panel and claims what
// is claimable; when a daily reward waits it opens that panel and claims it; each claim gets a
// line of its own. It prints a line
// with the run's game time for every zone, pad, port and station step that opens, every level up
// and every car that is sent away. It works on any level: the places come from the scene.
// Boosts: it taps each boost offer the HUD shows, rides the hover board from its floor area,
// walks into the gift room while its door is open and picks up the room's bonus packages during
// the bonus, and prints a line for every drone, ride, double-experience grant and bonus.
// Depends on: InputDriver, scene, NavigationSystem, ads simulation, ui/Button, game (player,
// production, cars, unlocks, upgrades, progression, ads, SaveKeys).
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/InputDriver.h"
#include "platform/scene/Handle.h"

namespace depot {

class CarManager;
class DailyRewards;
class GameManager;
class PlayerController;
class TasksManager;
class UpgradeCar;

class Autopilot : public InputDriver {
  public:
    static constexpr double kThinkSeconds = 0.1;      // between two choices of what to do
    static constexpr float kArriveDistance = 0.2f;    // metres from a goal that count as there
    static constexpr float kSlowDownDistance = 0.6f;  // metres within which it eases off
    static constexpr float kMinDeflection = 0.3f;     // above the courier's dead zone
    static constexpr double kReenterSeconds = 0.3;    // standing there outside before stepping off
    static constexpr float kStepOffMargin = 0.8f;     // metres beyond a trigger's edge
    static constexpr int kMaxReentries = 3;           // failed re-entries before giving up
    static constexpr double kAvoidSeconds = 10.0;     // a place it could not reach is left alone
    static constexpr double kPadRetrySeconds =
        30.0;                                        // before standing on a pad without video again
    static constexpr double kPadGraceSeconds = 1.0;  // after asking, for the video to come up
    static constexpr double kPopupCloseSeconds = 0.5;    // after the claim tap, before closing
    static constexpr double kPanelRestSeconds = 20.0;    // an upgrade panel just used is left alone
    static constexpr double kPanelVideoSeconds = 180.0;  // between two video steps on panels
    static constexpr double kOfferTapSeconds = 15.0;     // between two taps on the HUD offers
    static constexpr double kHoverBoardRetrySeconds = 180.0;  // after asking at the board's area
    static constexpr int kGiftRoomValue = 1000;  // a bonus package outranks any stock table

    // Event lines go to `out`; `frameSeconds` is the game time of one headless frame.
    Autopilot(std::ostream& out, double frameSeconds);

    bool BeforeFrame(Engine& engine) override;

    // What it is doing, for tests and the log.
    enum class Task { idle, pay, upgrade, panel, pad, pickUp, deliver, watchAd, popup };
    Task task() const { return task_; }

    // Everything it printed, with the run's game time.
    struct Event {
        double time = 0;
        std::string text;
    };
    const std::vector<Event>& events() const { return events_; }

  private:
    // A place that pays, opens or loads, as the courier meets it.
    struct Place {
        Task task = Task::idle;
        ObjectRef object;         // the place's object
        glm::vec3 goal{0.0f};     // the centre of its trigger
        float reach = 0.0f;       // half the trigger's widest extent on the floor
        int price = 0;            // pay zones and stations: the remaining price; pads: 0
        int value = 0;            // stock tables: the money of their ready packages
        bool inside = false;      // the courier is in its trigger, as the place itself tells
        bool wantsEntry = false;  // it only takes a turn when the courier steps on it anew
    };
    // What changed since the last look, for the event lines.
    struct Watch {
        std::map<const void*, bool> opened;       // zones and pads, by their component
        std::map<const void*, int> stationSteps;  // car capacity stations, by their component
        std::map<std::string, int> upgradeSteps;  // upgrade stations' steps, by stored key
        std::vector<Ref<CarManager>> carsSent;
        std::optional<int> unlockedPort;
        std::optional<int> playerLevel;
    };
    struct BoostWatch {
        std::vector<ObjectRef> drones;
        bool riding = false;
        float doubleExp = 0.0f;
        bool bonusStarted = false;
        bool doorOpen = false;
    };

    // The scene's components it looks at, gathered once per look.
    struct Census;

    // Game seconds of the run at the start of the current frame.
    double Now() const;
    bool SceneChanged(Scene& scene) const;
    void StartScene(Scene& scene);
    bool AnswerPopup(const Census& census);
    // On an open upgrade panel: taps the cheapest step the wallet covers, else, now and then, a
    // video step, then leaves the station alone for a while.
    void UsePanel(const Census& census, int wallet);
    // A tap on the task panel or the daily-reward panel; true while it deals with one.
    bool ClaimTask(Scene& scene);
    bool ClaimDailyReward();
    void TapRefill(Scene& scene);
    void Think(Scene& scene, const Census& census);
    std::vector<Place> Survey(const Census& census) const;
    std::optional<Place> Choose(const std::vector<Place>& places, glm::vec3 from, int carried,
                                int capacity, int wallet) const;
    bool StillWorth(const std::vector<Place>& places, int carried, int capacity, int wallet,
                    Engine& engine);
    void Avoid(const GameObject* object, double seconds);
    // Boosts and the gift room.
    void AddBoostPlaces(std::vector<Place>& places) const;
    void TakeBoosts(Scene& scene);
    void ReportBoosts(Scene& scene);
    void ReportEvents(const Census& census, Engine& engine);
    void Print(const std::string& event);

    void Plan(Scene& scene, glm::vec3 from);
    void Steer(Engine& engine, glm::vec3 position);
    void StandStill(Engine& engine);

    std::ostream& out_;
    double frameSeconds_;
    long long framesRun_ = 0;
    const Scene* scene_ = nullptr;
    ObjectRef sceneMarker_;  // the scene's first object: null once that scene has gone
    long sceneFrame_ = 0;
    Ref<PlayerController> courier_;
    Ref<GameManager> gameManager_;
    Ref<TasksManager> tasksManager_;
    Ref<DailyRewards> dailyRewards_;
    Engine* engine_ = nullptr;

    double nextThink_ = 0;
    Task task_ = Task::idle;
    std::optional<Place> target_;
    std::vector<glm::vec3> path_;                     // corners still ahead
    std::map<const GameObject*, double> avoidUntil_;  // places left alone until then
    std::optional<double> outsideSince_;              // at the goal but not in its trigger
    std::optional<glm::vec3> stepOff_;                // a point off the target, to step on anew
    int reentries_ = 0;
    std::optional<double> padAskedAt_;      // the current pad asked for a video then
    std::optional<double> levelStartedAt_;  // when the last level scene opened
    bool panelVideoTapped_ = false;         // on this visit to an upgrade panel
    double nextPanelVideo_ = 0;             // no video step on a panel before then

    ObjectRef popup_;  // the level-up popup being answered
    std::optional<double> claimTappedAt_;

    Watch watch_;
    BoostWatch boostWatch_;
    double nextOfferTap_ = 0;
    std::vector<Event> events_;
};

}  // namespace depot
