// Tests: decimal text to and from floating-point numbers.
#include "platform/Decimal.h"

#include <gtest/gtest.h>

namespace depot {
namespace {

TEST(Decimal, ShortestTextReadsBackAsTheSameFloat) {
    // The values cover the awkward ends of float: 3.4028235e38f is the largest finite one, 1e-40f
    // lies below the smallest normal one, and 123456.79f needs all eight digits to be told from
    // its neighbours.
    for (const float value : {0.06f, -2.5f, 1e20f, 3.4028235e38f, 1e-40f, 0.0f, 123456.79f}) {
        const std::string text = ShortestDecimal(value);
        const std::optional<double> back = ParseDecimal(text);
        ASSERT_TRUE(back) << text;
        // The parsed double is narrowed first, because the double nearest 0.06 differs from 0.06f
        // and only rounds to it.
        EXPECT_EQ(static_cast<float>(*back), value) << text;
    }
    // The round trip would also accept a longer text such as 0.0599999987, so this pins the short
    // form.
    EXPECT_EQ(ShortestDecimal(0.06f), "0.06");
}

TEST(Decimal, ParsesOnlyWholeDecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"12", 12.0},
        {"-0.5", -0.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"3e-2", 0.03},
        {"1E+3", 1000.0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1x", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
    };
    // A number beyond double, 1e999, must give nullopt and not infinity.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace depot
