// Random: exact mappings from the 64-bit engine output onto int and float ranges.
// Depends on: Random.h.
#include "platform/Random.h"

#include <algorithm>

namespace depot {

namespace {

// A float has a 24-bit significand: a fraction made of 24 random bits is one it holds exactly.
constexpr int kFractionBits = 24;
constexpr double kFractionSteps = double((std::uint64_t{1} << kFractionBits) - 1);

}  // namespace

Random::Random(std::uint64_t seed) : engine_(seed) {}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span =
        static_cast<std::uint64_t>(std::int64_t{maxExclusive} - std::int64_t{minInclusive});
    // Draws below 2^64 mod span would make the low values more likely than the others; they are
    // drawn again. Unsigned negation is 2^64 - span, well defined.
    const std::uint64_t rejectBelow = (0 - span) % span;
    std::uint64_t draw = engine_();
    while (draw < rejectBelow) {
        draw = engine_();
    }
    return static_cast<int>(std::int64_t{minInclusive} + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const auto steps = static_cast<double>(engine_() >> (64 - kFractionBits));
    const double fraction = steps / kFractionSteps;  // 0 and 1 both reachable
    // Double keeps the width of any two finite floats finite. The product and the sum stay in
    // separate statements so that no compiler fuses them into one differently rounded operation.
    const double width = double(maxInclusive) - double(minInclusive);
    const double offset = fraction * width;
    const double value = double(minInclusive) + offset;
    const double low = std::min(minInclusive, maxInclusive);
    const double high = std::max(minInclusive, maxInclusive);
    return static_cast<float>(std::clamp(value, low, high));
}

}  // namespace depot
