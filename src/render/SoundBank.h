// SoundBank: the game's short sound clips, synthesized in code (no sound files): a pick-up
// blip, a cash ding, an unlock chime and a level-up fanfare; and the music, a quiet loop of
// four bars that ends where it begins. Mono float samples in -1..1.
// Depends on: nothing but the standard library.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace depot {

using SoundClip = std::vector<float>;

class SoundBank {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kPeak = 0.5f;        // loudest sample of a clip, leaving room to mix
    static constexpr float kMusicPeak = 0.16f;  // the music stays under the game's sounds

    explicit SoundBank(int sampleRate = kSampleRate);

    // The clip of an AudioSource's clip name; an unknown name gives a soft click, never null.
    std::shared_ptr<const SoundClip> Find(std::string_view name) const;
    int sampleRate() const { return sampleRate_; }

    // The clips the game names: "pickup", "cash", "unlock", "levelup".
    static SoundClip Synthesize(std::string_view name, int sampleRate);
    // The music loop.
    static SoundClip Music(int sampleRate);
    std::shared_ptr<const SoundClip> music() const { return music_; }

  private:
    int sampleRate_;
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips_;
    std::shared_ptr<const SoundClip> click_;
    std::shared_ptr<const SoundClip> music_;
};

}  // namespace depot
