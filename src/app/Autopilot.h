// Autopilot: a player bot for headless runs (--autoplay). It plays only through the input a
// person has, the joystick axes and the finger, and sees only the scene's own state. Its roles
// each have a class: AutopilotSurvey sees the places, AutopilotChoice picks the next one,
// AutopilotPlanner finds the way on the navigation mesh and AutopilotSteering walks it;
// AutopilotPopups answers what opens over the depot, AutopilotOffers takes panel steps and
// boosts, AutopilotPrintout prints the game's events. This class runs the turn: it stands
// still while a full-screen ad plays (the player watches it to its end) or a popup is answered;
// otherwise, each time it thinks, it keeps the current task while it still pays off or chooses
// a new one, steps off and on again where a station or pad wants a new entry, and on an
// upgrade station lets the offers use the panel.
// The run's seed makes it a particular player: it breaks ties between equal purchases its own
// way, now and then hesitates a moment before it sets off, and accepts some share of the video
// steps and level-up claims it is offered. Like a new player it learns the loop first: it chooses
// no video in its first three minutes, so nothing full-screen comes up then.
// Depends on: InputDriver, the Autopilot* roles, scene, ads simulation, game.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include <glm/vec3.hpp>

#include "app/AutopilotChoice.h"
#include "app/AutopilotOffers.h"
#include "app/AutopilotPlace.h"
#include "app/AutopilotPlanner.h"
#include "app/AutopilotPopups.h"
#include "app/AutopilotPrintout.h"
#include "app/AutopilotSurvey.h"
#include "app/InputDriver.h"
#include "platform/Random.h"
#include "platform/scene/Handle.h"

namespace depot {

class AdServices;
class Scene;
class SimulatedAdServices;

class Autopilot : public InputDriver {
  public:
    static constexpr double kThinkSeconds = 0.1;    // between two choices of what to do
    static constexpr double kReenterSeconds = 0.3;  // standing there outside before stepping off
    static constexpr float kStepOffMargin = 0.8f;   // metres beyond a trigger's edge
    static constexpr int kMaxReentries = 3;         // failed re-entries before giving up
    static constexpr double kAvoidSeconds = 10.0;   // a place it could not reach is left alone
    static constexpr double kCaughtSeconds = 3.0;   // walking without getting on before giving up
    static constexpr float kCaughtDistance = 0.1f;  // metres that count as getting on
    static constexpr double kPadRetrySeconds =
        30.0;                                        // before standing on a pad without video again
    static constexpr double kPadGraceSeconds = 1.0;  // after asking, for the video to come up
    static constexpr double kPanelRestSeconds = 20.0;  // an upgrade panel just used is left alone
    // A player's habits, drawn from the seed within these bounds.
    static constexpr float kHesitationChance = 0.2f;   // of setting off after a short pause
    static constexpr float kLongestHesitation = 1.0f;  // seconds

    // Event lines go to `out`; `frameSeconds` is the game time of one headless frame; `seed`
    // makes the player's small choices.
    Autopilot(std::ostream& out, double frameSeconds, std::uint64_t seed = 1);

    bool BeforeFrame(Engine& engine) override;
    // A session run starts the program afresh: the same player comes back to a new engine.
    void BeginSession();
    // Prints what the session's last frames posted, before its engine ends.
    void EndSession(Engine& engine);

    // What it is doing, for tests and the log.
    using Task = AutopilotTask;
    Task task() const { return task_; }

    // What it printed, with the run's game time: the latest lines.
    using Event = AutopilotPrintout::Event;
    const std::deque<Event>& events() const { return printout_.events(); }

  private:
    using Place = AutopilotPlace;

    // Game seconds of the run at the start of the current frame.
    double Now() const;
    // Whether a full-screen ad of the engine's simulated ad services is on screen.
    bool AdOnScreen(Engine& engine);
    bool SceneChanged(Scene& scene) const;
    void StartScene(Scene& scene);
    // On an open upgrade panel: lets the offers tap a step, else leaves the station alone for
    // a while.
    void UsePanel(int wallet);
    void TakeBoosts();
    void Think(Scene& scene);
    bool StillWorth(const std::vector<Place>& places, int carried, int capacity, int wallet,
                    Engine& engine);
    void Avoid(const GameObject* object, double seconds);
    bool Avoided(const GameObject& object) const;
    void Plan(glm::vec3 from);
    // True when the courier has walked toward the target without getting on for a while.
    bool CaughtOnTheWay(glm::vec3 position, bool arrived, double now);
    void GiveUpTarget(double avoidSeconds);

    double frameSeconds_;
    Random random_;
    AutopilotOffers offers_;  // draws from random_ first: declared right after it
    AutopilotChoice choice_;
    AutopilotPopups popups_;
    AutopilotPrintout printout_;
    AutopilotPlanner planner_;
    std::optional<AutopilotSurvey> survey_;
    std::vector<Place> places_;  // the latest look's, kept for its room
    long long framesRun_ = 0;
    // The engine's ad services seen as the simulated ones: found again only when they change.
    AdServices* adServices_ = nullptr;
    SimulatedAdServices* simulatedAds_ = nullptr;
    const Scene* scene_ = nullptr;
    ObjectRef sceneMarker_;  // the scene's first object: null once that scene has gone
    long sceneFrame_ = 0;

    double nextThink_ = 0;
    Task task_ = Task::idle;
    std::optional<Place> target_;
    std::map<const GameObject*, double> avoidUntil_;  // places left alone until then
    std::optional<double> outsideSince_;              // at the goal but not in its trigger
    std::optional<glm::vec3> stepOff_;                // a point off the target, to step on anew
    std::optional<glm::vec3> caughtAt_;               // where the walk last got on, and when
    double caughtSince_ = 0;
    double caughtCheckedAt_ = 0;
    int reentries_ = 0;
    std::optional<double> padAskedAt_;  // the current pad asked for a video then
    double hesitateUntil_ = 0;          // it stands a moment before it sets off
};

}  // namespace depot
