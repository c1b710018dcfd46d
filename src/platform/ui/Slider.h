// Slider: a bar that shows a value out of a maximum (experience, progress).
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class Slider : public ComponentOf<Slider, Component> {
  public:
    static constexpr std::string_view kTypeName = "Slider";

    float maxValue = 1.0f;
    float value = 0.0f;

    void describe(Fields& f) override {
        f.scene("maxValue", maxValue);
        f.scene("value", value);
    }
};

}  // namespace depot
