// ParticleEffect: a burst of particles that plays on request (counted; drawn in the window).
#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace depot {

class ParticleEffect : public ComponentOf<ParticleEffect, Component> {
  public:
    static constexpr std::string_view kTypeName = "ParticleEffect";

    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};

    void describe(Fields& f) override { f.scene("color", color); }

    void Play() { ++playCount_; }
    int playCount() const { return playCount_; }

  private:
    int playCount_ = 0;
};

}  // namespace depot
