// UnlockBonus: restore and opening of the gift room.
#include "game/unlocks/UnlockBonus.h"

#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/core/StoredValues.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

void UnlockBonus::describe(Fields& f) {
    f.scene("price", price);
    f.scene("unlockUI", unlockUI);
    f.scene("gameManager", gameManager);
    f.scene("unlockPriceText", unlockPriceText);
    f.state("_isInside", _isInside);
    f.state("_unlocked", _unlocked);
    f.scene("bonusName", bonusName);
    f.scene("bonusManager", bonusManager);
    f.scene("player", player);
    f.scene("unlockMoneyTemplate", unlockMoneyTemplate);
    f.scene("nextMachine", nextMachine);
    f.scene("room", room);
    f.scene("openWithRV", openWithRV);
}

void UnlockBonus::Start() {
    CheckReferences();
    if (!bonusManager) {
        Log::Error("The gift room zone '{}' has no bonusManager; the door never opens",
                   gameObject().Path());
    }
    const Store& store = engine().store();
    // A room already marked open skips the price entirely. Passing false keeps the restore from
    // posting another purchase, and the video pad is shown on this path, not by ActivateBonus.
    if (store.GetString(bonusName, "") == keys::kUnlocked) {
        ActivateBonus(false);
        SetShown(openWithRV, true);
        return;
    }
    // Only price takes the stored remainder; _fullPrice keeps the scene's value, so ShowPrice
    // displays the share paid in earlier sessions.
    price = ReadRemainingPrice(store, PriceKey(), price, gameObject().Path());
    ShowPrice();
}

std::string UnlockBonus::PriceKey() const {
    return keys::BonusPrice(bonusName);
}

void UnlockBonus::ActivateBonus(bool openDoor) {
    // Set during OnPricePaid, so PayToUnlock finds the zone unlocked when it returns and starts no
    // further step.
    _unlocked = true;
    SetShown(unlockUI, false);
    engine().store().SetString(bonusName, keys::kUnlocked);
    // Here openDoor also means "just bought". The event carries _fullPrice because price has been
    // paid down to 0 or less by now.
    if (openDoor) {
        PostGameEvent(*this, GameEventKind::purchase, gameObject().Path(), _fullPrice);
    }
    // Without a door the rest still runs: the room and the next machine appear, and the open mark
    // is already stored.
    if (GiftRoomDoor* door = bonusManager.get()) {
        if (openDoor) {
            door->OpenDoor();
        } else {
            door->StartDoorCountdown();
        }
    }
    SetShown(nextMachine, true);
    SetShown(room, true);
    enabled = false;
}

}  // namespace depot
