// Tests of the sound side: the synthesized clips, the mixer and the cues taken from the
// scene's AudioSource play counts.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/scene/AudioSource.h"
#include "render/AudioMixer.h"
#include "render/SoundBank.h"
#include "render/SoundCues.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Covers the path of a sound in three separate parts. The bank's clips are checked sample by
// sample for length, peak and quiet ends. The mixer gets tiny hand-made clips and output buffers
// of a few samples, so each expected value can be added up by hand; every Mix moves the voices on
// by the buffer's length. The cues are polled once per pretended frame and return the names of
// clips played since the poll before.
constexpr int kRate = SoundBank::kSampleRate;

class SoundBankClips : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundBankClips, isShortLoudEnoughWithinRangeAndStartsAndEndsQuietly) {
    const SoundClip clip = SoundBank::Synthesize(GetParam(), kRate);
    ASSERT_FALSE(clip.empty());
    EXPECT_LT(clip.size(), static_cast<std::size_t>(kRate * 1.5));
    float peak = 0.0f;
    for (const float sample : clip) {
        ASSERT_TRUE(std::isfinite(sample));
        peak = std::max(peak, std::abs(sample));
    }
    // Near and not merely below: each clip is scaled so that its loudest sample reaches kPeak.
    EXPECT_NEAR(peak, SoundBank::kPeak, 1e-4f);
    EXPECT_LT(std::abs(clip.front()), 0.01f);  // no click at the start
    EXPECT_LT(std::abs(clip.back()), 0.01f);   // nor at the end
}

INSTANTIATE_TEST_SUITE_P(SoundBank, SoundBankClips,
                         ::testing::Values("pickup", "cash", "unlock", "levelup"));

TEST(SoundBank, givesEachClipNameItsOwnSoundAndAClickForUnknownNames) {
    const SoundBank bank(kRate);
    // Compares the samples themselves, not the pointers.
    EXPECT_NE(*bank.Find("pickup"), *bank.Find("cash"));
    EXPECT_NE(*bank.Find("unlock"), *bank.Find("levelup"));
    EXPECT_GT(bank.Find("levelup")->size(), bank.Find("pickup")->size());
    ASSERT_NE(bank.Find("no such clip"), nullptr);
    EXPECT_FALSE(bank.Find("no such clip")->empty());
}

// Four bars at 120 beats a minute, under the game's sounds, and quiet where it wraps round.
TEST(SoundBank, musicIsAQuietLoopOfFourBarsWithoutAClickWhereItRepeats) {
    const SoundClip music = SoundBank::Music(kRate);
    // Sixteen beats of half a second make 8 s, and the clip holds one sample more.
    EXPECT_EQ(music.size(), static_cast<std::size_t>(8 * kRate) + 1);
    float peak = 0.0f;
    for (const float sample : music) {
        ASSERT_TRUE(std::isfinite(sample));
        peak = std::max(peak, std::abs(sample));
    }
    EXPECT_NEAR(peak, SoundBank::kMusicPeak, 1e-4f);
    EXPECT_LT(std::abs(music.front()), 0.01f);
    EXPECT_LT(std::abs(music.back()), 0.01f);
}

TEST(AudioMixer, loopsTheMusicUnderTheVoicesWhileItIsOnWhateverTheSoundSwitch) {
    AudioMixer mixer;
    mixer.SetMusic(std::make_shared<const SoundClip>(SoundClip{0.1f, 0.2f, 0.3f}));
    // One sample longer than the music, so a single Mix has to wrap.
    std::vector<float> out(4);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "off until switched on";
    mixer.SetMusicOn(true);
    mixer.SetMuted(true);  // the game's sounds off, the music still on
    mixer.Mix(out);
    // Starts at the first sample: the Mix made while the music was off did not move it on.
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[2], 0.3f);
    EXPECT_FLOAT_EQ(out[3], 0.1f) << "it wraps round";
    mixer.SetMuted(false);
    mixer.Play(std::make_shared<const SoundClip>(SoundClip{0.5f}));
    mixer.Mix(out);
    // The Mix before took four samples of a loop of three, so the music goes on at its second: 0.2
    // + 0.5 = 0.7.
    EXPECT_FLOAT_EQ(out[0], 0.7f);
    mixer.SetMusicOn(false);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(AudioMixer, sumsTheVoicesAndDropsThemWhenDone) {
    AudioMixer mixer;
    mixer.Play(std::make_shared<const SoundClip>(SoundClip{0.25f, 0.25f, 0.25f}));
    mixer.Play(std::make_shared<const SoundClip>(SoundClip{0.5f}));
    std::vector<float> out(2);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    // The one-sample voice ended inside this buffer and is already dropped; the other has one
    // sample left.
    EXPECT_EQ(mixer.voiceCount(), 1u);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // Past the end of the last voice the buffer is filled with silence.
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixer, clampsTheSumAndKeepsAtMostItsVoiceCount) {
    AudioMixer mixer;
    for (std::size_t i = 0; i < AudioMixer::kMaxVoices + 3; ++i) {
        mixer.Play(std::make_shared<const SoundClip>(SoundClip{0.5f, 0.5f}));
    }
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxVoices);
    std::vector<float> out(1);
    mixer.Mix(out);
    // Two voices of 0.5 already reach full scale; the rest must not push the sum beyond 1.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(AudioMixer, staysSilentWhileMutedAndDoesNotReplayOldSoundsAfterwards) {
    AudioMixer mixer;
    mixer.SetMuted(true);
    mixer.Play(std::make_shared<const SoundClip>(SoundClip{0.5f, 0.5f}));
    std::vector<float> out(2);
    // A muted Mix writes zeros but still uses up both samples of the voice.
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    mixer.SetMuted(false);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "the voice ran on silently and has ended";
}

class SoundCuesScene : public testing::SceneFixture {};

TEST_F(SoundCuesScene, soundsEachSourceOnceInTheFrameItPlayed) {
    AudioSource& pickup = ObjectWith<AudioSource>("Courier");
    pickup.clip = "pickup";
    AudioSource& cash = ObjectWith<AudioSource>("Car");
    cash.clip = "cash";
    Step();
    SoundCues cues;
    EXPECT_TRUE(cues.Poll(scene()).empty());

    pickup.Play();
    pickup.Play();
    cash.Play();
    // Two plays between polls give one cue, and the cues come in the order the objects were made.
    EXPECT_EQ(cues.Poll(scene()), (std::vector<std::string>{"pickup", "cash"}));
    EXPECT_TRUE(cues.Poll(scene()).empty()) << "nothing new was played";
    cash.Play();
    EXPECT_EQ(cues.Poll(scene()), std::vector<std::string>{"cash"});
}

TEST_F(SoundCuesScene, soundsASourceThatPlayedInTheFrameItAppeared) {
    SoundCues cues;
    Step();
    cues.Poll(scene());
    // The source is made after the last poll, so its first sighting already carries a play, which
    // must count as new and not as the starting point.
    AudioSource& unlock = ObjectWith<AudioSource>("Zone");
    unlock.clip = "unlock";
    unlock.Play();
    EXPECT_EQ(cues.Poll(scene()), std::vector<std::string>{"unlock"});
}

}  // namespace
}  // namespace depot
