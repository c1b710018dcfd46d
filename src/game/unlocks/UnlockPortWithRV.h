// UnlockPortWithRV: a pad that opens a port for a rewarded video. It fills like the machine pad;
// the video's grant calls the port's first car, stores the port as the last one opened, gives
// its stop position to the workers, shows the port's car capacity station and the next port's
// zone, switches the pad's trigger off and hides the pad 5 s later. Unlike the port pay zone it
// counts port 1 as open when the store has no port yet.
// Depends on: RewardPadFill, PortOpening, MyAdsManager, GameManager, SaveKeys.
#pragma once

#include <string_view>

#include "game/core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace depot {

class UnlockPortWithRV : public ComponentOf<UnlockPortWithRV> {
  public:
    static constexpr std::string_view kTypeName = "UnlockPortWithRV";
    static constexpr int kLastPortWhenNoneStored = 1;
    static constexpr double kHideAfterOpeningSeconds = 5.0;

    ObjectRef unlockUI;
    ObjectRef portWorkerPosition;
    Ref<GameManager> gameManager;
    int portNumber = 0;
    ObjectRef upgradeUI;
    ObjectRef nextPort;
    float waitTime = 2.0f;
    float elapsed = 0.0f;
    Ref<Image> progressBar;
    bool playerInside = false;
    Ref<Collider> boxCollider;  // the pad's trigger, switched off at the grant
    bool nextPortAvailable = false;

    void describe(Fields& f) override;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void StartRewardAd();
    // The video's grant.
    void GrantReward();
    // Re-opens an open port at start: no car, no change to the workers' list.
    void ActivatePort();

  private:
    Routine DisableUnlockObject();
};

}  // namespace depot
