// UnlockNextLevel: the pay zone that ends a level. Paid in full, the saved game is cleared down
// to the money carried over (plus a bonus) and the index of the next level, and that level's
// scene opens. The clearing and the three keys are made durable in one store write-back, so a
// program killed during the change finds either the old level or the new one; the store then
// refuses writes until the next scene opens, so nothing of the closing level (a task counting
// this zone, income of the same frame) reaches the new save. A zone placed in
// the last scene of the build has no level to lead to: it hides itself and never takes money,
// and the save is never cleared there.
// Depends on: PayZone (kNextLevelPayRule), GameManager, SaveKeys, platform/scene Engine.
#pragma once

#include <string>
#include <string_view>

#include "game/unlocks/PayZone.h"

namespace depot {

class UnlockNextLevel : public ComponentOf<UnlockNextLevel, PayZone> {
  public:
    static constexpr std::string_view kTypeName = "UnlockNextLevel";
    static constexpr int kLevelChangeBonus = 200;  // added to the wallet carried over

    ObjectRef unlockUI;

    void describe(Fields& f) override;

    void Start() override;

    // Clears the saved game down to the carried wallet and the next level, and opens that level.
    void StartNextLevel();

  private:
    const PayRule& Rule() const override { return kNextLevelPayRule; }
    std::string PriceKey() const override;
    glm::vec3 BillTarget() const override { return transform().position(); }
    void OnPricePaid() override { StartNextLevel(); }
    // Whether the build lists a scene after this level.
    bool HasNextLevel() const;
};

}  // namespace depot
