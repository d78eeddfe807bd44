#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace eng::audio {

Limiter::Limiter(float releaseSeconds, float sampleRate)
    : release_(1.0f - std::exp(-1.0f / (releaseSeconds * sampleRate))) {
    needs_.fill(1.0f);
}

void Limiter::Process(float* samples, int count) {
    for (int i = 0; i < count; ++i)
        samples[i] = Step(samples[i]);
}

float Limiter::Step(float in) {
    const float out = pending_[head_];
    const float outNeed = needs_[head_];
    if (outNeed < 1.0f) --loud_;
    const float level = std::fabs(in);
    const float need = level > kCeiling ? kCeiling / level : 1.0f;
    if (need < 1.0f) ++loud_;
    pending_[head_] = in;
    needs_[head_] = need;
    head_ = (head_ + 1) % kLookAhead;

    if (loud_ == 0 && outNeed >= 1.0f) {
        gain_ += (1.0f - gain_) * release_;
        return out * gain_;
    }
    // The steepest straight descent that any sample still on its way asks for: the one leaving
    // now must leave at its own gain, the one k steps behind it within k + 1 steps.
    float slope = gain_ - outNeed;
    float lowest = outNeed;
    for (int k = 0; k < kLookAhead; ++k) {
        const float n = needs_[(head_ + k) % kLookAhead];
        lowest = std::min(lowest, n);
        slope = std::max(slope, (gain_ - n) / static_cast<float>(k + 2));
    }
    if (slope > 0)
        gain_ -= slope;
    else
        gain_ += (lowest - gain_) * release_;
    // Rounding must not let a sample through above the ceiling.
    return std::clamp(out * std::min(gain_, outNeed), -kCeiling, kCeiling);
}

}  // namespace eng::audio
