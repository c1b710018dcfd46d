/*
 * Sums the sounding clips and the looping music into one buffer per call, with each voice's
 * position carried over to the next call.
 */
#include "render/AudioMixer.h"

#include <algorithm>

namespace depot {

void AudioMixer::Play(std::shared_ptr<const SoundClip> clip) {
    if (!clip || clip->empty()) {
        return;
    }
    if (voices_.size() >= kMaxVoices) {
        voices_.erase(voices_.begin());
    }
    voices_.push_back({std::move(clip), 0});
}

void AudioMixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& voice : voices_) {
        // Play refuses empty clips and finished voices are erased below, so this subtraction
        // cannot wrap. With 512 samples asked for and 100 left, 100 are added and the voice ends.
        const std::size_t count = std::min(out.size(), voice.clip->size() - voice.position);
        if (!muted_) {
            for (std::size_t i = 0; i < count; ++i) {
                out[i] += (*voice.clip)[voice.position + i];
            }
        }
        voice.position += count;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->size(); });
    if (musicOn_ && music_ && !music_->empty()) {
        for (float& sample : out) {
            sample += (*music_)[musicPosition_];
            musicPosition_ = (musicPosition_ + 1) % music_->size();
        }
    }
    for (float& sample : out) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
}

}  // namespace depot
