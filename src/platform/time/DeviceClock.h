// DeviceClock: "now" on the device's wall clock for the game.
// The windowed program reads the real local time; headless runs and tests use a virtual clock
// that starts at a given moment and advances with game time, so long waits pass in moments.
// Depends on: LocalDateTime.
#pragma once

#include <cstdint>

#include "platform/time/LocalDateTime.h"

namespace depot {

class DeviceClock {
  public:
    static DeviceClock Real();
    static DeviceClock Virtual(LocalDateTime start);

    // The whole second the clock is in (fractions are dropped, not rounded).
    LocalDateTime Now() const;

    // Moves a virtual clock forward; does nothing on the real clock. Zero, negative and
    // non-finite amounts are ignored: the clock never runs backwards.
    void Advance(double seconds);

  private:
    DeviceClock(bool isVirtual, LocalDateTime start) : isVirtual_(isVirtual), start_(start) {}

    bool isVirtual_ = false;
    LocalDateTime start_;
    // Counted in whole nanoseconds: summing millions of 1/60 s frames as a double would drift
    // below the exact total and read a second late.
    std::int64_t elapsedNanoseconds_ = 0;
};

}  // namespace depot
