// Text: a text label of the HUD or over a world object.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace depot {

class Text : public ComponentOf<Text, Component> {
  public:
    static constexpr std::string_view kTypeName = "Text";

    std::string text;
    float fontSize = 48.0f;  // reference pixels
    glm::vec4 color{1.0f};

    void describe(Fields& f) override {
        f.scene("text", text);
        f.scene("fontSize", fontSize);
        f.scene("color", color);
    }
};

}  // namespace depot
