#pragma once
// The mixer's last stage: a look-ahead peak limiter that keeps the summed voices under a
// ceiling without clipping them. The output runs kLookAhead samples behind the input, so the
// gain can start down before a loud sample arrives and let it out exactly at the ceiling; then
// it comes back smoothly. Below the ceiling the gain stays 1 and the sound passes unchanged
// (only late), so a quiet mix is never touched.
//
// How: each sample needs a gain (1, or the ceiling over its level). The lowest need among the
// samples within reach is held, rises back only slowly (the release), and is averaged over the
// last kLookAhead + 1 samples; every value in that average was held while the sample leaving
// now was within reach, so the average is never above what that sample needs. The average
// makes every change of the gain a glide over 1.5 ms, never a step. A constant cost a sample,
// and only the delay while the mix stays under the ceiling.
#include <array>
#include <cstdint>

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
    static constexpr int kWindow = kLookAhead + 1;
    float Step(float in);
    // Nothing loud within reach and the gain back at 1: a block with nothing loud in it only
    // needs its delay.
    bool Idle() const;
    void Delay(float* samples, int count);

    struct Need {
        uint64_t at;  // sample number
        float gain;
    };
    std::array<float, kWindow> pending_{};  // the last kWindow inputs, by sample number
    std::array<float, kWindow> held_{};     // the held need of each of them
    std::array<Need, kWindow> lows_{};      // rising needs within reach, oldest first
    int lowsFront_ = 0;
    int lowsCount_ = 0;
    int slot_ = 0;              // where the next input goes: the sample number modulo kWindow
    uint64_t at_ = 0;           // the next input's sample number
    double heldSum_ = kWindow;  // of held_, which starts at 1 throughout
    float hold_ = 1;
    float gain_ = 1;
    float release_;  // share of the way back up per sample
};

}  // namespace eng::audio
