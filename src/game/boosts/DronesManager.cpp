// DronesManager: the gift-spot draw and the drones' port cycle.
#include "game/boosts/DronesManager.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

void DronesManager::describe(Fields& f) {
    f.scene("gameManager", gameManager);
    f.scene("portIndex", portIndex);
    f.scene("giftsParent", giftsParent);
}

int DronesManager::SetGiftPosition() {
    const GameObject* spots = giftsParent.get();
    const int count = spots ? spots->transform.childCount() : 0;
    // An absent parent and one without children both give kNone, so no number is drawn from an
    // empty range.
    return count > 0 ? engine().random().Range(0, count) : kNone;
}

int DronesManager::SetNextCar() {
    const GameManager* manager = gameManager.get();
    const int count = manager ? static_cast<int>(manager->activePorts.size()) : 0;
    if (count == 0) {
        return kNone;
    }
    // With three ports open the index goes 0, 1, 2, 0. The list may have shrunk since the last
    // call: an index of 4 with two ports open restarts at 0.
    portIndex = (portIndex >= 0 && portIndex < count - 1) ? portIndex + 1 : 0;
    return portIndex;
}

GameObject* DronesManager::GiftSpot(int giftIndex) const {
    const GameObject* spots = giftsParent.get();
    // kNone is negative and ends here as null, so a caller can pass on a failed draw and test just
    // the pointer.
    if (!spots || giftIndex < 0 || giftIndex >= spots->transform.childCount()) {
        return nullptr;
    }
    return spots->transform.GetChild(giftIndex);
}

GameObject* DronesManager::Port(int carIndex) const {
    const GameManager* manager = gameManager.get();
    // Checked against the list as it is now, since ports can have left it after the index was
    // handed out.
    if (!manager || carIndex < 0 || carIndex >= static_cast<int>(manager->activePorts.size())) {
        return nullptr;
    }
    return manager->activePorts[static_cast<std::size_t>(carIndex)].get();
}

}  // namespace depot
