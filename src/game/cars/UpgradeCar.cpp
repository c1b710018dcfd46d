// UpgradeCar: loading, the payment timer, and completing a capacity step.
#include "game/cars/UpgradeCar.h"

#include <algorithm>
#include <cstddef>

#include "game/cars/CarsFactoryManager.h"
#include "game/core/GameEventPost.h"
#include "game/core/SaveKeys.h"
#include "game/production/IntervalTimer.h"
#include "game/production/PackageKinds.h"
#include "game/unlocks/OpeningEffects.h"
#include "game/unlocks/PayStep.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

namespace {

// The entry at `index`, or the last entry when the index runs past the end (a stale or
// hand-edited save, or price and capacity lists of unequal length); 0 for an empty list.
int EntryOrLast(const std::vector<int>& list, int index, std::string_view listName,
                const GameObject& station) {
    // An empty list is caught first, because back() on an empty vector is undefined. The 0
    // returned then means "no price" to MakePaymentStep, which takes no money for a price of 0 or
    // less.
    if (list.empty()) {
        Log::Error("The car capacity station '{}' has an empty {}", station.Path(), listName);
        return 0;
    }
    // A negative index takes the last entry too: for a list of 10, 20, 30, both 3 and -1 give 30.
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        Log::Error("The car capacity station '{}' has no {} entry {}; it takes the last one",
                   station.Path(), listName, index);
        return list.back();
    }
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

void UpgradeCar::describe(Fields& f) {
    f.scene("gameManager", gameManager);
    f.scene("upgradePriceList", upgradePriceList);
    f.scene("carCapacityList", carCapacityList);
    f.state("carUpgradeIndex", carUpgradeIndex);
    f.state("upgradePrice", upgradePrice);
    f.scene("upgradePriceText", upgradePriceText);
    f.state("_pickSpeed", _pickSpeed);
    f.state("_elapsed", _elapsed);
    f.scene("player", player);
    f.scene("unlockMoneyTemplate", unlockMoneyTemplate);
    f.state("carsFactoryManager", carsFactoryManager);
    f.scene("portNumber", portNumber);
    f.state("_isInside", _isInside);
}

// The order matters here: the factory is looked up and the step index clamped before ApplyCapacity
// uses both, and the price is read before ShowPrice puts it on the label. A missing manager or
// factory is only logged. The station still shows its price, but without a gameManager it takes no
// payment, and without a factory no capacity is passed on.
void UpgradeCar::Awake() {
    carsFactoryManager = scene().FindObjectOfType<CarsFactoryManager>();
    if (!carsFactoryManager || !gameManager) {
        Log::Error(
            "The car capacity station '{}' needs a gameManager and a CarsFactoryManager "
            "in the scene",
            gameObject().Path());
    }
    const Store& store = engine().store();
    carUpgradeIndex = store.GetInt(keys::CarUpgradeIndex(portNumber), 0);
    // A stored step beyond the list (a stale or hand-edited save) counts as the last one.
    const int lastIndex = static_cast<int>(carCapacityList.size()) - 1;
    // The empty list has to be excluded because lastIndex is then -1, and std::clamp needs its
    // lower bound to be no greater than its upper one. With four capacities, a stored 7 becomes 3
    // and a stored -2 becomes 0.
    if (!carCapacityList.empty() && (carUpgradeIndex < 0 || carUpgradeIndex > lastIndex)) {
        Log::Error(
            "The car capacity station '{}' read step {} for a list of {}; it takes the "
            "nearest step there is",
            gameObject().Path(), carUpgradeIndex, carCapacityList.size());
        carUpgradeIndex = std::clamp(carUpgradeIndex, 0, lastIndex);
    }
    const int firstPrice = EntryOrLast(upgradePriceList, 0, "upgradePriceList", gameObject());
    // A stored price wins over the list, so a step that was partly paid goes on from what remains.
    // The first list entry counts only while nothing is stored for this port.
    upgradePrice = store.GetInt(keys::CarUpgradePrice(portNumber), firstPrice);
    ApplyCapacity();
    ShowPrice();
    // A station whose steps were all bought in an earlier session hides on loading, but only after
    // its capacity has been handed to the factory.
    if (finished()) {
        gameObject().SetActive(false);
    }
}

void UpgradeCar::FixedUpdate() {
    // The interval is tested last, so TickInterval is not called while the courier is away and
    // _elapsed stays as it was until the courier returns.
    if (_isInside && upgradePrice >= 0 && TickInterval(_elapsed, _pickSpeed, FixedDeltaTime())) {
        MakePaymentStep();
    }
}

void UpgradeCar::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayer)) {
        _isInside = true;
    }
}

