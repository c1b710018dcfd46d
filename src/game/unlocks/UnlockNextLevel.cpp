// UnlockNextLevel: restore, and the level change.
#include "game/unlocks/UnlockNextLevel.h"

#include "game/core/GameEventPost.h"
#include "game/core/Reveal.h"
#include "game/core/SaveKeys.h"
#include "game/core/StoredValues.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

void UnlockNextLevel::describe(Fields& f) {
    f.scene("price", price);
    f.scene("unlockUI", unlockUI);
    f.scene("gameManager", gameManager);
    f.scene("unlockPriceText", unlockPriceText);
    f.state("_isInside", _isInside);
    f.state("_unlocked", _unlocked);
    f.scene("player", player);
    f.scene("unlockMoneyTemplate", unlockMoneyTemplate);
    f.scene("unlockFill", unlockFill);
}

void UnlockNextLevel::Start() {
    CheckReferences();
    if (!HasNextLevel()) {
        // Clearing the save with no level to open would lose the player's progress.
        Log::Error("The next-level zone '{}' is in the last level of the build; it is hidden",
                   gameObject().Path());
        // Its display stays hidden even when a purchase shows the zone's object.
        _unlocked = true;
        SetShown(unlockUI, false);
        enabled = false;
        gameObject().SetActive(false);
        return;
    }
    price = ReadRemainingPrice(engine().store(), PriceKey(), price, gameObject().Path());
    ShowPrice();
}

std::string UnlockNextLevel::PriceKey() const {
    return std::string(keys::kNextLevelPrice);
}

bool UnlockNextLevel::HasNextLevel() const {
    return gameObject().scene().buildIndex() + 1 < engine().SceneCount();
}

void UnlockNextLevel::StartNextLevel() {
    _unlocked = true;
    SetShown(unlockUI, false);
    Engine& game = engine();
    const int nextLevel = gameObject().scene().buildIndex() + 1;
    if (nextLevel >= game.SceneCount()) {
        Log::Error("The build has no level after {}; the saved game is kept", nextLevel - 1);
        return;
    }
    GameManager* wallet = gameManager.get();
    const int carried = SaturatingAdd(wallet ? wallet->currentMoney : 0, kLevelChangeBonus);
    Store& store = game.store();
    // Nothing reaches the save file between these lines: the clearing and the three keys are
    // written back in one transaction, here at once and made durable.
    store.DeleteAll();
    store.SetString(keys::kUserStatus, keys::kOld);
    store.SetInt(keys::kCurrentMoney, carried);
    store.SetInt(keys::kLevel, nextLevel);
    store.Save();
    // What the old scene still does until the next one opens (a task counting this zone,
    // income of this frame) must not reach the next level's save.
    store.Seal();
    if (wallet) {
        wallet->currentMoney = carried;
    }
    PostGameEvent(*this, GameEventKind::levelChange, gameObject().Path(), _fullPrice, nextLevel);
    Log::Info("Level {} completed; level {} opens with {} in the wallet", nextLevel - 1, nextLevel,
              carried);
    game.LoadScene(nextLevel);
}

}  // namespace depot
