// Autopilot: the frame's turn and the walk to the chosen place.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "app/AutopilotSteering.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/upgrades/UpgradeStation.h"
#include "platform/GroundMaths.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {

// A path is planned again this often even when its goal stays.
constexpr double kReplanSeconds = 1.0;

}  // namespace

Autopilot::Autopilot(std::ostream& out, double frameSeconds, std::uint64_t seed)
    : frameSeconds_(frameSeconds),
      random_(seed),
      offers_(random_),
      choice_(random_),
      popups_(seed),
      printout_(out) {}

void Autopilot::EndSession(Engine& engine) {
    printout_.PrintEvents(engine.events());
}

void Autopilot::BeginSession() {
    scene_ = nullptr;
    adServices_ = nullptr;
    sceneMarker_ = ObjectRef{};
    printout_.BeginSession();
    survey_.reset();
    popups_.BeginSession();
}

bool Autopilot::BeforeFrame(Engine& engine) {
    ++framesRun_;
    printout_.PrintEvents(engine.events());
    Scene* scene = engine.activeScene();
    if (!scene) {
        return true;
    }
    if (SceneChanged(*scene)) {
        StartScene(*scene);
    }
    sceneFrame_ = scene->frameCount();
    PlayerController* courier = survey_->courier();
    Input& input = engine.input();
    if (!courier) {
        AutopilotSteering::StandStill(input);
        return true;
    }
    // A full-screen ad covers the game: the player watches it with the finger off the screen.
    if (AdOnScreen(engine)) {
        task_ = Task::watchAd;
        AutopilotSteering::StandStill(input);
        return true;
    }
    const double now = Now();
    if (now >= nextThink_) {
        nextThink_ = now + kThinkSeconds;
        if (popups_.Answer(*survey_, now)) {
            task_ = Task::popup;
        } else {
            if (task_ == Task::popup || task_ == Task::watchAd) {
                task_ = target_ ? target_->task : Task::idle;
            }
            Think(*scene);
            if (task_ == Task::panel && target_ && target_->inside) {
                const GameManager* wallet = survey_->gameManager();
                UsePanel(wallet ? wallet->currentMoney : 0);
            }
            TakeBoosts();
        }
    }
    if (task_ == Task::popup || now < hesitateUntil_) {
        AutopilotSteering::StandStill(input);
    } else {
        AutopilotSteering::Steer(input, courier->transform().position(), planner_.path());
    }
    return true;
}

// The engine may build a new scene where the old one stood, so the address alone cannot tell.
bool Autopilot::SceneChanged(Scene& scene) const {
    if (&scene != scene_ || scene.frameCount() < sceneFrame_) {
        return true;
    }
    return !scene.objects().empty() && !sceneMarker_;
}

void Autopilot::StartScene(Scene& scene) {
    scene_ = &scene;
    sceneMarker_ = scene.objects().empty() ? ObjectRef{} : ObjectRef(scene.objects().front().get());
    survey_.emplace(scene);
    choice_.Forget();
    task_ = Task::idle;
    target_.reset();
    planner_.Clear();
    avoidUntil_.clear();
    outsideSince_.reset();
    stepOff_.reset();
    reentries_ = 0;
    padAskedAt_.reset();
    offers_.NewVisit();
    popups_.StartScene(scene);
    hesitateUntil_ = 0;
    if (survey_->gameManager()) {
        printout_.LevelBegins(Now());
    }
}

double Autopilot::Now() const {
    return static_cast<double>(framesRun_ - 1) * frameSeconds_;
}

bool Autopilot::AdOnScreen(Engine& engine) {
    if (&engine.ads() != adServices_) {
        adServices_ = &engine.ads();
        simulatedAds_ = &SimulatedAdServices::Of(engine.ads());
    }
    return simulatedAds_->simulation().onScreen() != nullptr;
}

void Autopilot::UsePanel(int wallet) {
    UpgradeStation* station = survey_->UpgradeStationOn(target_->object.get());
    if (station && offers_.UsePanel(*station, wallet, Now())) {
        Avoid(&station->gameObject(), kPanelRestSeconds);
    }
}

