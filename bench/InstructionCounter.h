// InstructionCounter: counts the instructions the calling thread runs in user space, from the
// processor's own counter (Linux's perf_event_open), so that a frame's cost can be told apart
// from the machine's noise. Other threads (the store's writer, the mesh builder) are not counted.
// Where the counter cannot be opened (another system, a kernel that forbids it, a virtual machine
// without the counter) `available()` is false and every reading is 0.
// Depends on: Linux's perf_event_open where there is one, nothing elsewhere.
#pragma once

#include <cstdint>

namespace depot::bench {

class InstructionCounter {
  public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool available() const { return descriptor_ >= 0; }
    // The instructions counted since the counter opened.
    std::uint64_t Read() const;

  private:
    int descriptor_ = -1;
};

}  // namespace depot::bench
