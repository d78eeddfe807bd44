#pragma once
// Easing curves for tweens: each maps progress t in [0, 1] to an eased fraction, 0 at t = 0 and
// 1 at t = 1 (back and elastic overshoot in between).
#include <optional>
#include <string_view>

namespace eng {

enum class EaseType {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for progress t (clamped to [0, 1]).
float Ease(EaseType type, float t);

// Reads an easing name as designers and code write it, ignoring case, spaces, dashes and the
// word "ease": "linear", "easeOutExpo", "OutSine", "sine ease-out", "quadratic ease-in",
// "ease-in-out sine", "easeInOutQuad" all parse. The family may be short or long ("quad" or
// "quadratic", "expo" or "exponential", "sine" or "sinusoidal", ...) and comes before or after
// its direction (in, out, in-out). Anything else gives no value.
std::optional<EaseType> EaseFromName(std::string_view name);

}  // namespace eng
