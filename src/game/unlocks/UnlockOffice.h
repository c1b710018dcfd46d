// UnlockOffice: the pay zone of an office, the plainest zone: one money unit per step, no
// flying bill, and it pays with a finger on the screen too. Paid in full, the office rises to
// height 1, the store marks it open under its name, and the zone hides itself 5 s later. At
// start an office marked open rises again; otherwise the zone shows what is left to pay.
// Depends on: PayZone (kOfficePayRule), SaveKeys, Reveal.
#pragma once

#include <string>
#include <string_view>

#include "game/unlocks/PayZone.h"

namespace depot {

class UnlockOffice : public ComponentOf<UnlockOffice, PayZone> {
  public:
    static constexpr std::string_view kTypeName = "UnlockOffice";
    static constexpr float kOpenHeight = 1.0f;
    static constexpr double kHideAfterOpeningSeconds = 5.0;

    ObjectRef unlockUI;
    ObjectRef officeManager;  // the office, moved up to kOpenHeight when it opens
    std::string officeName;

    void describe(Fields& f) override;

    void Start() override;

    // Opens the office; `callCar` when it has just been bought, not on restore.
    void ActivateOffice(bool callCar);

  private:
    const PayRule& Rule() const override { return kOfficePayRule; }
    std::string PriceKey() const override;
    glm::vec3 BillTarget() const override { return transform().position(); }
    void OnPricePaid() override { ActivateOffice(true); }

    Routine DisableUnlockObject();
};

}  // namespace depot
