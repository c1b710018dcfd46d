// CameraMovements: keeps the camera at a fixed offset from the courier, every physics step, with
// no smoothing and no turning. Depends on: platform/scene.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace depot {

class CameraMovements : public ComponentOf<CameraMovements> {
  public:
    static constexpr std::string_view kTypeName = "CameraMovements";

    glm::vec3 offset{0.0f};  // camera position minus the tracked position, taken at Start
    ObjectRef trackPosition;
    bool startFollowingPlayer = true;

    void describe(Fields& f) override;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace depot
