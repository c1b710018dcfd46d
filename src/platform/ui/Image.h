// Image: a picture or a plain coloured area of the HUD; bars and rings show their fill amount.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace depot {

class Image : public ComponentOf<Image, Component> {
  public:
    static constexpr std::string_view kTypeName = "Image";

    float fillAmount = 1.0f;  // 0..1
    std::string picture;      // a picture name the renderer knows; empty: a plain area
    glm::vec4 color{1.0f};

    void describe(Fields& f) override {
        f.scene("fillAmount", fillAmount);
        f.scene("picture", picture);
        f.scene("color", color);
    }
};

}  // namespace depot
