// GiftRoomDoor: what the gift room's pay zone asks of the room once it is bought: open the door
// at once, or start the door's countdown. The room (BonusManager) is reached through this, so
// the pay zones do not depend on boosts/.
// Depends on: platform/scene.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class GiftRoomDoor : public Behaviour {
  public:
    static constexpr std::string_view kTypeName = "GiftRoomDoor";

    virtual void OpenDoor() = 0;
    // The door stays shut until its countdown has run down.
    virtual void StartDoorCountdown() = 0;
};

}  // namespace depot
