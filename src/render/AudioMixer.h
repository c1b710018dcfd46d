// AudioMixer: the voices that are sounding and their sum. The audio device's callback calls
// Mix; the game thread calls Play and SetMuted under the device's lock.
// Depends on: render/SoundBank (SoundClip).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "render/SoundBank.h"

namespace depot {

class AudioMixer {
  public:
    static constexpr std::size_t kMaxVoices = 8;  // a new voice past this replaces the oldest

    void Play(std::shared_ptr<const SoundClip> clip);
    // Fills `out` with the sum of the voices, clamped to -1..1, and moves them on; silence when
    // muted (muted voices still move on, so unmuting does not replay old sounds).
    void Mix(std::span<float> out);
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    std::size_t voiceCount() const { return voices_.size(); }

  private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        std::size_t position = 0;
    };
    std::vector<Voice> voices_;
    bool muted_ = false;
};

}  // namespace depot
