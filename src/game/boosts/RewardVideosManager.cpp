// RewardVideosManager: the rotation, the ring and the three grants.
#include "game/boosts/RewardVideosManager.h"

#include "game/ads/GrantOnce.h"
#include "game/ads/MyAdsManager.h"
#include "game/boosts/DroneController.h"
#include "game/boosts/HoverBoardAreaManager.h"
#include "game/core/GameEventPost.h"
#include "game/progression/TasksManager.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

void RewardVideosManager::describe(Fields& f) {
    f.scene("index", index);
    f.state("active", active);
    f.scene("fillAmount", fillAmount);
    f.scene("waitTimeBetweenRewards", waitTimeBetweenRewards);
    f.state("progressBar", progressBar);
    f.state("selectedButton", selectedButton);
    f.scene("droneTemplate", droneTemplate);
    f.scene("droneStartPsition", droneStartPsition);
    f.scene("hoverBoardArea", hoverBoardArea);
    f.state("_offerSequence", _offerSequence);
    f.method("StartDronesRewardVideo", [this] { StartDronesRewardVideo(); });
    f.method("StartHoverBoardRewardVideo", [this] { StartHoverBoardRewardVideo(); });
    f.method("StartDoubleExpRewardVideo", [this] { StartDoubleExpRewardVideo(); });
}

void RewardVideosManager::Start() {
    // The level is read once, at the start; reaching kFirstOfferLevel later does not begin the
    // rotation from here.
    if (TasksManager::currentPlayLv >= kFirstOfferLevel) {
        StartRoutine(ActivateNextReward());
    }
}

void RewardVideosManager::FixedUpdate() {
    Image* ring = progressBar.get();
    if (!active || !ring) {
        return;
    }
    // The member fillAmount is the share of the ring lost per physics step, not per second: 0.002
    // takes off a fifth of the ring in 100 steps.
    ring->fillAmount -= fillAmount;
    if (ring->fillAmount <= kRingEmpty) {
        // Cleared before the next sequence starts; otherwise each further step during the wait
        // could act on the ring of an offer already hidden.
        active = false;
        ring->fillAmount = 1.0f;
        StartRoutine(ActivateNextReward());
    }
}

void RewardVideosManager::StartDronesRewardVideo() {
    PlayVideoFor(&RewardVideosManager::ActivateDrones);
}

void RewardVideosManager::StartHoverBoardRewardVideo() {
    PlayVideoFor(&RewardVideosManager::ActivateHoverBoard);
}

void RewardVideosManager::StartDoubleExpRewardVideo() {
    PlayVideoFor(&RewardVideosManager::ActivateDoubleExp);
}

// The shared path of the three buttons: the grant goes along as a callback and does not run here.
// Without a MyAdsManager nothing is granted and the offer stays as it was.
void RewardVideosManager::PlayVideoFor(void (RewardVideosManager::*grant)()) {
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->PlayRV(GrantOnce(*this, grant));
    } else {
        Log::Error("The boost offers on '{}' find no MyAdsManager", gameObject().Path());
    }
}

// Common first step of the three grants. Clearing active stops the ring, so FixedUpdate does not
// start a further sequence beside the one the grant starts itself.
void RewardVideosManager::BeginGrant() {
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ResetAdTimer();
    }
    if (GameObject* offer = selectedButton.get()) {
        offer->SetActive(false);
    }
    active = false;
}

void RewardVideosManager::ActivateDrones() {
    BeginGrant();
    const GameObject* drone = droneTemplate.get();
    const GameObject* start = droneStartPsition.get();
    if (drone && start) {
        const glm::vec3 from = start->transform.position();
        const glm::quat level{1.0f, 0.0f, 0.0f, 0.0f};
        // A drone that has hidden is used again before a new one is made, so the list grows just
        // when a grant finds none hidden: two grants in quick succession make two drones, and a
        // later one takes whichever has finished.
        if (DroneController* hidden = HiddenDrone()) {
            hidden->FlyAgain(from, level);
        } else {
            GameObject& made = scene().Instantiate(*drone, from, level);
            _drones.emplace_back(made.GetComponent<DroneController>());
        }
        PostGameEvent(*this, GameEventKind::boost, "drone", 0);
    } else {
        Log::Error("The boost offers on '{}' have no droneTemplate or droneStartPsition",
                   gameObject().Path());
    }
    // Runs even when no drone could be sent, so that a missing reference does not stop the
    // rotation.
    StartRoutine(ActivateNextReward());
}

DroneController* RewardVideosManager::HiddenDrone() const {
    for (const Ref<DroneController>& drone : _drones) {
        if (DroneController* controller = drone.get();
            controller && !controller->gameObject().activeSelf()) {
            return controller;
        }
    }
    return nullptr;
}

void RewardVideosManager::ActivateHoverBoard() {
    BeginGrant();
    if (HoverBoardAreaManager* area = hoverBoardArea.get()) {
        area->ActivateHoverBoard();
    } else {
        Log::Error("The boost offers on '{}' have no hoverBoardArea", gameObject().Path());
    }
    StartRoutine(ActivateNextReward());
}

void RewardVideosManager::ActivateDoubleExp() {
    BeginGrant();
    StartRoutine(ActivateNextReward());
    // The event is posted inside the check, so it is not recorded when there is no manager to
    // start the double experience.
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ResetDoubleExpCountDown();
        PostGameEvent(*this, GameEventKind::boost, "double experience", 0);
    }
}

// A ring that runs out just before a grant arrives starts a sequence, and so does the grant;
// the earlier one then ends at its wait, so that two offers never stand on screen together.
Routine RewardVideosManager::ActivateNextReward() {
    const int sequence = ++_offerSequence;
    // Hides all the offers, not just the selected one, so buttons left visible in the scene are
    // covered on the first call too.
    for (GameObject* offer : transform().children()) {
        offer->SetActive(false);
    }
    co_await Wait(waitTimeBetweenRewards);
    if (sequence != _offerSequence) {
        co_return;
    }
    const int count = transform().childCount();
    if (count == 0) {
        Log::Error("The boost offers on '{}' have no offer buttons", gameObject().Path());
        co_return;
    }
    // The index moves on after the sequence check, so a lapsed sequence does not skip an offer.
    GetNextIndex();
    GameObject& offer = *transform().GetChild(index);
    offer.SetActive(true);
    selectedButton = &offer;
    PostGameEvent(*this, GameEventKind::boostOffered, offer.name, 0);
    // The ring has to be the first child of the offer button and carry an Image; the order of the
    // children in the scene matters.
    GameObject* ringObject =
        offer.transform.childCount() > 0 ? offer.transform.GetChild(0) : nullptr;
    progressBar = ringObject ? ringObject->GetComponent<Image>() : nullptr;
    if (Image* ring = progressBar.get()) {
        ring->fillAmount = 1.0f;
    } else {
        Log::Error("The offer '{}' has no ring image on its first child", offer.Path());
    }
    // Set once progressBar points at this offer's ring, so FixedUpdate drains the new ring and not
    // the previous one. Without a ring FixedUpdate returns early, and the offer stays until a
    // grant.
    active = true;
}

// An index from the scene outside the list starts the rotation from the first offer.
void RewardVideosManager::GetNextIndex() {
    const int count = transform().childCount();
    // The step comes before the use: with three offers, a scene index of 0 shows offer 1 first,
    // then 2, then 0, and an index of 7 gives 0.
    index = (index >= 0 && index < count - 1) ? index + 1 : 0;
}

}  // namespace depot
