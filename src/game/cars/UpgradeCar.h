// UpgradeCar: a port's car capacity station. While the courier stands on it with his finger off
// the screen, money flows in by the pay-amount rule on a 0.08 s physics-step timer; each step
// paid in full raises the capacity of the port's next cars to the next entry of carCapacityList,
// and the courier has to step off and on again for the next step. After the last step the
// station hides. Index and price are stored per port, so a restart resumes where it stood.
// Depends on: PayStep, CarsFactoryManager, GameManager, IntervalTimer, SaveKeys.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot {

class CarsFactoryManager;

class UpgradeCar : public ComponentOf<UpgradeCar> {
  public:
    static constexpr std::string_view kTypeName = "UpgradeCar";

    Ref<GameManager> gameManager;
    std::vector<int> upgradePriceList;  // entry i: the price of going from step i to i + 1
    std::vector<int> carCapacityList;   // entry i: the port's car capacity after i steps
    int carUpgradeIndex = 0;            // steps bought so far
    int upgradePrice = 0;               // remaining price of the next step
    Ref<Text> upgradePriceText;
    float _pickSpeed = 0.08f;  // seconds between two payment steps
    float _elapsed = 0.0f;
    ObjectRef player;
    ObjectRef unlockMoneyTemplate;
    Ref<CarsFactoryManager> carsFactoryManager;
    int portNumber = 0;  // 1 to 5
    bool _isInside = false;

    void describe(Fields& f) override;

    // Loading happens when the station comes to life, so that the capacity is in place before
    // the car factory's first car for the port is made.
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    void MakePaymentStep();
    void CompleteStep();
    void ApplyCapacity();
    bool finished() const;
    void ShowPrice();
};

}  // namespace depot
