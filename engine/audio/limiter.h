#pragma once
// The mixer's last stage: a look-ahead peak limiter that keeps the summed voices under a
// ceiling without clipping them. The output runs kLookAhead samples behind the input; when a
// loud sample is on its way, the gain glides down in a straight line so that the sample leaves
// at the ceiling, then recovers smoothly. Below the ceiling the gain stays 1 and the sound
// passes unchanged (only delayed), so a quiet mix is never touched.
#include <array>

namespace eng::audio {

class Limiter {
  public:
    // About 1.5 ms at 44.1 kHz: long enough for a gain change not to be heard as a click,
    // short enough that nobody hears the delay.
    static constexpr int kLookAhead = 64;
    // Just under full scale (-1 dB), so that a converter's own rounding never reaches it.
    static constexpr float kCeiling = 0.89f;

    explicit Limiter(float releaseSeconds = 0.1f, float sampleRate = 44100.0f);

    // Limits `count` samples in place; each comes out kLookAhead samples later.
    void Process(float* samples, int count);
    // The gain applied to the last sample that came out.
    float Gain() const { return gain_; }

  private:
    float Step(float in);

    std::array<float, kLookAhead> pending_{};  // samples on their way out, oldest at head_
    std::array<float, kLookAhead> needs_{};    // the gain each of them needs, 1 or less
    int head_ = 0;
    int loud_ = 0;  // pending samples over the ceiling
    float gain_ = 1;
    float release_;  // share of the way back to the needed gain per sample
};

}  // namespace eng::audio
