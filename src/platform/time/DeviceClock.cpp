// DeviceClock: the real local time through localtime_r, or a virtual clock in nanosecond steps.
// Depends on: DeviceClock.h, LocalDateTime, Log.
#include "platform/time/DeviceClock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "platform/Log.h"

namespace depot {

namespace {

constexpr double kNanosecondsPerSecond = 1e9;
constexpr std::int64_t kWholeSecond = 1'000'000'000;
// Far beyond any run and far below the 64-bit limit, so that one step cannot overflow it.
constexpr double kLongestAdvanceSeconds = 100.0 * 366 * 24 * 60 * 60;

LocalDateTime ReadRealLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        Log::Error("The device's local time cannot be read; using {}", LocalDateTime{}.ToText());
        return LocalDateTime{};
    }
    // A leap second (tm_sec 60) is shown as the last second of its minute.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return LocalDateTime::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, second)
        .value_or(LocalDateTime{});
}

}  // namespace

DeviceClock DeviceClock::Real() {
    return DeviceClock{false, LocalDateTime{}};
}

DeviceClock DeviceClock::Virtual(LocalDateTime start) {
    return DeviceClock{true, start};
}

LocalDateTime DeviceClock::Now() const {
    if (!isVirtual_) {
        return ReadRealLocalTime();
    }
    return start_.AddSeconds(elapsedNanoseconds_ / kWholeSecond);
}

void DeviceClock::Advance(double seconds) {
    if (!isVirtual_ || !(seconds > 0) || !std::isfinite(seconds)) {
        return;
    }
    const double step = std::min(seconds, kLongestAdvanceSeconds);
    const auto nanoseconds = std::llround(step * kNanosecondsPerSecond);
    const std::int64_t room = std::numeric_limits<std::int64_t>::max() - elapsedNanoseconds_;
    elapsedNanoseconds_ += std::min<std::int64_t>(nanoseconds, room);
}

}  // namespace depot
