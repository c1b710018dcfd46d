// PayZone: presence in the trigger and the chain of payment steps.
#include "game/unlocks/PayZone.h"

#include <algorithm>

#include "game/production/PackageKinds.h"
#include "game/progression/TasksManager.h"
#include "game/unlocks/OpeningEffects.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

// Every entry starts a chain of its own, also in a zone that is already open.
void PayZone::OnTriggerEnter(Collider& other) {
    // The exit handler tests the same tag, so other colliders neither start a chain nor end one.
    if (other.gameObject().CompareTag(tags::kPlayer)) {
        _isInside = true;
        StartRoutine(PayToUnlock());
    }
}

// A step already waiting still runs; only the chain after it ends.
void PayZone::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayer)) {
        _isInside = false;
    }
}

// Keeps the scene's price before a zone's Start puts the stored remainder into price; ShowPrice
// divides by it, so a later copy would lose the share already paid.
void PayZone::Awake() {
    _fullPrice = price;
}

Routine PayZone::PayToUnlock() {
    // The wait comes before the payment, so the lock is tested afterwards: another chain may have
    // opened the zone meanwhile.
    co_await Wait(Rule().stepSeconds);
    GameManager* wallet = gameManager.get();
    if (wallet && !_unlocked) {
        const PaySite site{*wallet,      price,
                           PriceKey(),   unlockPriceText.get(),
                           player.get(), unlockMoneyTemplate.get(),
                           BillTarget(), nullptr};
        const bool paid = PayOneStep(Rule(), site, engine().store());
        ShowPrice();
        // Both tests are needed: a step refused for an empty wallet or a held finger took nothing
        // and must not open the zone.
        if (paid && price <= 0) {
            PlayBoughtFeedback(gameObject());
            OnPricePaid();
            TasksManager::CountTaskEvent(TaskEvent::zoneOpened, gameObject().name);
        }
    }
    // A refused step also arrives here, so the chain keeps trying while the courier stands in the
    // zone.
    if (_isInside && !_unlocked) {
        StartRoutine(PayToUnlock());
    }
}

void PayZone::ShowPrice() {
    if (Text* label = unlockPriceText.get()) {
        label->text = std::to_string(price);
    }
    if (Image* fill = unlockFill.get()) {
        // With a full price of 200 and 50 left, left is 0.25 and the fill 0.75. The cast prevents
        // integer division, a full price of 0 counts as paid, and the clamp covers a remainder
        // below 0 or above the full price.
        const float left = _fullPrice > 0 ? static_cast<float>(price) / _fullPrice : 0.0f;
        fill->fillAmount = std::clamp(1.0f - left, 0.0f, 1.0f);
    }
}

// Missing bill references are only logged and the result stays true, since PayOneStep can pay
// without a bill.
bool PayZone::CheckReferences() {
    if (!player || !unlockMoneyTemplate) {
        Log::Error("The pay zone '{}' has no player or unlockMoneyTemplate; it sends no bills",
                   gameObject().Path());
    }
    if (!gameManager) {
        Log::Error("The pay zone '{}' has no gameManager; it takes no money", gameObject().Path());
        return false;
    }
    return true;
}

}  // namespace depot
