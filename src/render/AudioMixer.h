// AudioMixer: the voices that are sounding, the music loop under them, and their sum. The audio
// device's callback calls Mix; the game thread calls Play, SetMuted and the music's setters
// under the device's lock.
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
    // The loop played under the voices while the music is on; it keeps its place while off.
    void SetMusic(std::shared_ptr<const SoundClip> loop) {
        music_ = std::move(loop);
        musicPosition_ = 0;
    }
    void SetMusicOn(bool on) { musicOn_ = on; }
    bool musicOn() const { return musicOn_; }
    std::size_t voiceCount() const { return voices_.size(); }

  private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        std::size_t position = 0;
    };
    std::vector<Voice> voices_;
    bool muted_ = false;
    std::shared_ptr<const SoundClip> music_;
    std::size_t musicPosition_ = 0;
    bool musicOn_ = false;
};

}  // namespace depot
