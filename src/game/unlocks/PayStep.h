// PayStep: the one payment step shared by every pay zone of the game and by the car capacity
// station. A step takes an amount from the wallet into the zone's remaining price, sends a money
// bill flying off the courier, shows both numbers and stores the remaining price and then the
// wallet. The zones differ only in the rule below: how long a step waits, whether a finger on the
// screen holds the payment back, what a step takes, and how the bill flies.
// Depends on: GameManager, UnlockMoneyController's bill template, platform/store, platform/ui.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace depot {

enum class BillFlight {
    None,         // no bill
    FacingPoint,  // the bill turns to look at a point, then flies
    Unturned,     // the bill keeps no rotation and is put under the paying place
};

struct PayRule {
    double stepSeconds;      // wait before each step, or the station's interval between steps
    bool onlyWithFingerOff;  // a finger on the screen holds the step back
    bool oneUnitPerStep;     // takes 1 per step instead of the pay-amount rule
    BillFlight bill;
    float billHeight;  // above the courier's position
};

// The family of pay zones, one rule each.
inline constexpr PayRule kMachinePayRule{0.1, true, false, BillFlight::FacingPoint, 0.5f};
inline constexpr PayRule kPortPayRule{0.08, true, false, BillFlight::FacingPoint, 0.0f};
inline constexpr PayRule kBonusPayRule{0.08, true, false, BillFlight::FacingPoint, 0.1f};
inline constexpr PayRule kNextLevelPayRule{0.08, true, false, BillFlight::FacingPoint, 0.2f};
inline constexpr PayRule kOfficePayRule{0.01, false, true, BillFlight::None, 0.0f};
inline constexpr PayRule kCarCapacityPayRule{0.08, true, false, BillFlight::Unturned, 0.2f};

// What one step touches. Missing courier or bill template: the step pays without a bill.
struct PaySite {
    GameManager& wallet;
    int& price;            // remaining price
    std::string priceKey;  // where the remaining price is stored
    Text* priceLabel;      // shows the remaining price; may be null
    const GameObject* courier;
    const GameObject* billTemplate;
    glm::vec3 billFacing;    // FacingPoint: the point the bill turns toward
    GameObject* billParent;  // Unturned: the bill is put under it, keeping its position
};

// One payment step. Pays nothing (and returns false) while the wallet is empty or, under a
// finger-off rule, while the finger is on the screen.
bool PayOneStep(const PayRule& rule, const PaySite& site, Store& store);

}  // namespace depot