// Chooses what to do, or keeps doing what is still worth it, and plans the way there.
void Autopilot::Think(Scene& scene) {
    PlayerController& courier = *survey_->courier();
    const GameManager* wallet = survey_->gameManager();
    const int money = wallet ? wallet->currentMoney : 0;
    const int carried = courier.carriedCount();
    const glm::vec3 position = courier.transform().position();
    const double now = Now();
    std::vector<Place>& places = places_;
    survey_->Look([this](const GameObject& object) { return Avoided(object); }, places);
    if (now < kAutopilotFirstVideoSeconds) {
        std::erase_if(places, [](const Place& place) { return place.task == Task::pad; });
    }
    if (!StillWorth(places, carried, courier.maxHold, money, scene.engine())) {
        std::optional<Place> chosen =
            choice_.Choose(places, position, carried, courier.maxHold, money, survey_->AnyCar());
        const bool same =
            chosen && target_ && chosen->task == target_->task && chosen->object == target_->object;
        if (!same) {
            outsideSince_.reset();
            stepOff_.reset();
            reentries_ = 0;
            padAskedAt_.reset();
            offers_.NewVisit();
            planner_.Clear();
            if (chosen && Spends(*chosen) && random_.Range(0.0f, 1.0f) < kHesitationChance) {
                hesitateUntil_ = now + random_.Range(0.0f, kLongestHesitation);
            }
        }
        target_ = std::move(chosen);
        task_ = target_ ? target_->task : Task::idle;
    }
    if (!target_) {
        planner_.Clear();
        return;
    }
    const glm::vec3 heading = stepOff_ ? *stepOff_ : target_->goal;
    const bool arrived = AutopilotSteering::Arrived(position, planner_.path());
    if (CaughtOnTheWay(position, arrived, now)) {
        GiveUpTarget(kAvoidSeconds);  // caught on an obstacle's corner: elsewhere, then back
        return;
    }
    if (stepOff_ && arrived && !planner_.empty()) {
        stepOff_.reset();  // off the place: back on it
        planner_.Clear();
    } else if (!stepOff_ && arrived && !planner_.empty() && !target_->inside && !padAskedAt_) {
        if (!outsideSince_) {
            outsideSince_ = now;
        } else if (now >= *outsideSince_ + kReenterSeconds) {
            outsideSince_.reset();
            if (++reentries_ > kMaxReentries) {
                GiveUpTarget(kAvoidSeconds);
                return;
            }
            glm::vec2 away{position.x - target_->goal.x, position.z - target_->goal.z};
            away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec2{1.0f, 0.0f};
            const float distance = target_->reach + kStepOffMargin;
            stepOff_ = target_->goal + glm::vec3{away.x, 0.0f, away.y} * distance;
            planner_.Clear();
        }
    }
    if (target_->inside) {
        outsideSince_.reset();
        reentries_ = 0;
    }
    const glm::vec3 goal = stepOff_ ? *stepOff_ : target_->goal;
    if (planner_.empty() || goal != heading || std::fmod(now, kReplanSeconds) < kThinkSeconds) {
        Plan(position);
    }
}

// Keeps the current task while it still pays off; refreshes the target's state on the way.
bool Autopilot::StillWorth(const std::vector<Place>& places, int carried, int capacity, int wallet,
                           Engine& engine) {
    if (!target_) {
        return false;
    }
    const auto found = std::find_if(places.begin(), places.end(), [this](const Place& place) {
        return place.task == target_->task && place.object == target_->object;
    });
    if (found == places.end()) {
        return false;  // opened, gone, full, left or avoided
    }
    const double now = Now();
    const bool wasInside = target_->inside;
    target_ = *found;
    switch (target_->task) {
        case Task::pay:
            return wallet > 0;
        case Task::upgrade:
            return wallet > 0 && (target_->inside || target_->price <= wallet);
        case Task::panel:
            return target_->inside || target_->price <= wallet;
        case Task::pad: {
            if (wasInside && !target_->inside && !stepOff_) {
                padAskedAt_ = now;  // the fill completed and the pad asked for a video
            }
            if (padAskedAt_ && !AdOnScreen(engine) && now >= *padAskedAt_ + kPadGraceSeconds) {
                Avoid(target_->object.get(), kPadRetrySeconds);
                return false;
            }
            return true;
        }
        case Task::pickUp:
            // Waiting at an empty table is chosen afresh every time, so a ready one wins.
            return carried < capacity && target_->value > 0;
        case Task::deliver:
            return carried > 0;
        case Task::idle:
        case Task::watchAd:
        case Task::popup:
            return false;
    }
    return false;
}

void Autopilot::Avoid(const GameObject* object, double seconds) {
    avoidUntil_[object] = Now() + seconds;
}

bool Autopilot::Avoided(const GameObject& object) const {
    const auto found = avoidUntil_.find(&object);
    return found != avoidUntil_.end() && Now() < found->second;
}

// The mesh's edges are steps of its cells: walking along one the courier may stop at a step
// with the stick still held.
bool Autopilot::CaughtOnTheWay(glm::vec3 position, bool arrived, double now) {
    // An ad or a popup in between held the courier: the walk is timed afresh.
    const bool paused = now > caughtCheckedAt_ + 2 * kThinkSeconds;
    caughtCheckedAt_ = now;
    if (arrived || now < hesitateUntil_) {
        caughtAt_.reset();
        return false;
    }
    if (!caughtAt_ || paused || HorizontalDistance(position, *caughtAt_) > kCaughtDistance) {
        caughtAt_ = position;
        caughtSince_ = now;
        return false;
    }
    if (now < caughtSince_ + kCaughtSeconds) {
        return false;
    }
    caughtAt_.reset();
    return true;
}

void Autopilot::GiveUpTarget(double avoidSeconds) {
    Avoid(target_->object.get(), avoidSeconds);
    target_.reset();
    task_ = Task::idle;
    planner_.Clear();
}

void Autopilot::Plan(glm::vec3 from) {
    NavigationSystem* navigation = survey_->navigation();
    if (planner_.Plan(navigation, from, stepOff_ ? *stepOff_ : target_->goal)) {
        return;
    }
    // Nowhere to step off to: try the place itself again.
    if (stepOff_) {
        stepOff_.reset();
        if (planner_.Plan(navigation, from, target_->goal)) {
            return;
        }
    }
    GiveUpTarget(kAvoidSeconds);
}

// Taps the boost offer on screen once per offer, and the hover board's offer when it comes up.
void Autopilot::TakeBoosts() {
    if (const GameObject* board = offers_.TakeBoosts(*survey_, Now())) {
        Avoid(board, AutopilotOffers::kHoverBoardRetrySeconds);
    }
}

}  // namespace depot
