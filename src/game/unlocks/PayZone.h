// PayZone: the part every pay zone on the floor shares. While the courier stands in the zone's
// trigger, a chain of timed payment steps (PayToUnlock) moves money from the wallet into the
// zone; each step is PayStep's, under the zone's rule, and the chain continues while the courier
// is inside and the zone is not yet unlocked. When the remaining price reaches 0 or less, the
// zone opens what it guards. A concrete zone names its price key, where its bills fly, and what
// opening does; its describe lists these shared fields among its own in its declared order.
// The zone's floor fill, where the scene gives one, shows the share of the price paid.
// Depends on: PayStep, GameManager, platform/physics Collider, PackageKinds (tags), ui/Image,
// TasksManager (an opened zone counts for the tasks bound to it).
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/core/GameManager.h"
#include "game/unlocks/PayStep.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace depot {

class PayZone : public Behaviour {
  public:
    int price = 0;  // remaining price: the full price from the scene, then the stored remainder
    Ref<GameManager> gameManager;
    Ref<Text> unlockPriceText;
    bool _isInside = false;
    bool _unlocked = false;  // from the moment opening starts, no step pays or follows
    ObjectRef player;
    ObjectRef unlockMoneyTemplate;
    Ref<Image> unlockFill;  // optional: the floor fill of the paid share
    int _fullPrice = 0;     // the scene's price, before any stored remainder

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  protected:
    // One step, then the next while the courier is inside and the zone is locked.
    Routine PayToUnlock();
    // The remaining price on the label and the paid share on the fill.
    void ShowPrice();
    // Logs once when a reference the scene must set is missing; true when all are there.
    bool CheckReferences();

    // The zone's row of the pay-zone family.
    virtual const PayRule& Rule() const = 0;
    virtual std::string PriceKey() const = 0;
    // The point the zone's bills turn toward.
    virtual glm::vec3 BillTarget() const = 0;
    // The remaining price has reached 0 or less.
    virtual void OnPricePaid() = 0;
};

}  // namespace depot
