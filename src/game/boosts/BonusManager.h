// BonusManager: the gift room's door and its two countdowns. Through the open door the courier
// walks in and the bonus countdown starts; while it runs he may take the room's free bonus
// packages. When it is over he is put back outside (if still in), the door closes and the door
// countdown starts; when that has run down the door opens by itself. The room's video pad comes
// back 4 s after each bonus. Nothing of it is stored; buying the room is UnlockBonus's.
// Depends on: GiftRoomDoor (how its pay zone reaches it), platform/scene Animator, platform/ui Text
// and Image, PackageKinds (tags).
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "game/unlocks/GiftRoomDoor.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace depot {

class BonusManager : public ComponentOf<BonusManager, GiftRoomDoor> {
  public:
    static constexpr std::string_view kTypeName = "BonusManager";
    static constexpr std::string_view kOpen = "Open";
    static constexpr std::string_view kClose = "Close";
    static constexpr std::string_view kOpenDoorText = "GIFT ROOM";
    static constexpr double kPadReturnSeconds = 4.0;

    ObjectRef player;
    ObjectRef bonusTimerUI;
    ObjectRef bonusAdUI;
    bool doorTimerIsActive = false;
    bool bonusStarted = false;
    Ref<Animator> doorAnimator;
    float doorTimeLeft = 0.0f;
    float bonusTimeLeft = 0.0f;
    float waitTime = 0.0f;  // the full bonus, for the fill
    float defaultDoorTime = 0.0f;
    float defaultBonusTime = 0.0f;
    Ref<Text> doorTimeText;
    Ref<Text> bonusTimeText;
    Ref<Image> fillImage;
    glm::vec3 outPosition{0.0f};
    bool doorIsOpen = false;
    bool isInsideBonusRoom = false;

    void describe(Fields& f) override;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void OpenDoor() override;
    void StartDoorCountdown() override { doorTimerIsActive = true; }
    void CloseDoor();
    void TakePayerOut();
    void UpdateDoorTimer(float currentTime);
    void UpdateBonusTimer(float currentTime);
    Routine ReactivateBonusRewardAdUI();
};

// A countdown as shown: one second more than is left (never zero while time is left, never
// below zero), as "{0:00}:{1:00}" with two-digit minutes or "{0:0}:{1:00}" without.
std::string DoorCountdownText(float secondsLeft);
std::string BonusCountdownText(float secondsLeft);

}  // namespace depot
