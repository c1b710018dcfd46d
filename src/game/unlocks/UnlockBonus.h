// UnlockBonus: the pay zone of the gift room. Paid in full, the room appears with its door open
// at once and the store marks it open; from then on the room is BonusManager's. At start a room
// marked open appears with its door on its countdown and its video pad shown; otherwise the
// zone shows what is left to pay.
// Depends on: PayZone (kBonusPayRule), GiftRoomDoor (BonusManager), SaveKeys, Reveal.
#pragma once

#include <string>
#include <string_view>

#include "game/unlocks/GiftRoomDoor.h"
#include "game/unlocks/PayZone.h"

namespace depot {

class UnlockBonus : public ComponentOf<UnlockBonus, PayZone> {
  public:
    static constexpr std::string_view kTypeName = "UnlockBonus";

    ObjectRef unlockUI;
    std::string bonusName = "Bonus";
    Ref<GiftRoomDoor> bonusManager;  // the room's BonusManager
    ObjectRef nextMachine;
    ObjectRef room;
    ObjectRef openWithRV;

    void describe(Fields& f) override;

    void Start() override;

    // Opens the room: its door at once when `openDoor` (just bought), else on its countdown.
    void ActivateBonus(bool openDoor);

  private:
    const PayRule& Rule() const override { return kBonusPayRule; }
    std::string PriceKey() const override;
    glm::vec3 BillTarget() const override { return transform().position(); }
    void OnPricePaid() override { ActivateBonus(true); }
};

}  // namespace depot
