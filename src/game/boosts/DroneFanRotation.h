// DroneFanRotation: spins a drone's propeller about its own vertical axis, every frame.
// Depends on: platform/scene.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class DroneFanRotation : public ComponentOf<DroneFanRotation> {
  public:
    static constexpr std::string_view kTypeName = "DroneFanRotation";

    bool rotate = true;

    void describe(Fields& f) override;

    void Update() override;

  private:
    float rotationSpeed = 5000.0f;  // degrees per second
};

}  // namespace depot
