// FloatBits: comparing floats bit for bit, where -0 is not 0 and a NaN may equal itself.
// Depends on: nothing.
#pragma once

#include <cstdint>
#include <cstring>

namespace depot {

// memcpy rather than std::bit_cast, which the web build's standard library lacks.
inline bool SameBits(float a, float b) {
    std::uint32_t bitsA = 0;
    std::uint32_t bitsB = 0;
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    return bitsA == bitsB;
}

}  // namespace depot
