/*
 * Keeps one sighting per id and derives all durations from its timestamps. Each frame needs one
 * `now` shared by the Track calls and the ForgetUnseen after them.
 */
#include "render/MotionTracker.h"

#include <limits>

#include <glm/geometric.hpp>

namespace depot {

bool MotionTracker::Track(std::uint64_t id, glm::vec3 position, double now) {
    constexpr double kNever = -std::numeric_limits<double>::infinity();
    // The infinite past makes a new object stand still and lets its first step count as setting
    // off.
    auto [found, isNew] =
        tracks_.try_emplace(id, Sighting{position, kNever, now, now, kNever, glm::vec3{0.0f}});
    Sighting& track = found->second;
    track.lastSeen = now;
    if (isNew) {
        return false;
    }
    const glm::vec3 step = position - track.position;
    if (glm::length(step) > kMinStep) {
        // Tested before lastMoved is renewed. A pause of 0.3 s keeps the old start and heading;
        // one of 0.5 s begins a new walk.
        if (now - track.lastMoved > kLinger) {
            track.setOff = now;
            track.heading = glm::normalize(step);
        }
        track.lastMoved = now;
    }
    // Stored even after a step too small to count, so slow drift does not add up to a move.
    track.position = position;
    return now - track.lastMoved <= kLinger;
}

double MotionTracker::SecondsStill(std::uint64_t id, double now) const {
    const auto found = tracks_.find(id);
    return found == tracks_.end() ? std::numeric_limits<double>::infinity()
                                  : now - found->second.lastMoved;
}

double MotionTracker::SecondsShown(std::uint64_t id, double now) const {
    const auto found = tracks_.find(id);
    return found == tracks_.end() ? std::numeric_limits<double>::infinity()
                                  : now - found->second.firstSeen;
}

double MotionTracker::SecondsUnderway(std::uint64_t id, double now, glm::vec3* heading) const {
    const auto found = tracks_.find(id);
    if (found == tracks_.end() || now - found->second.lastMoved > kLinger) {
        return std::numeric_limits<double>::infinity();
    }
    if (heading) {
        *heading = found->second.heading;
    }
    return now - found->second.setOff;
}

void MotionTracker::ForgetUnseen(double now) {
    // An exact comparison, so a `now` differing at all from the one given to Track forgets
    // everything.
    std::erase_if(tracks_, [now](const auto& entry) { return entry.second.lastSeen != now; });
}

}  // namespace depot
