// UnlockPortWithRV: restore, the fill, the video request and the grant.
#include "game/unlocks/UnlockPortWithRV.h"

#include "game/ads/MyAdsManager.h"
#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/core/StoredValues.h"
#include "game/production/PackageKinds.h"
#include "game/unlocks/OpeningEffects.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

// The pad binds no price fields, because it is paid for with a video; waitTime and elapsed belong
// to its fill.
void UnlockPortWithRV::describe(Fields& f) {
    f.scene("unlockUI", unlockUI);
    f.scene("portWorkerPosition", portWorkerPosition);
    f.scene("gameManager", gameManager);
    f.scene("portNumber", portNumber);
    f.scene("upgradeUI", upgradeUI);
    f.scene("nextPort", nextPort);
    f.scene("waitTime", waitTime);
    f.state("elapsed", elapsed);
    f.scene("progressBar", progressBar);
    f.state("playerInside", playerInside);
    f.scene("boxCollider", boxCollider);
    f.scene("nextPortAvailable", nextPortAvailable);
}

void UnlockPortWithRV::Start() {
    // The base pad is set up first, before the stored port number decides whether this pad opens,
    // is offered or stays as it is.
    RewardPad::Start();
    // With nothing stored, last is 1: a pad for port 1 re-opens its port and a pad for port 2 is
    // the one on offer. A pay zone passes 0 here and would offer port 1.
    const int last = ReadUnlockedPort(engine().store(), kLastPortWhenNoneStored);
    if (last < portNumber) {
        UnregisterPort(gameManager.get(), portWorkerPosition);
    } else {
        // Restoring goes through ActivatePort, not GrantReward, so it neither resets the ad timer
        // nor posts an event.
        ActivatePort();
    }
    if (SaturatingAdd(last, 1) == portNumber) {
        SetShown(unlockUI, true);
    }
}

void UnlockPortWithRV::GrantReward() {
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ResetAdTimer();
    }
    // The amount is 0 because the port was opened without money.
    PostGameEvent(*this, GameEventKind::portOpened, gameObject().Path(), 0, portNumber);
    OpenPort(*this, gameManager.get(), Opening(), true);
    // The pad stays in the scene for a while after the grant; with its collider disabled it no
    // longer acts as a trigger in that time.
    if (Collider* trigger = boxCollider.get()) {
        trigger->enabled = false;
    }
}

void UnlockPortWithRV::ActivatePort() {
    OpenPort(*this, gameManager.get(), Opening(), false);
}

// Shared by grant and restore so that both open the port from the same data. The fields left out,
// such as nextMachine and completesTutorial, keep the defaults of PortOpening.
PortOpening UnlockPortWithRV::Opening() const {
    return PortOpening{.unlockUI = unlockUI,
                       .portWorkerPosition = portWorkerPosition,
                       .upgradeUI = upgradeUI,
                       .nextPort = nextPort,
                       .portNumber = portNumber,
                       .nextPortAvailable = nextPortAvailable};
}

}  // namespace depot
