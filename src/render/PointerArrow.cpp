/*
 * Computes the tip's height from time alone: 40 at 0, 76 at 0.45 seconds.
 */
#include "render/PointerArrow.h"

#include <cmath>
#include <numbers>

namespace depot {

float PointerArrow::TipHeight(double time) {
    const double phase = 2.0 * std::numbers::pi * time / kPeriod;
    return kLift + kBob * static_cast<float>(0.5 - 0.5 * std::cos(phase));
}

}  // namespace depot
