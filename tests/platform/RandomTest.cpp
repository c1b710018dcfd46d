// Tests of the seeded generator: repeatable sequences, ranges kept, empty ranges.
#include "platform/Random.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace depot {
namespace {

constexpr int kDraws = 2000;

TEST(Random, sameSeedGivesSameSequence) {
    Random first(1234);
    Random second(1234);
    for (int i = 0; i < kDraws; ++i) {
        // Integer and float draws alternate on one generator, so the sequences stay equal only if
        // both kinds advance the state alike. ASSERT stops at the first mismatch, after which the
        // rest would be noise.
        ASSERT_EQ(first.Range(-50, 50), second.Range(-50, 50));
        ASSERT_EQ(first.Range(0.0f, 1.0f), second.Range(0.0f, 1.0f));
    }
}

TEST(Random, differentSeedsGiveDifferentSequences) {
    Random first(1);
    Random second(2);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        // Compares draws at the same position. Two unrelated sequences match there about once in a
        // million, so up to two matches are let through as chance.
        same += first.Range(0, 1000000) == second.Range(0, 1000000) ? 1 : 0;
    }
    EXPECT_LT(same, 3);
}

// Values computed once by this implementation. They must not change with the compiler or the
// standard library, which the standard distributions would not promise.
TEST(Random, keepsItsSequenceForASeedOnEveryPlatform) {
    // All the draws below come from one stream: the two floats are what follows six integers.
    // Adding, removing or reordering a draw changes every expected value after it.
    Random random(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) {
        ints.push_back(random.Range(0, 100));
    }
    EXPECT_EQ(ints, (std::vector<int>{6, 24, 50, 62, 81, 28}));
    EXPECT_EQ(random.Range(0.0f, 1.0f), 0.574570358f);
    EXPECT_EQ(random.Range(-10.0f, 10.0f), -2.5422461f);
}

struct IntRange {
    int min;
    int maxExclusive;
};

// Holds no state of its own; each IntRange listed below runs as a separate test.
class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, staysInRange) {
    const IntRange range = GetParam();
    Random random(7);
    for (int i = 0; i < kDraws; ++i) {
        const int value = random.Range(range.min, range.maxExclusive);
        ASSERT_GE(value, range.min);
        ASSERT_LT(value, range.maxExclusive);
    }
}

// The limits are chosen for the width. From the lowest int to the highest is 2^32 - 1 values, and
// from the lowest to 0 is 2^31, neither of which fits an int. {0, 1} and {max - 1, max} each leave
// a single possible value.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RandomIntRange,
    ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-5, 5}, IntRange{3, 1000},
                      IntRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                      IntRange{std::numeric_limits<int>::max() - 1,
                               std::numeric_limits<int>::max()},
                      IntRange{std::numeric_limits<int>::min(), 0}));

TEST(Random, reachesEveryValueOfASmallRange) {
    Random random(99);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        // The upper bound is exclusive, so -3 to 4 means seven values, and 2000 draws leave
        // practically no chance of missing one.
        seen.insert(random.Range(-3, 4));
    }
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
}

TEST(Random, emptyIntRangeReturnsMinAndDrawsNothing) {
    Random random(5);
    Random untouched(5);
    EXPECT_EQ(random.Range(8, 8), 8);
    // A reversed range counts as empty and gives its first argument, 8, not the smaller 3.
    EXPECT_EQ(random.Range(8, 3), 8);
    // The untouched generator has drawn nothing yet, so an equal value here shows that the two
    // empty calls left the state alone.
    EXPECT_EQ(random.Range(0, 1000), untouched.Range(0, 1000));
}

// The bounds may come in either order, as in {4, -4}, so the test sorts them before comparing.
struct FloatRange {
    float first;
    float second;
};

class RandomFloatRange : public ::testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatRange, staysWithinBothBounds) {
    const FloatRange range = GetParam();
    const float low = std::min(range.first, range.second);
    const float high = std::max(range.first, range.second);
    Random random(11);
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Range(range.first, range.second);
        // For the widest range, high minus low overflows float to infinity; this catches such a
        // result.
        ASSERT_TRUE(std::isfinite(value));
        ASSERT_GE(value, low);
        // Unlike the integer form, the upper bound may be returned, and {1.5, 1.5} must give
        // exactly 1.5.
        ASSERT_LE(value, high);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRange,
                         ::testing::Values(FloatRange{0.0f, 1.0f}, FloatRange{0.1f, 0.3f},
                                           FloatRange{-2.5f, 7.0f}, FloatRange{4.0f, -4.0f},
                                           FloatRange{1.5f, 1.5f},
                                           FloatRange{-std::numeric_limits<float>::max(),
                                                      std::numeric_limits<float>::max()}));

}  // namespace
}  // namespace depot
