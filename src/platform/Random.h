// Random: the run's one seeded generator of uniform integers and floats.
// The same seed gives the same sequence on every platform: the engine is std::mt19937_64, whose
// output the standard fixes, and the mapping onto a range is written here instead of using the
// standard distributions, whose output differs between standard libraries.
// Depends on: <random> only.
#pragma once

#include <cstdint>
#include <random>

namespace depot {

class Random {
  public:
    explicit Random(std::uint64_t seed);

    // A whole number in [minInclusive, maxExclusive), every value equally likely.
    // An empty range (maxExclusive <= minInclusive) returns minInclusive and draws nothing.
    int Range(int minInclusive, int maxExclusive);

    // A number between the two bounds, both included. Swapped bounds are allowed; equal bounds
    // return that bound.
    float Range(float minInclusive, float maxInclusive);

  private:
    std::mt19937_64 engine_;
};

}  // namespace depot
