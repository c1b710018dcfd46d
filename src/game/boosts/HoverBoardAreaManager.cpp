// HoverBoardAreaManager: the spinning board, the offer panel and the ride.
#include "game/boosts/HoverBoardAreaManager.h"

#include <glm/gtc/quaternion.hpp>

#include "game/ads/GrantOnce.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageKinds.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"

namespace depot {

void HoverBoardAreaManager::describe(Fields& f) {
    f.scene("rotate", rotate);
    f.scene("rotationSpeed", rotationSpeed);
    f.scene("hoverBoardTransform", hoverBoardTransform);
    f.scene("hoverBoardRewardUI", hoverBoardRewardUI);
    f.scene("hoverBoard", hoverBoard);
    f.scene("playerController", playerController);
    f.scene("boxCollider", boxCollider);
    f.scene("gameManager", gameManager);
    f.state("inside", inside);
    f.state("showed", showed);
    f.state("_ride", _ride);
    f.method("StartRewardAd", [this] { StartRewardAd(); });
}

// The check reports and changes nothing; the methods below test each reference again before using
// it.
void HoverBoardAreaManager::Start() {
    if (!playerController || !boxCollider || !gameManager) {
        Log::Error(
            "The hover board area '{}' needs a playerController, a boxCollider and a "
            "gameManager",
            gameObject().Path());
    }
}

void HoverBoardAreaManager::Update() {
    if (GameObject* board = hoverBoardTransform.get(); rotate && board) {
        const float degrees = rotationSpeed * DeltaTime();
        // The turn is multiplied on the left, so the board spins about its parent's vertical axis
        // and a tilted board keeps its tilt.
        board->transform.SetLocalRotation(
            glm::angleAxis(glm::radians(degrees), glm::vec3{0.0f, 1.0f, 0.0f}) *
            board->transform.localRotation());
    }
    const GameManager* manager = gameManager.get();
    // A courier who walks in with the finger down gets the panel on the first frame after it is
    // lifted. showed then keeps it from being opened again until OnTriggerExit clears the flag.
    if (inside && !showed && manager && !manager->isClicked) {
        showed = true;
        SetShown(hoverBoardRewardUI, true);
    }
}

void HoverBoardAreaManager::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tags::kCenterPlayer)) {
        inside = true;
    }
}

void HoverBoardAreaManager::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kCenterPlayer)) {
        inside = false;
        showed = false;
        SetShown(hoverBoardRewardUI, false);
    }
}

void HoverBoardAreaManager::StartRewardAd() {
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        // Nothing is granted here: the ride begins when the callback handed to PlayRV runs.
        ads->PlayRV(GrantOnce(*this, &HoverBoardAreaManager::ActivateHoverBoard));
    } else {
        Log::Error("The hover board area '{}' finds no MyAdsManager", gameObject().Path());
    }
}

// Also called directly by RewardVideosManager for its own offer, so it must not assume that the
// courier stands on the area or that the panel is open.
void HoverBoardAreaManager::ActivateHoverBoard() {
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ResetAdTimer();
    }
    if (Collider* area = boxCollider.get()) {
        // With the area's collider off, no new stay can begin during the ride; EndHoverBoard
        // switches it on again.
        area->enabled = false;
    }
    SetShown(hoverBoard, false);
    SetShown(hoverBoardRewardUI, false);
    if (PlayerController* courier = playerController.get()) {
        courier->EnableHoverBoard();
    }
    PostGameEvent(*this, GameEventKind::boost, "hover board", 0);
    StartRoutine(EndHoverBoard());
}

// A second grant during a ride gives a full ride from that grant: the earlier ending lapses.
Routine HoverBoardAreaManager::EndHoverBoard() {
    // Each ending keeps the number of its own ride. With grants at 0 s and 20 s, the first wakes
    // at 35 s, finds 1 against 2 and leaves; the second ends the ride at 55 s.
    const int ride = ++_ride;
    co_await Wait(kRideSeconds);
    if (ride != _ride) {
        co_return;
    }
    // The area, the display board and the courier are restored together, undoing what
    // ActivateHoverBoard changed.
    if (Collider* area = boxCollider.get()) {
        area->enabled = true;
    }
    SetShown(hoverBoard, true);
    if (PlayerController* courier = playerController.get()) {
        courier->DisableHoverBoard();
    }
}

}  // namespace depot
