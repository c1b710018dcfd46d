#include "render/MotionTracker.h"

#include <limits>

#include <glm/geometric.hpp>

namespace depot {

bool MotionTracker::Track(std::uint64_t id, glm::vec3 position, double now) {
    auto [found, isNew] =
        tracks_.try_emplace(id, Sighting{position, -std::numeric_limits<double>::infinity(), now});
    Sighting& track = found->second;
    track.lastSeen = now;
    if (isNew) {
        return false;
    }
    if (glm::distance(track.position, position) > kMinStep) {
        track.lastMoved = now;
    }
    track.position = position;
    return now - track.lastMoved <= kLinger;
}

double MotionTracker::SecondsStill(std::uint64_t id, double now) const {
    const auto found = tracks_.find(id);
    return found == tracks_.end() ? std::numeric_limits<double>::infinity()
                                  : now - found->second.lastMoved;
}

void MotionTracker::ForgetUnseen(double now) {
    std::erase_if(tracks_, [now](const auto& entry) { return entry.second.lastSeen != now; });
}

}  // namespace depot
