// AutopilotSteering: the joystick and the finger along a planned path, as a person would hold
// them: full deflection toward the next corner, easing off near the end, never below the
// courier's dead zone; the finger down while walking and lifted when standing still, so that
// the zone, station or pad it stands in takes its turn.
// Depends on: input/Input, GLM.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace depot {

class Input;

class AutopilotSteering {
  public:
    static constexpr float kArriveDistance = 0.2f;    // metres from a goal that count as there
    static constexpr float kSlowDownDistance = 0.6f;  // metres within which it eases off
    static constexpr float kMinDeflection = 0.3f;     // above the courier's dead zone

    // Drops the corners reached and steers toward the next; stands still at the end.
    static void Steer(Input& input, glm::vec3 position, std::vector<glm::vec3>& path);
    static void StandStill(Input& input);
    // Whether `path` has been walked to its end, or there is none.
    static bool Arrived(glm::vec3 position, const std::vector<glm::vec3>& path);
};

}  // namespace depot
