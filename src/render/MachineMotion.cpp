/*
 * Places belt slats by the time and wheel hubs by where the wheel stands, as instances in the
 * frame of the object's own matrix. Nothing is kept between calls, so equal input gives an equal
 * picture.
 */
#include "render/MachineMotion.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "render/Theme.h"

namespace depot {

namespace {
constexpr float kAboveBelt = 0.012f;     // metres over the belt's top
constexpr float kSlatThickness = 0.02f;  // metres
constexpr float kHubReach = 1.08f;       // of the wheel's height, so the hub shows at its rim
}  // namespace

std::vector<float> MachineMotion::SlatPositions(float length, double time) {
    std::vector<float> positions;
    if (length <= 0.0f) {
        return positions;
    }
    // The share of the belt travelled, wrapped to 0..1. On a 2 m belt at 1 s it is 0.4, so slat 0
    // lies at (0.4 - 0.5) * 2 = -0.2.
    const double travelled = std::fmod(time * kBeltSpeed / length, 1.0);
    for (int slat = 0; slat < kSlats; ++slat) {
        const double share = std::fmod(travelled + static_cast<double>(slat) / kSlats, 1.0);
        positions.push_back(static_cast<float>((share - 0.5) * length));
    }
    return positions;
}

std::vector<Batcher::Instance> MachineMotion::BeltSlats(const glm::mat4& beltToWorld,
                                                        glm::vec3 size, double time) {
    std::vector<Batcher::Instance> slats;
    for (const float x : SlatPositions(size.x, time)) {
        glm::mat4 model = glm::translate(beltToWorld, {x, 0.5f * size.y + kAboveBelt, 0.0f});
        model = glm::scale(model, {kSlatWidth, kSlatThickness, kSlatDepth * size.z});
        slats.push_back({model, theme::kBeltSlat});
    }
    return slats;
}

float MachineMotion::WheelTurn(glm::vec3 centre, glm::vec3 forward, float diameter) {
    if (diameter <= 0.0f) {
        return 0.0f;
    }
    // Rolling without slipping: distance over radius, so 0.5 m on a wheel of diameter 0.5 turns it
    // 2 radians.
    return glm::dot(centre, forward) / (0.5f * diameter);
}

Batcher::Instance MachineMotion::WheelHub(const glm::mat4& wheelToWorld, glm::vec3 size,
                                          float turn) {
    glm::mat4 model = glm::rotate(wheelToWorld, turn, {0.0f, 1.0f, 0.0f});
    // Scaled after the rotation in the chain, so the bar is shaped first and then turned; the
    // other order would skew it as it spins.
    model = glm::scale(model, {kHubLength * size.x, size.y * kHubReach, kHubThickness * size.z});
    return {model, theme::kWheelHub};
}

}  // namespace depot
