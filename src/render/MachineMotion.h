// MachineMotion: the moving parts the renderer adds to machines and cars: slats that run along
// a conveyor belt toward its stock table, and a hub bar on each wheel that turns with the
// distance the car has come. Objects are known by their names in the scene data ("Belt",
// "Wheel ..."). Pure functions of the object's matrix and the time, so they can be tested.
// Depends on: glm, render/Batcher, render/Theme.
#pragma once

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "render/Batcher.h"

namespace depot {

class MachineMotion {
  public:
    static constexpr int kSlats = 6;
    static constexpr float kBeltSpeed = 0.8f;      // metres a second along the belt's +x
    static constexpr float kSlatWidth = 0.1f;      // metres along the belt
    static constexpr float kSlatDepth = 0.8f;      // share of the belt's width
    static constexpr float kHubLength = 0.85f;     // share of the wheel's diameter
    static constexpr float kHubThickness = 0.12f;  // share of the wheel's diameter

    static bool IsBelt(std::string_view name) { return name == "Belt"; }
    static bool IsWheel(std::string_view name) { return name.starts_with("Wheel"); }

    // Where the slats of a belt of mesh size `size` on an object with matrix `beltToWorld` are
    // along its length at `time`, from -size.x / 2 to size.x / 2.
    static std::vector<float> SlatPositions(float length, double time);
    static std::vector<Batcher::Instance> BeltSlats(const glm::mat4& beltToWorld, glm::vec3 size,
                                                    double time);
    // The turn of a wheel, in radians about its axle, of a car whose forward is `forward` (a unit
    // vector in the world) and whose wheel centre is at `centre`, for a wheel of `diameter`.
    static float WheelTurn(glm::vec3 centre, glm::vec3 forward, float diameter);
    // The hub bar of a wheel (a cylinder whose axis is its local y) turned by `turn`.
    static Batcher::Instance WheelHub(const glm::mat4& wheelToWorld, glm::vec3 size, float turn);
};

}  // namespace depot
