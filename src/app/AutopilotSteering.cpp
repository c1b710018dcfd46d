/*
 * Turns a position and a path into joystick and pointer input. Nothing is remembered here between
 * calls: the progress is in the caller's path, which shrinks as corners are reached.
 */
#include "app/AutopilotSteering.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/GroundMaths.h"
#include "platform/input/Input.h"

namespace depot {

bool AutopilotSteering::Arrived(glm::vec3 position, const std::vector<glm::vec3>& path) {
    return path.empty() || HorizontalDistance(position, path.back()) <= kArriveDistance;
}

void AutopilotSteering::Steer(Input& input, glm::vec3 position, std::vector<glm::vec3>& path) {
    while (path.size() > 1 && HorizontalDistance(position, path.front()) <= kArriveDistance) {
        path.erase(path.begin());
    }
    // Past this check the next corner is farther than kArriveDistance, so normalize never gets a
    // zero vector.
    if (Arrived(position, path)) {
        StandStill(input);
        return;
    }
    const glm::vec3 corner = path.front();
    const glm::vec2 toward =
        glm::normalize(glm::vec2{corner.x - position.x, corner.z - position.z});
    const float remaining = HorizontalDistance(position, path.back());
    // With 0.3 m left the deflection is 0.3 / 0.6 = 0.5.
    const float deflection = std::clamp(remaining / kSlowDownDistance, kMinDeflection, 1.0f);
    input.SetJoystick(toward.x * deflection, toward.y * deflection);
    input.PressPointer();
}

void AutopilotSteering::StandStill(Input& input) {
    input.SetJoystick(0, 0);
    input.ReleasePointer();
}

}  // namespace depot
