// Autopilot: the frame's turn, the popups, panels and offers it taps, and its printout.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "app/AutopilotSteering.h"
#include "game/ads/MyAdsManager.h"
#include "game/boosts/HoverBoardAreaManager.h"
#include "game/boosts/RewardVideosManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerController.h"
#include "game/progression/DailyRewards.h"
#include "game/progression/LevelUpComponent.h"
#include "game/progression/SingleTask.h"
#include "game/progression/TasksManager.h"
#include "game/upgrades/UpgradeStation.h"
#include "game/workers/WelcomeBack.h"
#include "platform/GroundMaths.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace depot {

namespace {

// The level-up popup's two controls, by the methods their buttons are bound to.
constexpr std::string_view kClaimMethod = "OnTapClaimReward";
constexpr std::string_view kCloseMethod = "OnTapClose";
// The task panel's close control.
constexpr std::string_view kCloseTasksMethod = "CloseTaskUI";
constexpr std::string_view kRefillMethod = "RefillFuel";
// The welcome-back popup's two controls.
constexpr std::string_view kCollectMethod = "OnTapCollect";
constexpr std::string_view kCollectWithVideoMethod = "OnTapCollectWithVideo";
// Its own stream of choices, so that adding it changed none of the player's other choices.
constexpr std::uint64_t kWelcomeBackStream = 0x77656c636f6d65;
// A path is planned again this often even when its goal stays.
constexpr double kReplanSeconds = 1.0;

// The shown, interactable button under `root` bound to `method`, or null.
Button* BoundButton(const GameObject& root, std::string_view method) {
    for (const GameObject* child : root.transform.children()) {
        if (!child->activeInHierarchy()) {
            continue;
        }
        if (auto* button = const_cast<GameObject*>(child)->GetComponent<Button>()) {
            const bool bound = std::any_of(
                button->bindings.begin(), button->bindings.end(),
                [method](const Button::Binding& binding) { return binding.method == method; });
            if (bound && button->interactable) {
                return button;
            }
        }
        if (Button* below = BoundButton(*child, method)) {
            return below;
        }
    }
    return nullptr;
}

std::string BoostLine(const std::string& name) {
    if (name == "drone") {
        return "boost: a drone delivers gift boxes";
    }
    if (name == "hover board") {
        return "boost: hover board ride";
    }
    if (name == "double experience") {
        return fmt::format("boost: double experience for {:g} s", MyAdsManager::kDoubleExpSeconds);
    }
    if (name == "gift room door") {
        return "gift room door opened";
    }
    if (name == "gift room bonus") {
        return "gift room bonus started";
    }
    return fmt::format("boost: {}", name);
}

// The printout's line for an event; a level change also tells how long the level before took.
std::string EventLine(const GameEvent& event, double secondsOnLevel) {
    switch (event.kind) {
        case GameEventKind::purchase:
        case GameEventKind::zoneOpened:
            return fmt::format("zone \"{}\" opened", event.name);
        case GameEventKind::portOpened:
            return fmt::format("port {} opened: \"{}\"", event.count, event.name);
        case GameEventKind::stationStep:
            return fmt::format("station \"{}\" step {} bought", event.name, event.count);
        case GameEventKind::upgradeStep:
            return fmt::format("upgrade \"{}\" bought: step {}", event.name, event.count);
        case GameEventKind::workerHired:
            return fmt::format("upgrade \"{}\" bought: worker {} hired", event.name, event.count);
        case GameEventKind::boost:
            return BoostLine(event.name);
        case GameEventKind::levelUp:
            return fmt::format("level up to {}", event.count);
        case GameEventKind::taskClaim:
            return fmt::format("task \"{}\" claimed: {} paid", event.name, event.price);
        case GameEventKind::dailyClaim:
            return fmt::format("daily reward claimed: {} {}", event.price, event.name);
        case GameEventKind::carSent:
            return fmt::format("car sent from {} with {} packages", event.name, event.count);
        case GameEventKind::levelChange:
            return fmt::format(
                "level change: \"Level {}\" opens with {} in the wallet after {:.1f} s on the "
                "level before",
                event.count, event.wallet, secondsOnLevel);
        case GameEventKind::boostOffered:
            return fmt::format("boost offered: \"{}\"", event.name);
        case GameEventKind::welcomeBack:
            return fmt::format("welcome back: {} earned while away {}", event.price,
                               event.count > 1 ? "taken twice over for a video" : "collected");
        case GameEventKind::sessionStart:
            return fmt::format("session {} starts at {} after {:.0f} s away", event.count,
                               event.name, event.seconds);
        case GameEventKind::sessionEnd:
            return fmt::format("session {} ends at {} with {} in the wallet ({:.1f} s of ads)",
                               event.count, event.name, event.wallet, event.seconds);
        case GameEventKind::adShown:
            return fmt::format("full-screen ad shown: {}", event.name);
        case GameEventKind::adClosed:
            return fmt::format("full-screen ad closed: {}", event.name);
    }
    return std::string(KindName(event.kind));
}

}  // namespace

