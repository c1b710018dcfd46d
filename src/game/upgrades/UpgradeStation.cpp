// UpgradeStation: the panel, the ladders' steps and the attention animation.
#include "game/upgrades/UpgradeStation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ads/MyAdsManager.h"
#include "game/core/GameEventPost.h"
#include "game/core/SaveKeys.h"
#include "game/production/PackageKinds.h"
#include "game/progression/TasksManager.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

namespace {

// The hire ladder's step is a worker hired; every other step is an upgrade.
GameEventKind StepKind(std::string_view key) {
    return key == keys::kHireWorkerIndex ? GameEventKind::workerHired : GameEventKind::upgradeStep;
}

}  // namespace

void UpgradeStation::OnTriggerEnter(Collider& other) {
    // Only the collider tagged as the courier's centre opens the panel; anything else that enters
    // the trigger is ignored.
    if (!other.gameObject().CompareTag(tags::kCenterPlayer)) {
        return;
    }
    // The courier's maxUI label is hidden before the panel opens.
    if (const PlayerController* courier = playerController.get()) {
        if (GameObject* label = courier->maxUI.get()) {
            label->SetActive(false);
        }
    }
    OpenUpgradeUI();
}

void UpgradeStation::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kCenterPlayer)) {
        CloseUpgradeUI();
    }
}

void UpgradeStation::OpenUpgradeUI() {
    // Refreshed before the panel is shown, so it appears with buttons and labels that match the
    // present wallet.
    CheckUpgradeAvailability();
    if (GameObject* panel = upgradeUI.get()) {
        panel->SetActive(true);
    }
    if (GameManager* manager = gameManager.get()) {
        manager->opnedUI = true;
    }
}

// Reached from the trigger's exit and also from the panel through the bound method. It only
// assigns closed states, so a second call after the first changes nothing.
void UpgradeStation::CloseUpgradeUI() {
    if (GameObject* panel = upgradeUI.get()) {
        panel->SetActive(false);
    }
    if (GameManager* manager = gameManager.get()) {
        manager->opnedUI = false;
    }
}

void UpgradeStation::DisableAnimation() {
    if (Animator* own = animator.get()) {
        own->SetBool(kAnimate, false);
    }
    // The partner's animator is set directly. Calling the partner's own DisableAnimation would
    // come back here if the two stations name each other as partners, and never end.
    if (const UpgradeStation* other = partner()) {
        if (Animator* theirs = other->animator.get()) {
            theirs->SetBool(kAnimate, false);
        }
    }
}

void UpgradeStation::LoadStep(Ladder ladder) {
    // A key that is not stored reads as step 0. A value out of range is corrected in memory only;
    // the store keeps it until the next step up is written.
    ladder.step = ClampStep(engine().store().GetInt(ladder.key, 0), ladder);
    ladder.apply();
    if (Text* label = ladder.priceText.get()) {
        label->text = std::to_string(EntryAt(ladder.prices, ladder.step, ladder.key));
    }
}

void UpgradeStation::BuyStep(Ladder ladder) {
    GameManager* manager = gameManager.get();
    // Spend stands last because it takes the money: without a manager or a next step it is never
    // reached. With 5 steps, step 3 may be left (3 + 1 < 5), but step 4 is the last and costs
    // nothing.
    if (manager && ladder.step + 1 < static_cast<int>(ladder.stepCount) &&
        manager->Spend(EntryAt(ladder.prices, ladder.step, ladder.key))) {
        if (Text* label = currentMoneyText.get()) {
            label->text = std::to_string(manager->currentMoney);
        }
        MoveUp(ladder);
        // MoveUp has already advanced the step, so the price paid is one entry back: going from
        // step 2 to 3 posts prices[2] together with step 3.
        PostGameEvent(*this, StepKind(ladder.key), std::string(ladder.key),
                      EntryAt(ladder.prices, ladder.step - 1, ladder.key), ladder.step);
        TasksManager::OnAddGameExp(kPurchaseExperience);
    }
    // Also runs after a refused purchase, which brings the buttons back in line with the wallet.
    CheckUpgradeAvailability();
}

void UpgradeStation::GrantStep(Ladder ladder) {
    ResetAdTimer();
    // The step is read from the store again, since the grant arrives some time after the video was
    // asked for.
    ladder.step = ClampStep(engine().store().GetInt(ladder.key, 0), ladder);
    // At the last step the grant moves nothing and posts no event. Otherwise the event carries the
    // amount 0, as no money was spent.
    if (ladder.step + 1 < static_cast<int>(ladder.stepCount)) {
        MoveUp(ladder);
        PostGameEvent(*this, StepKind(ladder.key), std::string(ladder.key), 0, ladder.step);
    }
    CheckUpgradeAvailability();
}

