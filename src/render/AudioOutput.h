// AudioOutput: the SDL audio device that plays the mixer's voices. The game thread starts
// clips and mutes; the device's callback thread mixes, under SDL's device lock.
// Depends on: SDL2 audio, render/AudioMixer, render/SoundBank.
#pragma once

#include <memory>

#include <SDL.h>

#include "render/AudioMixer.h"
#include "render/SoundBank.h"

namespace depot {

class AudioOutput {
  public:
    // Null when there is no audio device (the game then plays silently); the reason is logged.
    static std::unique_ptr<AudioOutput> Open();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    void Play(std::shared_ptr<const SoundClip> clip);
    void SetMuted(bool muted);
    void SetMusic(std::shared_ptr<const SoundClip> loop);
    void SetMusicOn(bool on);
    int sampleRate() const { return sampleRate_; }

  private:
    AudioOutput() = default;
    static void Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = SoundBank::kSampleRate;
    AudioMixer mixer_;
};

}  // namespace depot
