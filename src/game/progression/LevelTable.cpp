// LevelTable: the rows as constant data. Keys 106 to 109 need less than key 105 and key 121 far
// more than key 120; both are the intended tuning, not typing slips.
#include "game/progression/LevelTable.h"

#include <array>

namespace depot {

namespace {

// The position is the level's key: key 10 needs 58. Too many values do not compile, but too few
// are silently filled with 0, which would make a level that needs no experience. A change of
// kLevelTableRows therefore has to go with both arrays.
constexpr std::array<int, kLevelTableRows> kUpgradeExp = {
    3,    6,     9,    12,   16,   20,   25,   30,   40,   51,    // 0-9
    58,   65,    75,   85,   95,   110,  125,  140,  150,  160,   // 10-19
    170,  180,   190,  200,  210,  220,  230,  250,  260,  280,   // 20-29
    310,  340,   370,  390,  400,  420,  440,  480,  490,  520,   // 30-39
    550,  590,   600,  640,  680,  700,  740,  790,  830,  850,   // 40-49
    900,  950,   970,  1020, 1080, 1130, 1150, 1200, 1280, 1290,  // 50-59
    1350, 1420,  1490, 1510, 1580, 1650, 1680, 1760, 1840, 1920,  // 60-69
    1940, 1970,  2050, 2080, 2170, 2260, 2360, 2390, 2480, 2580,  // 70-79
    2690, 2720,  2830, 2930, 3000, 3080, 3200, 3300, 3350, 3500,  // 80-89
    3600, 3640,  3780, 3900, 4050, 4140, 4280, 4400, 4460, 4620,  // 90-99
    4800, 4820,  4840, 4850, 4860, 4880, 4800, 4800, 4800, 4800,  // 100-109
    4900, 5000,  5100, 5200, 5300, 5400, 5500, 5600, 5700, 5800,  // 110-119
    8800, 88800,                                                  // 120-121
};

// Indexed by the same key as kUpgradeExp, but paid on arriving at the level, not on leaving it:
// reaching key 10 pays 40, and leaving it then takes 58 experience.
constexpr std::array<int, kLevelTableRows> kBonus = {
    10,  15,  20,  20,  20,  25,  30,  35,  40,  40,   // 0-9
    40,  45,  50,  50,  55,  60,  60,  70,  70,  80,   // 10-19
    90,  100, 100, 110, 120, 120, 120, 130, 130, 140,  // 20-29
    150, 160, 170, 180, 190, 200, 200, 200, 200, 200,  // 30-39
    200, 250, 250, 250, 250, 250, 250, 250, 250, 250,  // 40-49
    250, 300, 300, 300, 300, 300, 300, 300, 300, 300,  // 50-59
    300, 350, 350, 350, 350, 350, 350, 350, 350, 350,  // 60-69
    350, 400, 400, 400, 400, 400, 400, 400, 400, 400,  // 70-79
    400, 500, 500, 500, 500, 500, 500, 500, 500, 500,  // 80-89
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500,  // 90-99
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500,  // 100-109
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500,  // 110-119
    500, 500,                                          // 120-121
};

constexpr int kLastNumberedLevel = 99;  // rows above carry the display number 100
constexpr int kTopDisplayLevel = 100;

// The row's display number: 1 for key 0, the key itself up to 99, then 100.
constexpr int DisplayLevel(int key) {
    // Keys 0 and 1 thus share the number 1, and keys 100 to 121 share 100, so a display number
    // cannot be turned back into a key.
    if (key == 0) {
        return 1;
    }
    return key <= kLastNumberedLevel ? key : kTopDisplayLevel;
}

// Joins the two arrays into one row per key, without gaps from 0 to 121. The values are whole
// numbers small enough for a float to hold exactly, the largest being 88800.
std::map<int, LevelExpClass> BuildLevelTable() {
    std::map<int, LevelExpClass> table;
    for (int key = 0; key < kLevelTableRows; ++key) {
        const auto row = static_cast<std::size_t>(key);
        table.emplace(key, LevelExpClass(DisplayLevel(key), kUpgradeExp[row],
                                         static_cast<float>(kBonus[row])));
    }
    return table;
}

}  // namespace

// The local static is built once, even when threads race for the first call, and the reference
// stays good until the program shuts down. Keys outside the table have no row, so a lookup past
// 121 needs its own test.
const std::map<int, LevelExpClass>& LevelTable() {
    static const std::map<int, LevelExpClass> table = BuildLevelTable();
    return table;
}

}  // namespace depot
