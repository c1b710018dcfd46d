// Outline: an outline effect around a model (a package stands out while it is carried).
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class Outline : public ComponentOf<Outline, Component> {
  public:
    static constexpr std::string_view kTypeName = "Outline";

    float width = 0.0f;

    void describe(Fields& f) override { f.scene("width", width); }
};

}  // namespace depot
