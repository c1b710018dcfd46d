// UnlockPort: the pay zone of a port. Ports open in the order of their numbers; the store keeps
// the number of the last one opened ("UnlockedPort"). At start a zone whose port is open re-opens
// it (the car factory calls its cars), the zone of the next port shows what is left to pay, and
// later zones stay as the scene has them. Paid in full, the port gets its first car at once, its
// stop position joins the workers' list, its car capacity station and the next zones appear,
// port 1 completes the tutorial, and the zone hides itself 5 s later.
// Depends on: PayZone, OpeningEffects, SaveKeys.
#pragma once

#include <string>
#include <string_view>

#include "game/unlocks/PayZone.h"

namespace depot {

class UnlockPort : public ComponentOf<UnlockPort, PayZone> {
  public:
    static constexpr std::string_view kTypeName = "UnlockPort";

    ObjectRef unlockUI;
    ObjectRef portWorkerPosition;  // the port's stop position, the workers' and drones' target
    bool nextPortAvailable = false;
    bool nextMachineAvailable = false;
    int portNumber = 0;  // 1 to 5
    ObjectRef unlockMoneyTarget;
    ObjectRef upgradeUI;
    ObjectRef nextPort;
    ObjectRef nextMachine;

    void describe(Fields& f) override;

    void Start() override;

    // Opens the port; `callCar` when it has just been bought, not on restore.
    void ActivatePort(bool callCar);

  private:
    const PayRule& Rule() const override { return kPortPayRule; }
    std::string PriceKey() const override;
    glm::vec3 BillTarget() const override;
    void OnPricePaid() override;
};

}  // namespace depot
