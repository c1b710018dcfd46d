// UnlockOffice: restore, opening and the zone's own disappearance.
#include "game/unlocks/UnlockOffice.h"

#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/core/StoredValues.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

// An office that is already open keeps no remaining price on show, so the fields bound here serve
// both the zone that still sells and the one that only restores.
void UnlockOffice::describe(Fields& f) {
    f.scene("price", price);
    f.scene("unlockUI", unlockUI);
    f.scene("officeManager", officeManager);
    f.scene("gameManager", gameManager);
    f.scene("unlockPriceText", unlockPriceText);
    f.state("_isInside", _isInside);
    f.state("_unlocked", _unlocked);
    f.scene("officeName", officeName);
}

void UnlockOffice::Start() {
    // The check only logs: Start goes on, so an office bought earlier still opens without a
    // gameManager.
    if (!gameManager) {
        Log::Error("The office zone '{}' has no gameManager; it takes no money",
                   gameObject().Path());
    }
    const Store& store = engine().store();
    // The open mark is tested before the price is read, and the early return skips the price
    // display. Passing false keeps the restore from writing the mark again and posting a second
    // purchase event.
    if (store.GetString(officeName, "") == keys::kUnlocked) {
        ActivateOffice(false);
        return;
    }
    SetShown(unlockUI, true);
    price = ReadRemainingPrice(store, PriceKey(), price, gameObject().Path());
    ShowPrice();
}

// The price key is derived from officeName, and the open mark is stored under officeName itself,
// so two offices with the same name would share both.
std::string UnlockOffice::PriceKey() const {
    return keys::OfficePrice(officeName);
}

void UnlockOffice::ActivateOffice(bool callCar) {
    _unlocked = true;
    SetShown(unlockUI, false);
    if (callCar) {
        engine().store().SetString(officeName, keys::kUnlocked);
        PostGameEvent(*this, GameEventKind::purchase, gameObject().Path(), _fullPrice);
    }
    if (GameObject* office = officeManager.get()) {
        // Only the height is replaced and x and z are kept. The height is absolute, so opening the
        // office again leaves it where it is.
        glm::vec3 at = office->transform.position();
        at.y = kOpenHeight;
        office->transform.SetPosition(at);
    }
    // This runs on restore too: a restored zone stays active for the delay with its unlockUI
    // already hidden.
    StartRoutine(DisableUnlockObject());
}

Routine UnlockOffice::DisableUnlockObject() {
    co_await Wait(kHideAfterOpeningSeconds);
    gameObject().SetActive(false);
}

}  // namespace depot
