// AudioSource: a sound that plays on request. Headless runs count the plays; the window plays
// the clip named `clip`.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class AudioSource : public ComponentOf<AudioSource, Component> {
  public:
    static constexpr std::string_view kTypeName = "AudioSource";

    std::string clip;  // "pickup", "cash", "unlock", "levelup"

    void describe(Fields& f) override { f.scene("clip", clip); }

    void Play() { ++playCount_; }
    int playCount() const { return playCount_; }

  private:
    int playCount_ = 0;
};

}  // namespace depot
