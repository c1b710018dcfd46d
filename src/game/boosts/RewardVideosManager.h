// RewardVideosManager: the HUD's rotating boost offers, from player level 5 on (as the level
// stood when the scene started). The offers are the children of this component's object, in
// rotation order; the first child of each holds its ring. One offer is shown at a time: its
// ring runs down over the physics steps, then the offer hides, a wait passes, and the next one
// comes up. Taking an offer asks for a rewarded video; its grant gives a drone, the hover board
// or 60 s of double experience, holds the fuel gauge back and moves the rotation on.
// Depends on: MyAdsManager (PlayRV, ResetAdTimer, ResetDoubleExpCountDown), GrantOnce,
// TasksManager (the player's level), HoverBoardAreaManager, platform/ui Image.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace depot {

class DroneController;
class HoverBoardAreaManager;

class RewardVideosManager : public ComponentOf<RewardVideosManager> {
  public:
    static constexpr std::string_view kTypeName = "RewardVideosManager";
    static constexpr int kFirstOfferLevel = 5;
    static constexpr float kRingEmpty = 0.001f;  // a ring at or below this has run out

    int index = 0;  // the offer shown last, among this object's children
    bool active = false;
    float fillAmount = 0.0f;  // of the ring, per physics step
    float waitTimeBetweenRewards = 0.0f;
    Ref<Image> progressBar;
    ObjectRef selectedButton;
    ObjectRef droneTemplate;
    ObjectRef droneStartPsition;
    Ref<HoverBoardAreaManager> hoverBoardArea;

    void describe(Fields& f) override;

    void Start() override;
    void FixedUpdate() override;

    void StartDronesRewardVideo();
    void StartHoverBoardRewardVideo();
    void StartDoubleExpRewardVideo();

    void ActivateDrones();
    void ActivateHoverBoard();
    void ActivateDoubleExp();

    Routine ActivateNextReward();
    void GetNextIndex();

  private:
    void PlayVideoFor(void (RewardVideosManager::*grant)());
    // The steps every grant begins with: the fuel gauge held back, the offer gone.
    void BeginGrant();

    // A drone that hid after its trips, to fly again instead of a new copy; null when none.
    DroneController* HiddenDrone() const;

    // Numbers the offer sequences: only the one started last brings up an offer.
    int _offerSequence = 0;
    // The drones made from droneTemplate: hidden ones are reused, so days of play do not pile
    // up drones.
    std::vector<Ref<DroneController>> _drones;
};

}  // namespace depot
