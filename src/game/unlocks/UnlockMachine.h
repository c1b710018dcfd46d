// UnlockMachine: the pay zone that opens a machine with its stock table. Paid in full, it hides
// its display, shows the machine half a second later and its stock table 0.2 s after that,
// gives the machine to the workers (unless it is a VIP machine), can reveal the next zone of the
// chain and open a new floor area behind a separator, and grants 3 experience. At the next start
// an opened zone re-opens its machine at once, without payment or experience.
// Depends on: PayZone, GameManager, TasksManager, SaveKeys.
#pragma once

#include <string>
#include <string_view>

#include "game/unlocks/PayZone.h"

namespace depot {

class UnlockMachine : public ComponentOf<UnlockMachine, PayZone> {
  public:
    static constexpr std::string_view kTypeName = "UnlockMachine";
    static constexpr double kMachineDelaySeconds = 0.5;  // after the final payment
    static constexpr int kUnlockExperience = 3;

    ObjectRef targetMachine;
    ObjectRef unlockUI;
    ObjectRef workerPosition;  // the machine's stock table, the workers' target
    ObjectRef stockTable;
    ObjectRef mover;
    ObjectRef nextMachine;
    ObjectRef nextArea;
    ObjectRef seperationObject;
    ObjectRef newSeperator;
    std::string machineName;  // base of the zone's store keys
    bool vipMachine = false;
    bool nextMachineAvailable = false;
    bool expand = false;
    bool newSeperatorAvailable = false;

    void describe(Fields& f) override;

    void Start() override;

  private:
    const PayRule& Rule() const override { return kMachinePayRule; }
    std::string PriceKey() const override;
    glm::vec3 BillTarget() const override;
    void OnPricePaid() override;

    Routine ActivateMachine(double time);
};

}  // namespace depot
