/*
 * Appends only the events past `written_`, the count already taken from the current stream.
 */
#include "app/EventFile.h"

namespace depot {

std::optional<EventFile> EventFile::Open(const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::trunc);
    if (!file) {
        return std::nullopt;
    }
    return EventFile(std::move(file));
}

bool EventFile::Write(const GameEvents& stream) {
    if (written_ == stream.size()) {
        return true;
    }
    for (const GameEvent& event : stream.After(written_)) {
        file_ << ToJsonLine(event) << '\n';
    }
    written_ = stream.size();
    // Flushing pushes the buffered lines out now, so a failed write shows in the result.
    file_.flush();
    return static_cast<bool>(file_);
}

}  // namespace depot
