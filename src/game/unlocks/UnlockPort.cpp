// UnlockPort: restore, opening and the zone's own disappearance.
#include "game/unlocks/UnlockPort.h"

#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/core/StoredValues.h"
#include "game/unlocks/OpeningEffects.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

namespace {
// The port whose opening is passed to OpenPort as completing the tutorial.
constexpr int kTutorialPort = 1;
}

void UnlockPort::describe(Fields& f) {
    f.scene("price", price);
    f.scene("unlockUI", unlockUI);
    f.scene("portWorkerPosition", portWorkerPosition);
    f.scene("gameManager", gameManager);
    f.scene("unlockPriceText", unlockPriceText);
    f.state("_isInside", _isInside);
    f.state("_unlocked", _unlocked);
    f.scene("nextPortAvailable", nextPortAvailable);
    f.scene("nextMachineAvailable", nextMachineAvailable);
    f.scene("portNumber", portNumber);
    f.scene("player", player);
    f.scene("unlockMoneyTemplate", unlockMoneyTemplate);
    f.scene("unlockFill", unlockFill);
    f.state("_fullPrice", _fullPrice);
    f.scene("unlockMoneyTarget", unlockMoneyTarget);
    f.scene("upgradeUI", upgradeUI);
    f.scene("nextPort", nextPort);
    f.scene("nextMachine", nextMachine);
}

// The remaining price read back is always that of the port after the last one opened, which is
// this zone's port when the zone is the one on offer.
void UnlockPort::Start() {
    CheckReferences();
    const Store& store = engine().store();
    // With 2 stored, ports 1 and 2 are activated again, port 3 is unregistered and shows its
    // price, and port 4 is unregistered without showing one. With nothing stored the default 0
    // puts port 1 on offer.
    const int last = ReadUnlockedPort(store, 0);
    // Saturating, so a stored number at the top of the int range cannot overflow.
    const int offered = SaturatingAdd(last, 1);
    if (last < portNumber) {
        // A port that is not open yet must not be among the stops the workers are sent to.
        UnregisterPort(gameManager.get(), portWorkerPosition);
    } else {
        ActivatePort(false);
    }
    // This test is separate from the one above because the port on offer is also a closed one: it
    // is unregistered first and then shown.
    if (offered == portNumber) {
        SetShown(unlockUI, true);
        price = ReadRemainingPrice(store, PriceKey(), price, gameObject().Path());
        ShowPrice();
    }
}

std::string UnlockPort::PriceKey() const {
    // The number alone tells the ports' prices apart, so two zones with the same portNumber would
    // share one remaining price.
    return keys::PortPrice(portNumber);
}

glm::vec3 UnlockPort::BillTarget() const {
    const GameObject* target = unlockMoneyTarget.get();
    // Without an unlockMoneyTarget the bills fly to the zone itself.
    return target ? target->transform.position() : transform().position();
}

void UnlockPort::OnPricePaid() {
    // The event belongs to the purchase path only. Start calls ActivatePort directly, so restoring
    // a port does not report it as opened again.
    PostGameEvent(*this, GameEventKind::portOpened, gameObject().Path(), _fullPrice, portNumber);
    ActivatePort(true);
}

// Purchase and restore both end here and hand OpenPort the same description of the port; callCar
// is what tells them apart.
void UnlockPort::ActivatePort(bool callCar) {
    _unlocked = true;
    OpenPort(*this, gameManager.get(),
             PortOpening{.unlockUI = unlockUI,
                         .portWorkerPosition = portWorkerPosition,
                         .upgradeUI = upgradeUI,
                         .nextPort = nextPort,
                         .nextMachine = nextMachine,
                         .portNumber = portNumber,
                         .nextPortAvailable = nextPortAvailable,
                         .nextMachineAvailable = nextMachineAvailable,
                         .completesTutorial = portNumber == kTutorialPort,
                         .listedAgainAtStart = true},
             callCar);
}

}  // namespace depot
