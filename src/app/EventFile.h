// EventFile: the --events file of a headless run. It writes each event of the engine's stream
// as one JSON line (time, level, kind, name, price, wallet, count, and seconds on a session's
// marks) as soon as the frame that posted it is over, so a run that is stopped keeps what
// happened until then.
// Depends on: events/GameEvents.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/events/GameEvents.h"

namespace depot {

class EventFile {
  public:
    // The file made empty and open for writing, or nothing when it cannot be.
    static std::optional<EventFile> Open(const std::filesystem::path& path);

    // Writes the events posted since the last call; false when the file cannot take them.
    bool Write(const GameEvents& stream);
    // A new engine's stream follows (a session run): its events are written from its first.
    void FollowNewStream() { written_ = 0; }

  private:
    explicit EventFile(std::ofstream file) : file_(std::move(file)) {}

    std::ofstream file_;
    std::size_t written_ = 0;
};

}  // namespace depot
