/*
 * Each object owns one perf event descriptor, opened in the constructor and closed in the
 * destructor; outside Linux the members are stubs.
 */
#include "InstructionCounter.h"

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace depot::bench {

#if defined(__linux__)

InstructionCounter::InstructionCounter() {
    // Zeroed so that the fields not set below stay 0, `disabled` among them: counting starts as
    // soon as the descriptor opens.
    perf_event_attr attributes{};
    attributes.type = PERF_TYPE_HARDWARE;
    attributes.size = sizeof(attributes);
    attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    // This thread on any processor; no group, no flags.
    descriptor_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
}

InstructionCounter::~InstructionCounter() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

std::uint64_t InstructionCounter::Read() const {
    std::uint64_t count = 0;
    // A failed or short read gives 0, just like a counter that never opened.
    if (descriptor_ < 0 || read(descriptor_, &count, sizeof(count)) != sizeof(count)) {
        return 0;
    }
    return count;
}

#else

InstructionCounter::InstructionCounter() = default;
InstructionCounter::~InstructionCounter() = default;
std::uint64_t InstructionCounter::Read() const {
    return 0;
}

#endif

}  // namespace depot::bench
