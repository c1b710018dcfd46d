#include "app/AutopilotPopups.h"

#include <algorithm>
#include <string_view>

#include "app/AutopilotPlace.h"
#include "app/AutopilotSurvey.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/DailyRewards.h"
#include "game/progression/LevelUpComponent.h"
#include "game/progression/SingleTask.h"
#include "game/progression/TasksManager.h"
#include "game/workers/WelcomeBack.h"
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
constexpr std::uint64_t kClaimStream = 0x636c61696d;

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

}  // namespace

AutopilotPopups::AutopilotPopups(std::uint64_t seed)
    : claimRandom_(seed ^ kClaimStream),
      claimShare_(claimRandom_.Range(kLeastClaimShare, kMostClaimShare)),
      welcomeBackRandom_(seed ^ kWelcomeBackStream),
      welcomeBackVideoShare_(welcomeBackRandom_.Range(0.0f, 1.0f)) {}

void AutopilotPopups::StartScene(Scene& scene) {
    levelUp_ = ObjectRef{};
    claimTappedAt_.reset();
    welcomeBack_ = scene.FindObjectOfType<WelcomeBack>();
    welcomeBackVideoFrom_.reset();
    welcomeBackAnswered_ = false;
}

void AutopilotPopups::BeginSession() {
    welcomeBack_ = Ref<WelcomeBack>{};
    welcomeBackVideoFrom_.reset();
    welcomeBackAnswered_ = false;
}

bool AutopilotPopups::Answer(const AutopilotSurvey& survey, double now) {
    TapRefill(survey);
    return AnswerWelcomeBack(now) || AnswerLevelUp(survey, now) || ClaimTask(survey) ||
           ClaimDailyReward(survey);
}

bool AutopilotPopups::AnswerLevelUp(const AutopilotSurvey& survey, double now) {
    GameObject* open = nullptr;
    for (const Ref<LevelUpComponent>& popup : survey.popups()) {
        if (popup && popup->gameObject().activeInHierarchy()) {
            open = &popup->gameObject();
            break;
        }
    }
    if (!open) {
        levelUp_ = ObjectRef{};
        claimTappedAt_.reset();
        return false;
    }
    if (levelUp_.get() != open) {
        levelUp_ = open;
        claimTappedAt_.reset();
        const bool claims = claimRandom_.Range(0.0f, 1.0f) < claimShare_;
        if (!claims || now < kAutopilotFirstVideoSeconds) {
            claimTappedAt_ = now - kPopupCloseSeconds;  // the plain reward: close it
        }
    }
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

// The player wants the video by its share and taps it again each second while none has come
// up, for a few seconds; then, or at once when it wants none, "Collect".
bool AutopilotPopups::AnswerWelcomeBack(double now) {
    const WelcomeBack* away = welcomeBack_.get();
    GameObject* open = away ? away->welcomeBackUI.get() : nullptr;
    if (!open || !open->activeInHierarchy()) {
        return false;
    }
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

// One tap per look, as on the level-up popup: the HUD button when the badge shows, then the
// claim of each claimable task, then the panel's close control.
bool AutopilotPopups::ClaimTask(const AutopilotSurvey& survey) {
    TasksManager* manager = survey.tasksManager();
    if (!manager) {
        return false;
    }
    GameObject* panel = manager->tasksUI.get();
    if (panel && panel->activeInHierarchy()) {
        for (const Ref<SingleTask>& task : survey.tasks()) {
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

bool AutopilotPopups::ClaimDailyReward(const AutopilotSurvey& survey) {
    DailyRewards* daily = survey.dailyRewards();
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
void AutopilotPopups::TapRefill(const AutopilotSurvey& survey) {
    const MyAdsManager* ads = survey.adsManager();
    GameObject* popup = ads ? ads->refillFuelUI.get() : nullptr;
    if (popup && popup->activeInHierarchy()) {
        if (Button* refill = BoundButton(*popup, kRefillMethod)) {
            refill->Click();
        }
    }
}

}  // namespace depot
