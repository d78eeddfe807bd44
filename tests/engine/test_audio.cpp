// The mixer under a pile of sounds: it holds a fixed number of voices, giving the oldest
// one-shot's place to a new one but never a tune's, and its limiter keeps any sum under full
// scale with a gain that glides, never a clipped wave. Measured on synthesised buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/limiter.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"

namespace {

using eng::audio::Layer;
using eng::audio::Limiter;
using eng::audio::Mixer;
using eng::audio::Wave;

constexpr int kRate = eng::audio::kSampleRate;

std::vector<float> Sine(float hz, float level, int samples, float phase = 0) {
    std::vector<float> out(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        out[static_cast<size_t>(i)] =
            level * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate + phase);
    return out;
}

std::shared_ptr<eng::audio::AudioClip> Clip(std::vector<float> samples) {
    return std::make_shared<eng::audio::AudioClip>(
        eng::audio::AudioClip{"test", std::move(samples)});
}

// A loud one-shot as the game makes them: a blast of filtered noise over a falling sine.
std::shared_ptr<const eng::audio::AudioClip> Blast(float peak) {
    return std::make_shared<eng::audio::AudioClip>(eng::audio::RenderEffect(
        "blast",
        {{.wave = Wave::Noise, .length = 0.5f, .decay = 0.2f, .lowPass = 3000, .toLowPass = 200},
         {.wave = Wave::Sine, .length = 0.5f, .hz = 90, .toHz = 30, .decay = 0.25f}},
        peak));
}

TEST(LimiterTest, AQuietSignalComesOutUnchangedOnlyLate) {
    std::vector<float> in = Sine(440, 0.8f, 4096);
    std::vector<float> out = in;
    Limiter limiter;
    limiter.Process(out.data(), static_cast<int>(out.size()));
    for (size_t i = 0; i < Limiter::kLookAhead; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    for (size_t i = Limiter::kLookAhead; i < out.size(); ++i)
        ASSERT_EQ(out[i], in[i - Limiter::kLookAhead]) << i;
}

TEST(LimiterTest, ALoudSumStaysUnderTheCeilingWithAGlidingGainAndRecovers) {
    // Sixteen tones of 0.4 each (peaks near 6.4) for half a second, then a quiet tone.
    const int loud = kRate / 2, quiet = kRate / 2;
    std::vector<float> in(static_cast<size_t>(loud + quiet), 0.0f);
    for (int v = 0; v < 16; ++v) {
        const std::vector<float> tone =
            Sine(110.0f * static_cast<float>(v + 1), 0.4f, loud, static_cast<float>(v));
        for (int i = 0; i < loud; ++i)
            in[static_cast<size_t>(i)] += tone[static_cast<size_t>(i)];
    }
    const std::vector<float> after = Sine(300, 0.3f, quiet);
    std::copy(after.begin(), after.end(), in.begin() + loud);

    std::vector<float> out = in;
    Limiter limiter;
    for (size_t at = 0; at < out.size(); at += 512)  // in blocks, as a device asks for them
        limiter.Process(out.data() + at, static_cast<int>(std::min<size_t>(512, out.size() - at)));

    float peak = 0, steepest = 0, lastGain = 1;
    for (size_t i = Limiter::kLookAhead; i < out.size(); ++i) {
        peak = std::max(peak, std::fabs(out[i]));
        const float x = in[i - Limiter::kLookAhead];
        if (std::fabs(x) < 0.05f) continue;  // the gain reads badly off tiny samples
        const float gain = out[i] / x;
        ASSERT_GT(gain, 0.0f) << i;  // never folded or flipped
        steepest = std::max(steepest, std::fabs(gain - lastGain));
        lastGain = gain;
    }
    EXPECT_LE(peak, Limiter::kCeiling);
    EXPECT_GT(peak, 0.8f) << "the loud part is still loud";
    // Clipping would swing the gain within every cycle; a limiter moves it in small steps.
    EXPECT_LT(steepest, 0.05f);
    EXPECT_GT(limiter.Gain(), 0.99f) << "the quiet tone is back at its own level";
}

class MixerVoices : public testing::Test {
  protected:
    void SetUp() override {
        channel_ = mixer_.AddChannel();
        Render(2 * kRate);  // whatever ran before has left the limiter
    }
    void TearDown() override {
        mixer_.RemoveChannel(channel_);
        mixer_.SetMaxVoices(Mixer::kDefaultMaxVoices);
    }
    void Render(int samples) {
        std::vector<float> out(static_cast<size_t>(samples));
        for (int at = 0; at < samples; at += 1024)
            mixer_.Render(out.data() + at, std::min(1024, samples - at));
    }

    Mixer& mixer_ = Mixer::Get();
    int channel_ = 0;
};

TEST_F(MixerVoices, TheOldestEffectGivesWayButTheTuneNever) {
    ASSERT_EQ(mixer_.Voices(), 0u);
    auto tune = Clip(Sine(220, 0.2f, kRate));
    ASSERT_TRUE(mixer_.Play(channel_, tune, true));
    const uint64_t takenBefore = mixer_.VoicesTaken();
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(mixer_.Play(channel_, Blast(0.6f), false)) << i;
    EXPECT_EQ(mixer_.Voices(), Mixer::kDefaultMaxVoices);
    EXPECT_EQ(mixer_.VoicesTaken() - takenBefore, 40 + 1 - Mixer::kDefaultMaxVoices);

    Render(kRate * 3 / 5);  // every effect has ended; the tune loops on
    EXPECT_EQ(mixer_.Voices(), 1u);
    EXPECT_GT(mixer_.LastPeak(), 0.15f);

    // Loops only: no place is taken from a tune, and the effect is refused.
    mixer_.SetMaxVoices(1);
    EXPECT_FALSE(mixer_.Play(channel_, Blast(0.6f), false));
    EXPECT_EQ(mixer_.Voices(), 1u);
}

TEST_F(MixerVoices, TwentyLoudEffectsAtOnceNeverClip) {
    mixer_.ResetPeak();
    for (int i = 0; i < 20; ++i)
        mixer_.Play(channel_, Blast(0.9f), false);
    Render(kRate / 2);
    EXPECT_LE(mixer_.MaxPeak(), Limiter::kCeiling);
    EXPECT_GT(mixer_.MaxPeak(), 0.8f);
}

TEST_F(MixerVoices, ATakenEffectFadesOutInsteadOfStopping) {
    mixer_.SetMaxVoices(1);
    mixer_.Play(channel_, Clip(std::vector<float>(static_cast<size_t>(kRate), 0.5f)), false);
    Render(256);
    mixer_.Play(channel_, Clip(std::vector<float>(static_cast<size_t>(kRate), 0.0f)), false);
    std::vector<float> out(512);
    mixer_.Render(out.data(), 512);
    // Out of the limiter's delay: first the old level, then a ramp down to the new silence.
    float steepest = 0;
    for (size_t i = 1; i < out.size(); ++i)
        steepest = std::max(steepest, std::fabs(out[i] - out[i - 1]));
    EXPECT_NEAR(out[0], 0.5f, 1e-3f);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_LT(steepest, 0.01f);
}

}  // namespace
