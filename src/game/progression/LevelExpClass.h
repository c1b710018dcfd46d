// LevelExpClass: one row of the player's level table: how much experience it takes to leave the
// level and how much money the level-up popup pays on arriving at it.
// Depends on the standard library only.
#pragma once

namespace depot {

class LevelExpClass {
  public:
    constexpr LevelExpClass(int lv, int upgradeExp, float bonus)
        : lv(lv), upgrade_exp(static_cast<float>(upgradeExp)), bonus_(bonus) {}

    int lv;             // a display level number carried by the row; nothing reads it
    float upgrade_exp;  // experience needed to leave this level (whole numbers)

    // Money paid by the level-up popup on arriving at this level (whole numbers).
    constexpr float Bonus() const { return bonus_; }

  private:
    float bonus_;
};

}  // namespace depot
