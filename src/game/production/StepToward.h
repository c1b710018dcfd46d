// StepToward: one physics step of a straight move toward a target, by at most a given distance,
// landing exactly on the target when it is that close. Arrival is then exact equality, which
// packages and drones test for. Depends on GLM.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace depot {

inline glm::vec3 StepToward(glm::vec3 current, glm::vec3 target, float maxDistance) {
    const glm::vec3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    if (distance == 0.0f || (maxDistance >= 0.0f && distance <= maxDistance)) {
        return target;
    }
    return current + toTarget / distance * maxDistance;
}

}  // namespace depot
