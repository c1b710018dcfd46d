// BonusManager: the door, the bonus and door countdowns, their labels and the way out.
#include "game/boosts/BonusManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/production/PackageKinds.h"
#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

namespace {

constexpr float kSecondsPerMinute = 60.0f;

// A time left, split for the labels. Both parts come from the same raised number, so seconds stay
// within 0 to 59.
struct MinutesSeconds {
    int minutes;
    int seconds;
};

// A frame longer than what was left gives a negative time: shown as none left.
MinutesSeconds Shown(float secondsLeft) {
    // The extra second is added before the split, so it carries into the minutes: 59.5 left
    // becomes 60.5 and shows as 1 and 0, while 0.4 left becomes 1.4 and shows as 0 and 1.
    const float shown = std::max(secondsLeft, 0.0f) + 1.0f;
    return {static_cast<int>(std::floor(shown / kSecondsPerMinute)),
            static_cast<int>(std::floor(std::fmod(shown, kSecondsPerMinute)))};
}

}  // namespace

std::string DoorCountdownText(float secondsLeft) {
    const MinutesSeconds shown = Shown(secondsLeft);
    return fmt::format("{:02}:{:02}", shown.minutes, shown.seconds);
}

std::string BonusCountdownText(float secondsLeft) {
    const MinutesSeconds shown = Shown(secondsLeft);
    return fmt::format("{}:{:02}", shown.minutes, shown.seconds);
}

void BonusManager::describe(Fields& f) {
    f.scene("player", player);
    f.scene("bonusTimerUI", bonusTimerUI);
    f.scene("bonusAdUI", bonusAdUI);
    f.scene("doorTimerIsActive", doorTimerIsActive);
    f.scene("bonusStarted", bonusStarted);
    f.scene("doorAnimator", doorAnimator);
    f.scene("doorTimeLeft", doorTimeLeft);
    f.scene("bonusTimeLeft", bonusTimeLeft);
    f.scene("waitTime", waitTime);
    f.scene("defaultDoorTime", defaultDoorTime);
    f.scene("defaultBonusTime", defaultBonusTime);
    f.scene("doorTimeText", doorTimeText);
    f.scene("bonusTimeText", bonusTimeText);
    f.scene("fillImage", fillImage);
    f.scene("outPosition", outPosition);
    f.scene("doorIsOpen", doorIsOpen);
    f.scene("isInsideBonusRoom", isInsideBonusRoom);
}

// The frame that brings a countdown to zero or below still draws its label; the door opens, or the
// bonus ends, on the next frame. The door is handled first, so a door countdown that TakePayerOut
// starts below loses its first time one frame later.
void BonusManager::Update() {
    if (doorTimerIsActive) {
        if (doorTimeLeft > 0.0f) {
            doorTimeLeft -= DeltaTime();
            UpdateDoorTimer(doorTimeLeft);
        } else {
            OpenDoor();
        }
    }
    if (bonusStarted) {
        if (bonusTimeLeft > 0.0f) {
            bonusTimeLeft -= DeltaTime();
            UpdateBonusTimer(bonusTimeLeft);
        } else {
            // TakePayerOut clears bonusStarted, so this branch runs once per bonus and starts a
            // single wait for the pad.
            StartRoutine(ReactivateBonusRewardAdUI());
            TakePayerOut();
        }
    }
}

void BonusManager::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayer) && doorIsOpen) {
        // Walking out and back in during a bonus neither posts a second event nor refills the
        // time; TakePayerOut does the refill.
        if (!bonusStarted) {
            PostGameEvent(*this, GameEventKind::boost, "gift room bonus", 0);
        }
        bonusStarted = true;
        isInsideBonusRoom = true;
        SetShown(bonusTimerUI, true);
    }
}

// Leaving does not stop the bonus countdown. The flag decides whether TakePayerOut has to move the
// courier.
void BonusManager::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayer)) {
        isInsideBonusRoom = false;
    }
}

// Reached when the countdown has run down, and early through the video's grant. Clearing the time
// and the flag stops a countdown still under way, so Update does not open the door a second time.
void BonusManager::OpenDoor() {
    doorTimeLeft = 0.0f;
    doorTimerIsActive = false;
    doorIsOpen = true;
    PostGameEvent(*this, GameEventKind::boost, "gift room door", 0);
    if (Animator* door = doorAnimator.get()) {
        door->SetBool(kClose, false);
        door->SetBool(kOpen, true);
    }
    if (Text* label = doorTimeText.get()) {
        label->text = std::string(kOpenDoorText);
    }
}

void BonusManager::CloseDoor() {
    doorIsOpen = false;
    if (Animator* door = doorAnimator.get()) {
        door->SetBool(kOpen, false);
        door->SetBool(kClose, true);
    }
}

void BonusManager::TakePayerOut() {
    GameObject* courier = player.get();
    if (isInsideBonusRoom && courier) {
        const glm::vec3 at = courier->transform.position();
        // Height is kept from where he stands; outPosition gives x and z.
        courier->transform.SetPosition({outPosition.x, at.y, outPosition.z});
    }
    // Both times are refilled here for the next round, since OpenDoor leaves doorTimeLeft at zero
    // and the bonus has used up its own.
    doorTimeLeft = defaultDoorTime;
    bonusTimeLeft = defaultBonusTime;
    bonusStarted = false;
    if (Image* fill = fillImage.get()) {
        fill->fillAmount = 1.0f;
    }
    doorTimerIsActive = true;
    CloseDoor();
    SetShown(bonusTimerUI, false);
}

void BonusManager::UpdateDoorTimer(float currentTime) {
    if (Text* label = doorTimeText.get()) {
        label->text = DoorCountdownText(currentTime);
    }
}

void BonusManager::UpdateBonusTimer(float currentTime) {
    if (Image* fill = fillImage.get()) {
        const float shown = std::max(currentTime, 0.0f) + 1.0f;
        // Uses the same extra second as the label, so the first moments are clamped: with waitTime
        // 30, 30 left gives 31/30, held at 1, and 14 left gives 15/30, half a ring. A waitTime of
        // zero would divide by zero and gives an empty ring instead.
        fill->fillAmount = waitTime > 0.0f ? std::clamp(shown / waitTime, 0.0f, 1.0f) : 0.0f;
    }
    if (Text* label = bonusTimeText.get()) {
        label->text = BonusCountdownText(currentTime);
    }
}

Routine BonusManager::ReactivateBonusRewardAdUI() {
    co_await Wait(kPadReturnSeconds);
    SetShown(bonusAdUI, true);
}

}  // namespace depot
