// The table of package kinds: retagging new to ready, and the money each ready tag earns.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/production/PackageKinds.h"

namespace depot {
namespace {

// An empty money value means the tag earns nothing at all, which callers can tell apart from an
// amount of zero.
struct MoneyCase {
    std::string tag;
    std::optional<int> money;
};

class PackageKindsMoney : public ::testing::TestWithParam<MoneyCase> {};

// Matching is on the whole tag and is case-sensitive, so a lower-case ready tag earns nothing.
TEST_P(PackageKindsMoney, paysByExactReadyTag) {
    EXPECT_EQ(MoneyForTag(GetParam().tag), GetParam().money);
}

// The bonus package is the exception to the naming pattern: it pays 10 under a tag without
// "Ready", while its "New" form pays nothing, like the new orange package.
INSTANTIATE_TEST_SUITE_P(
    Tags, PackageKindsMoney,
    ::testing::Values(MoneyCase{"Orange Ready Package", 1}, MoneyCase{"Egg Ready Package", 2},
                      MoneyCase{"Meat Ready Package", 3}, MoneyCase{"Apple Ready Package", 3},
                      MoneyCase{"Coffee Ready Package", 4},
                      MoneyCase{"Cold Coffee Ready Package", 6}, MoneyCase{"Soda Ready Package", 5},
                      MoneyCase{"Pink Drink Ready Package", 5}, MoneyCase{"Gold Ready Package", 7},
                      MoneyCase{"Diamond Ready Package", 7}, MoneyCase{"Money Ready Package", 8},
                      MoneyCase{"Bonus Package", 10}, MoneyCase{"New Orange Package", std::nullopt},
                      MoneyCase{"New Bonus Package", std::nullopt},
                      MoneyCase{"orange ready package", std::nullopt},
                      MoneyCase{"", std::nullopt}));

TEST(PackageKinds, retagsOnlyTheNewTagsOfMachinePackages) {
    // Cold Coffee and Coffee share a word, so a lookup by partial text could return the wrong
    // kind.
    EXPECT_EQ(ReadyTagFor("New Cold Coffee Package"), "Cold Coffee Ready Package");
    EXPECT_EQ(ReadyTagFor("New Coffee Package"), "Coffee Ready Package");
    EXPECT_EQ(ReadyTagFor("New Money Package"), "Money Ready Package");
    // Bonus packages have no ready form, so the "New" prefix alone is not enough to be retagged.
    EXPECT_EQ(ReadyTagFor("New Bonus Package"), std::nullopt);
    // A tag that is already ready gives no result, so a package cannot be retagged twice.
    EXPECT_EQ(ReadyTagFor("Orange Ready Package"), std::nullopt);
    EXPECT_EQ(ReadyTagFor("Player"), std::nullopt);
}

}  // namespace
}  // namespace depot
