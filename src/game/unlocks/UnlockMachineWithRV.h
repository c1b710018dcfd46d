// UnlockMachineWithRV: a pad that opens a machine for a rewarded video instead of money. The
// courier stands on it, finger off the screen, for 2 s; then a video is asked for, once per stay.
// When the video grants its reward the machine and its stock table appear (without the half
// second of a bought machine), the machine is marked open, "Machine 1" completes the tutorial,
// and 5 experience are granted. At the next start an opened pad re-opens its machine at once.
// Depends on: RewardPad, OpeningEffects, MyAdsManager, TasksManager, GameManager, SaveKeys.
#pragma once

#include <string>
#include <string_view>

#include "game/unlocks/RewardPad.h"

namespace depot {

class UnlockMachineWithRV : public ComponentOf<UnlockMachineWithRV, RewardPad> {
  public:
    static constexpr std::string_view kTypeName = "UnlockMachineWithRV";
    static constexpr std::string_view kTutorialMachine = "Machine 1";
    static constexpr int kUnlockExperience = 5;

    ObjectRef targetMachine;
    ObjectRef unlockUI;
    ObjectRef workerPosition;
    ObjectRef stockTable;
    ObjectRef mover;
    ObjectRef nextMachine;
    bool _unlocked = false;
    std::string machineName;
    bool vipMachine = false;
    bool nextMachineAvailable = false;

    void describe(Fields& f) override;

    void Start() override;

    // The video's grant.
    void SetMachineAsPurchased();
    void ActivateMachine();

  protected:
    bool CanFill() const override { return !_unlocked; }
    void OnVideoGranted() override { SetMachineAsPurchased(); }
};

}  // namespace depot
