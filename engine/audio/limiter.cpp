#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace eng::audio {

Limiter::Limiter(float releaseSeconds, float sampleRate)
    : release_(1.0f - std::exp(-1.0f / (releaseSeconds * sampleRate))) {
    held_.fill(1.0f);
}

void Limiter::Process(float* samples, int count) {
    for (int i = 0; i < count; ++i)
        samples[i] = Step(samples[i]);
}

float Limiter::Step(float in) {
    const auto slot = static_cast<size_t>(at_ % kWindow);
    const float level = std::fabs(in);
    const float need = level > kCeiling ? kCeiling / level : 1.0f;

    // The lowest need among the last kWindow samples: a queue of needs that rise from its
    // front, so the front is the lowest and each need joins and leaves it once. The one that
    // fell out of reach leaves first, so the queue never holds more than kWindow.
    if (lowsCount_ > 0 && at_ >= kWindow &&
        lows_[static_cast<size_t>(lowsFront_)].at <= at_ - kWindow) {
        lowsFront_ = (lowsFront_ + 1) % kWindow;
        --lowsCount_;
    }
    while (lowsCount_ > 0 &&
           lows_[static_cast<size_t>((lowsFront_ + lowsCount_ - 1) % kWindow)].gain >= need)
        --lowsCount_;
    lows_[static_cast<size_t>((lowsFront_ + lowsCount_) % kWindow)] = {at_, need};
    ++lowsCount_;
    const float lowest = lows_[static_cast<size_t>(lowsFront_)].gain;

    // Down at once, back up slowly; never above the lowest need within reach.
    hold_ = lowest < hold_ ? lowest : hold_ + (lowest - hold_) * release_;
    if (hold_ > 0.99999f && lowest >= 1.0f) hold_ = 1.0f;
    heldSum_ += hold_ - held_[slot];
    held_[slot] = hold_;
    pending_[slot] = in;
    ++at_;

    gain_ = static_cast<float>(heldSum_ / kWindow);
    const float out = pending_[static_cast<size_t>(at_ % kWindow)];  // kLookAhead samples ago
    // Rounding must not let a sample through above the ceiling.
    return std::clamp(out * gain_, -kCeiling, kCeiling);
}

}  // namespace eng::audio
