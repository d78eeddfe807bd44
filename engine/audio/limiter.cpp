#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace eng::audio {

Limiter::Limiter(float releaseSeconds, float sampleRate)
    : release_(1.0f - std::exp(-1.0f / (releaseSeconds * sampleRate))) {
    held_.fill(1.0f);
}

void Limiter::Process(float* samples, int count) {
    if (Idle()) {
        float loudest = 0;
        for (int i = 0; i < count; ++i)
            loudest = std::max(loudest, std::fabs(samples[i]));
        if (loudest <= kCeiling) {
            Delay(samples, count);
            return;
        }
    }
    for (int i = 0; i < count; ++i)
        samples[i] = Step(samples[i]);
}

bool Limiter::Idle() const {
    const bool quietAhead = lowsCount_ == 0 || lows_[static_cast<size_t>(lowsFront_)].gain >= 1;
    return quietAhead && hold_ == 1.0f && heldSum_ > kWindow - 1e-6;
}

void Limiter::Delay(float* samples, int count) {
    for (int i = 0; i < count; ++i) {
        pending_[static_cast<size_t>(slot_)] = samples[i];
        slot_ = slot_ + 1 == kWindow ? 0 : slot_ + 1;
        samples[i] = pending_[static_cast<size_t>(slot_)];
    }
    at_ += static_cast<uint64_t>(count);
    // Every need within reach was 1: one entry stands for them all.
    held_.fill(1.0f);
    heldSum_ = kWindow;
    gain_ = 1;
    if (count > 0) {
        lowsFront_ = 0;
        lowsCount_ = 1;
        lows_[0] = {at_ - 1, 1.0f};
    }
}

float Limiter::Step(float in) {
    const auto slot = static_cast<size_t>(slot_);
    const float level = std::fabs(in);
    const float need = level > kCeiling ? kCeiling / level : 1.0f;

    // The lowest need among the last kWindow samples: a queue of needs that rise from its
    // front, so the front is the lowest and each need joins and leaves it once. The one that
    // fell out of reach leaves first, so the queue never holds more than kWindow.
    if (lowsCount_ > 0 && at_ >= kWindow &&
        lows_[static_cast<size_t>(lowsFront_)].at <= at_ - kWindow) {
        lowsFront_ = lowsFront_ + 1 == kWindow ? 0 : lowsFront_ + 1;
        --lowsCount_;
    }
    auto wrap = [](int i) { return static_cast<size_t>(i >= kWindow ? i - kWindow : i); };
    while (lowsCount_ > 0 && lows_[wrap(lowsFront_ + lowsCount_ - 1)].gain >= need)
        --lowsCount_;
    lows_[wrap(lowsFront_ + lowsCount_)] = {at_, need};
    ++lowsCount_;
    const float lowest = lows_[static_cast<size_t>(lowsFront_)].gain;

    // Down at once, back up slowly; never above the lowest need within reach.
    hold_ = lowest < hold_ ? lowest : hold_ + (lowest - hold_) * release_;
    if (hold_ > 0.99999f && lowest >= 1.0f) hold_ = 1.0f;
    heldSum_ += hold_ - held_[slot];
    held_[slot] = hold_;
    pending_[slot] = in;
    ++at_;
    slot_ = slot_ + 1 == kWindow ? 0 : slot_ + 1;

    gain_ = static_cast<float>(heldSum_ / kWindow);
    const float out = pending_[static_cast<size_t>(slot_)];  // kLookAhead samples ago
    // Rounding must not let a sample through above the ceiling.
    return std::clamp(out * gain_, -kCeiling, kCeiling);
}

}  // namespace eng::audio