Autopilot::Autopilot(std::ostream& out, double frameSeconds, std::uint64_t seed)
    : out_(out),
      frameSeconds_(frameSeconds),
      random_(seed),
      videoShare_(random_.Range(kLeastVideoShare, 1.0f)),
      choice_(random_),
      welcomeBackRandom_(seed ^ kWelcomeBackStream),
      welcomeBackVideoShare_(welcomeBackRandom_.Range(0.0f, 1.0f)) {}

void Autopilot::EndSession(Engine& engine) {
    PrintEvents(engine.events());
}

void Autopilot::BeginSession() {
    scene_ = nullptr;
    sceneMarker_ = ObjectRef{};
    engine_ = nullptr;
    eventsRead_ = 0;
    survey_.reset();
    welcomeBack_ = Ref<WelcomeBack>{};
    welcomeBackVideoFrom_.reset();
    welcomeBackAnswered_ = false;
}

bool Autopilot::BeforeFrame(Engine& engine) {
    ++framesRun_;
    engine_ = &engine;
    PrintEvents(engine.events());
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
    if (SimulatedAdServices::Of(engine.ads()).simulation().onScreen()) {
        task_ = Task::watchAd;
        AutopilotSteering::StandStill(input);
        return true;
    }
    const double now = Now();
    if (now >= nextThink_) {
        nextThink_ = now + kThinkSeconds;
        TapRefill();
        if (AnswerWelcomeBack() || AnswerPopup() || ClaimTask() || ClaimDailyReward()) {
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
    panelVideoTapped_ = false;
    popup_ = ObjectRef{};
    claimTappedAt_.reset();
    hesitateUntil_ = 0;
    welcomeBack_ = scene.FindObjectOfType<WelcomeBack>();
    welcomeBackVideoFrom_.reset();
    welcomeBackAnswered_ = false;
    if (survey_->gameManager() && !levelStartedAt_) {
        levelStartedAt_ = Now();
    }
}

double Autopilot::Now() const {
    return static_cast<double>(framesRun_ - 1) * frameSeconds_;
}

void Autopilot::PrintEvents(const GameEvents& stream) {
    for (const GameEvent& event : stream.After(eventsRead_)) {
        const double onLevel = event.time - levelStartedAt_.value_or(0.0);
        Print(event.time, EventLine(event, onLevel));
        if (event.kind == GameEventKind::levelChange) {
            levelStartedAt_ = event.time;
        }
    }
    eventsRead_ = stream.size();
}

void Autopilot::Print(double time, const std::string& text) {
    events_.push_back(Event{time, text});
    if (events_.size() > kKeptEvents) {
        events_.pop_front();
    }
    out_ << fmt::format("[{:7.1f}s] {}", time, text) << '\n';
}

// The level-up popup covers the screen: the player taps the rewarded claim once, and the close
// control when the popup is still up a moment later with no video playing. There is no HUD
// hit-testing in a headless run, so the tap is the button's Click, the one thing a finger does
// on a shown, interactable button. True while a popup is open.
bool Autopilot::AnswerPopup() {
    GameObject* open = nullptr;
    for (const Ref<LevelUpComponent>& popup : survey_->popups()) {
        if (popup && popup->gameObject().activeInHierarchy()) {
            open = &popup->gameObject();
            break;
        }
    }
    if (!open) {
        popup_ = ObjectRef{};
        claimTappedAt_.reset();
        return false;
    }
    if (popup_.get() != open) {
        popup_ = open;
        claimTappedAt_.reset();
    }
    const double now = Now();
    if (!claimTappedAt_) {
        if (Button* claim = BoundButton(*open, kClaimMethod)) {
            claimTappedAt_ = now;
            claim->Click();
            return true;
        }
        claimTappedAt_ = now - kPopupCloseSeconds;  // no claim on this popup: close it
    }
    if (now >= *claimTappedAt_ + kPopupCloseSeconds) {
        if (Button* close = BoundButton(*open, kCloseMethod)) {
            close->Click();
        }
    }
    return true;
}

// The welcome-back popup: the player wants the video by the share its seed gives, and taps it
// again each second while none has come up, for a few seconds; then, or at once when it wants
// none, "Collect". True while the popup is open.
bool Autopilot::AnswerWelcomeBack() {
    const WelcomeBack* away = welcomeBack_.get();
    GameObject* open = away ? away->welcomeBackUI.get() : nullptr;
    if (!open || !open->activeInHierarchy()) {
        return false;
    }
    const double now = Now();
    if (!welcomeBackAnswered_) {
        welcomeBackAnswered_ = true;
        if (welcomeBackRandom_.Range(0.0f, 1.0f) < welcomeBackVideoShare_) {
            welcomeBackVideoFrom_ = now;
        }
    }
    Button* video = BoundButton(*open, kCollectWithVideoMethod);
    if (welcomeBackVideoFrom_ && video && now < *welcomeBackVideoFrom_ + kWelcomeBackVideoSeconds) {
        if (now >= nextWelcomeBackTap_) {
            nextWelcomeBackTap_ = now + kWelcomeBackTapSeconds;
            video->Click();
        }
        return true;
    }
    Button* collect = BoundButton(*open, kCollectMethod);
    if (!collect) {
        return false;  // a popup that cannot be answered leaves the courier to play on
    }
    collect->Click();
    return true;
}

void Autopilot::UsePanel(int wallet) {
    UpgradeStation* station = survey_->UpgradeStationOn(target_->object.get());
    const GameObject* panel = station ? station->upgradeUI.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) {
        return;
    }
    const std::vector<UpgradeStation::Offer> offers = station->Offers();
    const UpgradeStation::Offer* cheapest = nullptr;
    for (const UpgradeStation::Offer& offer : offers) {
        const bool canTap = offer.hasNext && offer.paidButton && offer.paidButton->interactable;
        if (canTap && offer.price <= wallet && (!cheapest || offer.price < cheapest->price)) {
            cheapest = &offer;
        }
    }
    if (cheapest) {
        cheapest->paidButton->Click();
        return;
    }
    if (!panelVideoTapped_ && Now() >= nextPanelVideo_) {
        panelVideoTapped_ = true;
        nextPanelVideo_ = Now() + kPanelVideoSeconds;
        const bool accepts = random_.Range(0.0f, 1.0f) <= videoShare_;
        for (const UpgradeStation::Offer& offer : offers) {
            GameObject* video = offer.rewardButton;
            Button* tap = video ? video->GetComponent<Button>() : nullptr;
            if (accepts && offer.hasNext && tap && video->activeInHierarchy()) {
                tap->Click();
                return;
            }
        }
    }
    Avoid(&station->gameObject(), kPanelRestSeconds);
}

// One tap per look, as on the level-up popup: the HUD button when the badge shows, then the
// claim of each claimable task, then the panel's close control.
bool Autopilot::ClaimTask() {
    TasksManager* manager = survey_->tasksManager();
    if (!manager) {
        return false;
    }
    GameObject* panel = manager->tasksUI.get();
    if (panel && panel->activeInHierarchy()) {
        for (const Ref<SingleTask>& task : survey_->tasks()) {
            GameObject* claim = task ? task->claimButton.get() : nullptr;
            Button* button = claim ? claim->GetComponent<Button>() : nullptr;
            if (button && button->interactable && button->isActiveAndEnabled()) {
                button->Click();
                if (task->collected == keys::kCollected) {
                    return true;
                }
            }
        }
        Button* close = BoundButton(*panel, kCloseTasksMethod);
        if (close) {
            close->Click();
        }
        return close != nullptr;  // a panel that cannot close leaves the courier to play on
    }
    const GameObject* badge = manager->notificationUI.get();
    GameObject* open = manager->openTaskButton.get();
    Button* button = open ? open->GetComponent<Button>() : nullptr;
    if (badge && badge->activeInHierarchy() && button && button->isActiveAndEnabled()) {
        button->Click();
        return true;
    }
    return false;
}

bool Autopilot::ClaimDailyReward() {
    DailyRewards* daily = survey_->dailyRewards();
    if (!daily) {
        return false;
    }
    const GameObject* panel = daily->rewardsCanvas.get();
    if (panel && panel->activeInHierarchy()) {
        Button* claim = daily->claimButton.get();
        const RewardsDatabase* list = daily->rewardsDB.get();
        const bool hasReward = list && list->GetReward(daily->nextRewardIndex);
        if (daily->isRewardReady && hasReward && claim && claim->interactable &&
            claim->isActiveAndEnabled()) {
            claim->Click();
        }
        if (panel->activeInHierarchy()) {
            Button* close = daily->closeButton.get();
            if (!close) {
                return false;  // as with the task panel: play on with it open
            }
            close->Click();
        }
        return true;
    }
    const GameObject* badge = daily->rewardsNotification.get();
    Button* open = daily->openButton.get();
    if (daily->isRewardReady && badge && badge->activeInHierarchy() && open &&
        open->isActiveAndEnabled()) {
        open->Click();
        return true;
    }
    return false;
}

// The "Out of fuel!" popup waits for its refill button: the player taps it, as on the level-up
// popup.
void Autopilot::TapRefill() {
    const MyAdsManager* ads = survey_->adsManager();
    GameObject* popup = ads ? ads->refillFuelUI.get() : nullptr;
    if (popup && popup->activeInHierarchy()) {
        if (Button* refill = BoundButton(*popup, kRefillMethod)) {
            refill->Click();
        }
    }
}

// Chooses what to do, or keeps doing what is still worth it, and plans the way there.
void Autopilot::Think(Scene& scene) {
    PlayerController& courier = *survey_->courier();
    const GameManager* wallet = survey_->gameManager();
    const int money = wallet ? wallet->currentMoney : 0;
    const int carried = courier.carriedCount();
    const glm::vec3 position = courier.transform().position();
    const std::vector<Place> places =
        survey_->Look([this](const GameObject& object) { return Avoided(object); });
    const double now = Now();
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
            panelVideoTapped_ = false;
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
            const bool adOnScreen =
                SimulatedAdServices::Of(engine.ads()).simulation().onScreen() != nullptr;
            if (padAskedAt_ && !adOnScreen && now >= *padAskedAt_ + kPadGraceSeconds) {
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
    const double now = Now();
    RewardVideosManager* offers = survey_->boostOffers();
    GameObject* offer = offers ? offers->selectedButton.get() : nullptr;
    if (offers && offers->active && offer && offer->activeInHierarchy() && now >= nextOfferTap_) {
        if (auto* button = offer->GetComponent<Button>(); button && button->interactable) {
            nextOfferTap_ = now + kOfferTapSeconds;
            button->Click();
        }
    }
    HoverBoardAreaManager* area = survey_->hoverBoardArea();
    GameObject* panel = area ? area->hoverBoardRewardUI.get() : nullptr;
    if (panel && panel->activeInHierarchy()) {
        if (auto* button = panel->GetComponent<Button>(); button && button->interactable) {
            button->Click();
            Avoid(&area->gameObject(), kHoverBoardRetrySeconds);
        }
    }
}

}  // namespace depot