// The caller must have checked that a next step exists, as there is no bound here. The ladder
// comes by reference so that the caller sees the new step afterwards. The step is advanced before
// apply, which puts the value of the current step into effect.
void UpgradeStation::MoveUp(Ladder& ladder) {
    ++ladder.step;
    engine().store().SetInt(ladder.key, ladder.step);
    ladder.apply();
    if (Text* label = ladder.priceText.get()) {
        label->text = std::to_string(EntryAt(ladder.prices, ladder.step, ladder.key));
    }
}

void UpgradeStation::ShowAvailability(Ladder ladder) {
    Button* paid = ladder.paidButton.get();
    const bool hasNext = ladder.step + 1 < static_cast<int>(ladder.stepCount);
    if (Text* value = ladder.valueText.get()) {
        // With values 4, 6 and 8, step 1 shows "6 > 8" and step 2, the last, shows only "8".
        value->text = hasNext
                          ? ladder.valueAt(ladder.step) + " > " + ladder.valueAt(ladder.step + 1)
                          : ladder.valueAt(ladder.step);
    }
    if (hasNext) {
        if (paid) {
            paid->interactable = CanAfford(ladder);
        }
        return;
    }
    // From here on the ladder is at its last step: the paid button is disabled, the video button
    // is hidden, and the maximum label replaces the price that LoadStep or MoveUp wrote.
    if (paid) {
        paid->interactable = false;
    }
    if (Text* label = ladder.priceText.get()) {
        label->text = kMaxLabel;
    }
    if (GameObject* video = ladder.rewardButton.get()) {
        video->SetActive(false);
    }
}

// Compares with the price at the current step, the last step's too.
bool UpgradeStation::CanAfford(const Ladder& ladder) const {
    return wallet() >= EntryAt(ladder.prices, ladder.step, ladder.key);
}

// A price is filled in at the last step too, so a caller has to look at the next-step flag before
// treating it as something for sale.
UpgradeStation::Offer UpgradeStation::OfferOf(const Ladder& ladder) const {
    return {ladder.key,
            ladder.step,
            ladder.step + 1 < static_cast<int>(ladder.stepCount),
            EntryAt(ladder.prices, ladder.step, ladder.key),
            ladder.paidButton.get(),
            ladder.rewardButton.get()};
}

std::string UpgradeStation::SpeedShare(const std::vector<float>& speeds, int step) {
    // An empty list has no first entry to compare with, and a first speed of zero or less gives no
    // usable divisor.
    if (speeds.empty() || speeds.front() <= 0.0f) {
        return "-";
    }
    // Negative steps are raised to 0 before the cast, which would otherwise turn them into huge
    // indexes. In a list of three, step -1 takes entry 0 and step 7 takes entry 2.
    const std::size_t index =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(step, 0)), 0, speeds.size() - 1);
    // With speeds 2.0 and 2.5, step 1 gives 100 * 2.5 / 2.0, shown as "125%".
    return std::to_string(std::lround(100.0f * speeds[index] / speeds.front())) + "%";
}

void UpgradeStation::ResetAdTimer() {
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ResetAdTimer();
    }
}

int UpgradeStation::wallet() const {
    const GameManager* manager = gameManager.get();
    // Without a manager the wallet counts as empty, so no ladder with a price above 0 is
    // affordable.
    return manager ? manager->currentMoney : 0;
}

void UpgradeStation::RequestVideo(std::function<void()> grant) {
    MyAdsManager* ads = MyAdsManager::instance.get();
    // The request is dropped here and the grant is never called, so the step stays as it was.
    if (!ads) {
        Log::Error("The upgrade station '{}' finds no MyAdsManager", gameObject().Path());
        return;
    }
    ads->ResetAdInterval();
    ads->PlayRV(std::move(grant));
}

int UpgradeStation::ClampStep(int stored, const Ladder& ladder) const {
    // An empty ladder would give -1, which max raises to 0 so that the clamp below has a valid
    // range. With 4 steps, a stored 7 becomes 3 and is logged.
    const int last = std::max(static_cast<int>(ladder.stepCount) - 1, 0);
    const int step = std::clamp(stored, 0, last);
    if (step != stored) {
        Log::Error("The upgrade station '{}' read step {} of '{}', outside 0 to {}; it takes {}",
                   gameObject().Path(), stored, ladder.key, last, step);
    }
    return step;
}

// An empty list has no nearest entry to fall back on, so it gets a message of its own.
void UpgradeStation::LogMissingEntry(std::string_view listName, int step, bool empty) const {
    if (empty) {
        Log::Error("The upgrade station '{}' has no entries for '{}'", gameObject().Path(),
                   listName);
    } else {
        Log::Error("The upgrade station '{}' has no entry {} for '{}'; it takes the nearest one",
                   gameObject().Path(), step, listName);
    }
}

}  // namespace depot