void UpgradeCar::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayer)) {
        _isInside = false;
    }
}

void UpgradeCar::MakePaymentStep() {
    GameManager* wallet = gameManager.get();
    // A price that is already 0 or less must stop here. Otherwise the test after PayOneStep could
    // complete a step that nobody paid for.
    if (!wallet || upgradePrice <= 0) {
        return;
    }
    const PaySite site{*wallet,
                       upgradePrice,
                       keys::CarUpgradePrice(portNumber),
                       upgradePriceText.get(),
                       player.get(),
                       unlockMoneyTemplate.get(),
                       glm::vec3{0.0f},
                       &gameObject()};
    // The price was above 0 on entry, so finding it at 0 or less now means that this payment
    // covered the rest. Until then the method ends here and the next interval takes another
    // payment.
    if (PayOneStep(kCarCapacityPayRule, site, engine().store()) && upgradePrice <= 0) {
        PlayBoughtFeedback(gameObject());
        CompleteStep();
        // CompleteStep has already raised the index, so the price of the step just bought sits at
        // carUpgradeIndex - 1, while the count posted is the new number of steps. After the first
        // purchase that is price entry 0 and count 1.
        PostGameEvent(
            *this, GameEventKind::stationStep, gameObject().Path(),
            EntryOrLast(upgradePriceList, carUpgradeIndex - 1, "upgradePriceList", gameObject()),
            carUpgradeIndex);
    }
}

// The stored price stays as it was after the last step: the station is hidden for good.
void UpgradeCar::CompleteStep() {
    // Only OnTriggerEnter sets this flag again, so a courier who stays on the station cannot run
    // straight on into paying for the next step.
    _isInside = false;
    // The index goes up before anything else because the stored value, ApplyCapacity, finished and
    // the next price lookup all read the new step.
    ++carUpgradeIndex;
    engine().store().SetInt(keys::CarUpgradeIndex(portNumber), carUpgradeIndex);
    ApplyCapacity();
    if (finished()) {
        gameObject().SetActive(false);
        return;
    }
    upgradePrice = EntryOrLast(upgradePriceList, carUpgradeIndex, "upgradePriceList", gameObject());
    ShowPrice();
    engine().store().SetInt(keys::CarUpgradePrice(portNumber), upgradePrice);
}

void UpgradeCar::ApplyCapacity() {
    if (carCapacityList.empty()) {
        Log::Error(
            "The car capacity station '{}' has no carCapacityList; port {} keeps its "
            "capacity",
            gameObject().Path(), portNumber);
        return;
    }
    if (CarsFactoryManager* factory = carsFactoryManager.get()) {
        factory->UpdateCarsCapacity(portNumber, EntryOrLast(carCapacityList, carUpgradeIndex,
                                                            "carCapacityList", gameObject()));
    }
}

// Entry 0 is the capacity before any purchase, so a list of n capacities offers n - 1 steps. With
// four entries the station is finished at index 3. An empty list counts as finished at once, so
// such a station hides in Awake.
bool UpgradeCar::finished() const {
    return static_cast<std::size_t>(carUpgradeIndex) + 1 >= carCapacityList.size();
}

void UpgradeCar::ShowPrice() {
    if (Text* label = upgradePriceText.get()) {
        label->text = std::to_string(upgradePrice);
    }
}

}  // namespace depot
