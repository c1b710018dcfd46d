/*
 * Opens the gift room from its pad: the ads manager's timer is reset, the room's door opens and
 * the pad switches itself off.
 */
#include "game/boosts/BonusAd.h"

#include "game/ads/MyAdsManager.h"
#include "game/boosts/BonusManager.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"

namespace depot {

void BonusAd::describe(Fields& f) {
    f.scene("waitTime", waitTime);
    f.state("elapsed", elapsed);
    f.scene("progressBar", progressBar);
    f.state("playerInside", playerInside);
    f.scene("gameManager", gameManager);
    f.scene("bonusManager", bonusManager);
}

void BonusAd::OpenBonusRoom() {
    // The ads manager is optional here: without one the timer step is skipped silently and the
    // door still opens.
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ResetAdTimer();
    }
    if (BonusManager* room = bonusManager.get()) {
        room->OpenDoor();
    } else {
        Log::Error("The gift room pad '{}' has no bonusManager", gameObject().Path());
    }
    gameObject().SetActive(false);
}

}  // namespace depot
