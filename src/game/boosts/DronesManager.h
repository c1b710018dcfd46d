// DronesManager: what all the drones of a level share: the gift spots (the children of
// giftsParent), drawn at random for each trip, and one cycle over the open ports
// (GameManager.activePorts), separate from the workers' cycle.
// Depends on: GameManager, platform Random.
#pragma once

#include <string_view>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"

namespace depot {

class DronesManager : public ComponentOf<DronesManager> {
  public:
    static constexpr std::string_view kTypeName = "DronesManager";
    static constexpr int kNone = -1;

    Ref<GameManager> gameManager;
    int portIndex = 0;  // the port handed out last
    ObjectRef giftsParent;

    void describe(Fields& f) override;

    // A gift spot drawn uniformly among all of them, or kNone when there is none.
    int SetGiftPosition();
    // The next open port in the shared cycle, or kNone (portIndex unchanged) when none is open.
    int SetNextCar();

    // The gift spot or open port at an index, or null.
    GameObject* GiftSpot(int giftIndex) const;
    GameObject* Port(int carIndex) const;
};

}  // namespace depot
