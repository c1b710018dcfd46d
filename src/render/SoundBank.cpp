#include "render/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace depot {

namespace {

// One tone of a clip: a sine with a touch of its octave, a quick attack and an exponential
// decay, optionally gliding in pitch.
struct Note {
    float start;      // seconds into the clip
    float length;     // seconds
    float frequency;  // Hz at the start
    float glide;      // frequency factor reached at the end
    float decay;      // 1/seconds of the exponential fade
};

constexpr float kAttack = 0.004f;   // seconds of fade-in against clicks
constexpr float kRelease = 0.012f;  // seconds of fade-out at a note's end

// `length` 0: the clip ends with its last note.
SoundClip Render(const std::vector<Note>& notes, int sampleRate, float peak = SoundBank::kPeak,
                 float length = 0.0f) {
    float end = length;
    for (const Note& note : notes) {
        end = std::max(end, note.start + note.length);
    }
    SoundClip clip(static_cast<std::size_t>(end * static_cast<float>(sampleRate)) + 1, 0.0f);
    const float step = 1.0f / static_cast<float>(sampleRate);
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(note.start * static_cast<float>(sampleRate));
        const auto count = static_cast<std::size_t>(note.length * static_cast<float>(sampleRate));
        float phase = 0.0f;
        for (std::size_t i = 0; i < count && first + i < clip.size(); ++i) {
            const float t = static_cast<float>(i) * step;
            const float progress = t / note.length;
            const float frequency = note.frequency * std::pow(note.glide, progress);
            phase += 2.0f * std::numbers::pi_v<float> * frequency * step;
            const float envelope = std::min(1.0f, t / kAttack) *
                                   std::min(1.0f, (note.length - t) / kRelease) *
                                   std::exp(-note.decay * t);
            clip[first + i] += envelope * (std::sin(phase) + 0.25f * std::sin(2.0f * phase));
        }
    }
    float loudest = 0.0f;
    for (const float sample : clip) {
        loudest = std::max(loudest, std::abs(sample));
    }
    if (loudest > 0.0f) {
        for (float& sample : clip) {
            sample *= peak / loudest;
        }
    }
    return clip;
}

constexpr float kBeat = 0.5f;  // seconds: 120 beats a minute
constexpr int kBeatsPerBar = 4;

}  // namespace

// Four bars, C - A minor - F - G, each a soft bass note and a rising arpeggio of eighths; every
// note ends inside the loop, so it repeats without a click.
SoundClip SoundBank::Music(int sampleRate) {
    const float chords[4][3] = {{261.6f, 329.6f, 392.0f},
                                {220.0f, 261.6f, 329.6f},
                                {174.6f, 220.0f, 261.6f},
                                {196.0f, 246.9f, 293.7f}};
    std::vector<Note> notes;
    const float bar = kBeat * kBeatsPerBar;
    for (int b = 0; b < 4; ++b) {
        const float start = bar * static_cast<float>(b);
        notes.push_back({start, bar * 0.95f, chords[b][0] * 0.5f, 1.0f, 1.2f});
        for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
            const float frequency = chords[b][eighth % 3] * (eighth >= kBeatsPerBar ? 2.0f : 1.0f);
            notes.push_back({start + 0.5f * kBeat * static_cast<float>(eighth), 0.45f * kBeat,
                             frequency, 1.0f, 6.0f});
        }
    }
    return Render(notes, sampleRate, kMusicPeak, 4.0f * bar);
}

SoundClip SoundBank::Synthesize(std::string_view name, int sampleRate) {
    if (name == "pickup") {
        return Render({{0.0f, 0.09f, 660.0f, 1.6f, 18.0f}}, sampleRate);
    }
    if (name == "cash") {
        return Render({{0.0f, 0.08f, 1318.5f, 1.0f, 20.0f}, {0.06f, 0.22f, 1975.5f, 1.0f, 12.0f}},
                      sampleRate);
    }
    if (name == "unlock") {
        return Render({{0.0f, 0.14f, 523.3f, 1.0f, 8.0f},
                       {0.09f, 0.14f, 659.3f, 1.0f, 8.0f},
                       {0.18f, 0.30f, 784.0f, 1.0f, 6.0f}},
                      sampleRate);
    }
    if (name == "levelup") {
        return Render({{0.0f, 0.13f, 523.3f, 1.0f, 5.0f},
                       {0.12f, 0.13f, 659.3f, 1.0f, 5.0f},
                       {0.24f, 0.13f, 784.0f, 1.0f, 5.0f},
                       {0.36f, 0.50f, 1046.5f, 1.0f, 3.5f},
                       {0.36f, 0.50f, 784.0f, 1.0f, 3.5f}},
                      sampleRate);
    }
    return Render({{0.0f, 0.03f, 1200.0f, 0.7f, 60.0f}}, sampleRate);
}

SoundBank::SoundBank(int sampleRate)
    : sampleRate_(sampleRate),
      click_(std::make_shared<const SoundClip>(Synthesize("", sampleRate))),
      music_(std::make_shared<const SoundClip>(Music(sampleRate))) {
    for (const std::string_view name : {"pickup", "cash", "unlock", "levelup"}) {
        clips_.emplace(std::string(name),
                       std::make_shared<const SoundClip>(Synthesize(name, sampleRate)));
    }
}

std::shared_ptr<const SoundClip> SoundBank::Find(std::string_view name) const {
    const auto found = clips_.find(std::string(name));
    return found == clips_.end() ? click_ : found->second;
}

}  // namespace depot
