#include "app/AutopilotSteering.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"

namespace depot {

float AutopilotSteering::FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2{a.x - b.x, a.z - b.z});
}

bool AutopilotSteering::Arrived(glm::vec3 position, const std::vector<glm::vec3>& path) {
    return path.empty() || FlatDistance(position, path.back()) <= kArriveDistance;
}

void AutopilotSteering::Steer(Input& input, glm::vec3 position, std::vector<glm::vec3>& path) {
    while (path.size() > 1 && FlatDistance(position, path.front()) <= kArriveDistance) {
        path.erase(path.begin());
    }
    if (Arrived(position, path)) {
        StandStill(input);
        return;
    }
    const glm::vec3 corner = path.front();
    const glm::vec2 toward =
        glm::normalize(glm::vec2{corner.x - position.x, corner.z - position.z});
    const float remaining = FlatDistance(position, path.back());
    const float deflection = std::clamp(remaining / kSlowDownDistance, kMinDeflection, 1.0f);
    input.SetJoystick(toward.x * deflection, toward.y * deflection);
    input.PressPointer();
}

void AutopilotSteering::StandStill(Input& input) {
    input.SetJoystick(0, 0);
    input.ReleasePointer();
}

}  // namespace depot
