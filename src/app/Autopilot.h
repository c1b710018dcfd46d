// Autopilot: a player bot for headless runs (--autoplay). It plays only through the input a
// person has, the joystick axes and the finger, and sees only the scene's own state: where the
// stock tables, parked cars, pay zones and rewarded-video pads are and what they offer. It plans
// paths on the navigation mesh and steers along them with full deflection, slowing down near the
// goal; it holds the finger down while walking and lifts it when it stands still, so the pay
// zones and pads it stands in take their turn. Each frame it
//   - pays into the cheapest pay zone the wallet covers (a video pad costs nothing),
//   - otherwise takes a full stack from a stock table to a parked car,
// and it prints a line with the run's game time for every zone or port that opens, every level
// up and every car that is sent away. It works on any level: the places come from the scene.
// Depends on: InputDriver, scene, nav (NavMesh, NavigationSystem, NavSurface), ads simulation,
// game (PlayerController, GameManager, StockTableManager, CarManager, CarController, PayZone,
// UnlockMachineWithRV, UnlockPortWithRV, SaveKeys).
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/InputDriver.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/Handle.h"

namespace depot {

class CarManager;
class GameManager;
class PlayerController;

class Autopilot : public InputDriver {
  public:
    static constexpr double kThinkSeconds = 0.1;      // between two choices of what to do
    static constexpr float kArriveDistance = 0.2f;    // metres from a goal that count as there
    static constexpr float kSlowDownDistance = 0.6f;  // metres within which it eases off
    static constexpr float kMinDeflection = 0.3f;     // above the courier's dead zone
    static constexpr double kPadRetrySeconds = 30.0;  // before standing on a failed pad again
    static constexpr double kPadGraceSeconds = 1.0;   // after a video, for its grant to arrive

    // Event lines go to `out`; `frameSeconds` is the game time of one headless frame.
    Autopilot(std::ostream& out, double frameSeconds);

    bool BeforeFrame(Engine& engine) override;

    // What it is doing, for tests and the log.
    enum class Task { idle, pay, pad, pickUp, deliver };
    Task task() const { return task_; }

  private:
    // A place that pays, opens or loads, as the courier meets it.
    struct Place {
        Task task = Task::idle;
        ObjectRef object;      // the place's object
        glm::vec3 goal{0.0f};  // where to stand
        int price = 0;         // pay zones: the remaining price; pads: 0
        int ready = 0;         // stock tables: ready packages
        bool inside = false;   // the courier is in its trigger, as the place itself tells
    };
    // What changed since the last look, for the event lines.
    struct Watch {
        std::map<const void*, bool> zonesOpen;  // by the zone's component
        std::vector<Ref<CarManager>> carsSent;
        std::optional<int> unlockedPort;
        std::optional<int> playerLevel;
    };

    // Game seconds of the run at the start of the current frame.
    double Now() const;
    void StartScene(Scene& scene);
    void Think(Scene& scene, Engine& engine);
    std::vector<Place> Survey(Scene& scene) const;
    std::optional<Place> Choose(const std::vector<Place>& places, glm::vec3 from, int carried,
                                int capacity, int wallet) const;
    bool StillWorth(const std::vector<Place>& places, int carried, int capacity, int wallet,
                    Engine& engine);
    void ReportEvents(Scene& scene, Engine& engine);
    void Print(const std::string& event);

    void UpdateMesh(Scene& scene);
    void Plan(glm::vec3 from);
    void Steer(Engine& engine, glm::vec3 position);

    std::ostream& out_;
    double frameSeconds_;
    long long framesRun_ = 0;
    const Scene* scene_ = nullptr;
    long sceneFrame_ = 0;
    Ref<PlayerController> courier_;
    Ref<GameManager> gameManager_;

    double nextThink_ = 0;
    Task task_ = Task::idle;
    std::optional<Place> target_;
    std::vector<glm::vec3> path_;                     // corners still ahead
    std::map<const GameObject*, double> avoidUntil_;  // places left alone until then
    std::optional<double> arrivedAt_;                 // reached the current target then
    std::optional<double> padAskedAt_;                // the current pad asked for a video then

    std::optional<NavMesh> mesh_;
    int meshBuild_ = -1;  // the NavigationSystem's build count that mesh_ follows

    Watch watch_;
};

}  // namespace depot
