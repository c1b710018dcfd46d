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
    const std::vector<GameEvent>& posted = stream.events();
    if (written_ == posted.size()) {
        return true;
    }
    for (; written_ < posted.size(); ++written_) {
        file_ << ToJsonLine(posted[written_]) << '\n';
    }
    file_.flush();
    return static_cast<bool>(file_);
}

}  // namespace depot
