// PayStep: the payment step and the bill it sends flying.
#include "game/unlocks/PayStep.h"

#include <glm/geometric.hpp>

#include "game/core/SaveKeys.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {

constexpr float kMinFacingDistance = 1e-4f;  // closer than this, the bill keeps no rotation

void FlyBill(const PayRule& rule, const PaySite& site) {
    if (rule.bill == BillFlight::None || !site.courier || !site.billTemplate) {
        return;
    }
    const glm::vec3 start = site.courier->transform.position() + glm::vec3{0, rule.billHeight, 0};
    Scene& scene = site.courier->scene();
    GameObject& bill = scene.Instantiate(*site.billTemplate, start, glm::quat{1, 0, 0, 0});
    if (rule.bill == BillFlight::FacingPoint) {
        const glm::vec3 toward = site.billFacing - start;
        if (glm::length(toward) > kMinFacingDistance) {
            bill.transform.SetRotation(LookRotation(glm::normalize(toward)));
        }
    } else if (site.billParent) {
        bill.transform.SetParent(site.billParent);
    }
}

}  // namespace

bool PayOneStep(const PayRule& rule, const PaySite& site, Store& store) {
    GameManager& wallet = site.wallet;
    if (wallet.currentMoney <= 0 || (rule.onlyWithFingerOff && wallet.isClicked)) {
        return false;
    }
    FlyBill(rule, site);
    const int amount = rule.oneUnitPerStep ? 1 : wallet.GetPayAmount(site.price);
    wallet.currentMoney -= amount;
    // A remaining price read from a hand-edited save may sit at the bottom of the int range.
    site.price = SaturatingAdd(site.price, -amount);
    if (site.priceLabel) {
        site.priceLabel->text = std::to_string(site.price);
    }
    store.SetInt(site.priceKey, site.price);
    store.SetInt(keys::kCurrentMoney, wallet.currentMoney);
    wallet.ShowMoney();
    return true;
}

}  // namespace depot
