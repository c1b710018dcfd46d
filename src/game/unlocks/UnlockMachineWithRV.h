// UnlockMachineWithRV: a pad that opens a machine for a rewarded video instead of money. The
// courier stands on it, finger off the screen, for 2 s; then a video is asked for, once per stay.
// When the video grants its reward the machine and its stock table appear (without the half
// second of a bought machine), the machine is marked open, "Machine 1" completes the tutorial,
// and 5 experience are granted. At the next start an opened pad re-opens its machine at once.
// Depends on: RewardPadFill, MyAdsManager, TasksManager, TutorialManager, GameManager, SaveKeys.
#pragma once

#include <string>
#include <string_view>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace depot {

class UnlockMachineWithRV : public ComponentOf<UnlockMachineWithRV> {
  public:
    static constexpr std::string_view kTypeName = "UnlockMachineWithRV";
    static constexpr std::string_view kTutorialMachine = "Machine 1";
    static constexpr double kStockTableDelaySeconds = 0.2;
    static constexpr int kUnlockExperience = 5;

    ObjectRef targetMachine;
    ObjectRef unlockUI;
    ObjectRef workerPosition;
    ObjectRef stockTable;
    ObjectRef mover;
    ObjectRef nextMachine;
    Ref<GameManager> gameManager;
    bool _unlocked = false;
    std::string machineName;
    bool vipMachine = false;
    float waitTime = 2.0f;  // seconds of standing that fill the pad
    float elapsed = 0.0f;
    Ref<Image> progressBar;
    bool playerInside = false;  // on the pad, and no video asked for since stepping on
    bool nextMachineAvailable = false;

    void describe(Fields& f) override;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void StartRewardAd();
    // The video's grant.
    void SetMachineAsPurchased();
    void ActivateMachine();

  private:
    Routine ActivateStockTable();
    void GiveToWorkers();
};

}  // namespace depot
