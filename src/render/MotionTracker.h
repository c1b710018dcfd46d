// MotionTracker: which scene objects are on the move and how long since they stopped, for the
// walk of figures, the sway of carried stacks and the bounce of landed packages.
// An object counts as moving from the frame its world position changes until it has stood
// still for a short while; objects not seen in a frame are forgotten.
// Depends on: glm.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <glm/vec3.hpp>

namespace depot {

class MotionTracker {
  public:
    static constexpr float kMinStep = 0.0005f;  // metres a frame below which it stands still
    static constexpr double kLinger = 0.4;      // seconds it still counts as moving

    // Records where an object is in the frame at `now`; true while it counts as moving.
    // An object seen for the first time is standing.
    bool Track(std::uint64_t id, glm::vec3 position, double now);
    // Forgets every object not tracked at `now` (call once a frame, after tracking).
    void ForgetUnseen(double now);
    // Seconds since the object last moved; infinite for one that has never moved or is unknown.
    double SecondsStill(std::uint64_t id, double now) const;
    // Seconds since the object was first seen (it was shown or made); infinite when unknown.
    double SecondsShown(std::uint64_t id, double now) const;
    // Seconds since the object set off after standing still; infinite when it stands or is
    // unknown. `heading` gets the unit direction of its first step.
    double SecondsUnderway(std::uint64_t id, double now, glm::vec3* heading = nullptr) const;
    std::size_t size() const { return tracks_.size(); }

  private:
    struct Sighting {
        glm::vec3 position;
        double lastMoved;
        double lastSeen;
        double firstSeen;
        double setOff;      // when it last began to move after standing still
        glm::vec3 heading;  // the direction of that first step
    };
    std::unordered_map<std::uint64_t, Sighting> tracks_;
};

}  // namespace depot
