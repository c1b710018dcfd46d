/*
 * Opens a mono float device and lets SDL pull samples from the mixer through Fill, on a thread of
 * SDL's own.
 */
#include "render/AudioOutput.h"

#include <span>

#include "platform/Log.h"

namespace depot {

namespace {
constexpr Uint16 kBufferFrames = 512;  // about 12 ms at 44.1 kHz
}

std::unique_ptr<AudioOutput> AudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No sound: {}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    SDL_AudioSpec wanted{};
    wanted.freq = SoundBank::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioOutput::Fill;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // With no changes allowed (the last 0), SDL converts to whatever the hardware uses, so Fill
    // can count on mono floats at the wanted rate.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (output->device_ == 0) {
        Log::Info("No sound: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->sampleRate_ = obtained.freq;
    // A device opens paused; Fill is not called for sound until this.
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

AudioOutput::~AudioOutput() {
    // Closing ends the callbacks first, so Fill cannot reach mixer_ once it is destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Fill(void* self, Uint8* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    // SDL counts bytes: 512 mono frames arrive as 2048 bytes, which makes 512 floats.
    output->mixer_.Mix(std::span<float>(reinterpret_cast<float*>(stream),
                                        static_cast<std::size_t>(bytes) / sizeof(float)));
}

void AudioOutput::Play(std::shared_ptr<const SoundClip> clip) {
    // Mix walks the voices on the callback thread; adding or erasing one meanwhile would
    // invalidate its iteration.
    SDL_LockAudioDevice(device_);
    mixer_.Play(std::move(clip));
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::SetMusic(std::shared_ptr<const SoundClip> loop) {
    SDL_LockAudioDevice(device_);
    mixer_.SetMusic(std::move(loop));
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::SetMusicOn(bool on) {
    SDL_LockAudioDevice(device_);
    mixer_.SetMusicOn(on);
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::SetMuted(bool muted) {
    SDL_LockAudioDevice(device_);
    mixer_.SetMuted(muted);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace depot
