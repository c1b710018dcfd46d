// UnlockPortWithRV: a pad that opens a port for a rewarded video. It fills like the machine pad;
// the video's grant calls the port's first car, stores the port as the last one opened, gives
// its stop position to the workers, shows the port's car capacity station and the next port's
// zone, switches the pad's trigger off and hides the pad 5 s later. Unlike the port pay zone it
// counts port 1 as open when the store has no port yet.
// Depends on: RewardPad, OpeningEffects, MyAdsManager, GameManager, SaveKeys.
#pragma once

#include <string_view>

#include "game/unlocks/OpeningEffects.h"
#include "game/unlocks/RewardPad.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

class UnlockPortWithRV : public ComponentOf<UnlockPortWithRV, RewardPad> {
  public:
    static constexpr std::string_view kTypeName = "UnlockPortWithRV";
    static constexpr int kLastPortWhenNoneStored = 1;

    ObjectRef unlockUI;
    ObjectRef portWorkerPosition;
    int portNumber = 0;
    ObjectRef upgradeUI;
    ObjectRef nextPort;
    Ref<Collider> boxCollider;  // the pad's trigger, switched off at the grant
    bool nextPortAvailable = false;

    void describe(Fields& f) override;

    void Start() override;

    // The video's grant.
    void GrantReward();
    // Re-opens an open port at start: no car, no change to the workers' list.
    void ActivatePort();

  protected:
    void OnVideoGranted() override { GrantReward(); }

  private:
    PortOpening Opening() const;
};

}  // namespace depot
