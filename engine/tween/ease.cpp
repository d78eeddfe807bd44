/*
 * Turns tween progress into an eased fraction and reads curve names from text. Ease clamps
 * progress once, then builds most curves from a few "in" shapes: mirrored for the out form, or
 * halved and joined by InOutOf for the in-out form. EaseFromName strips a name to a family and a
 * direction, then reaches the enumerator by its offset from the family's in curve, so the table
 * and the enum's order must agree. Nothing here keeps state between calls.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
// The wider constant makes up for InOutOf halving the curve: InBackInOut dips to about -0.2, which
// becomes -0.1, the depth of InBack.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1, with low points at 0, 0.75, 0.9375 and 0.984375. For t = 0.5 the
// second applies: t becomes about -0.045, giving 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The formula gives about 1.0005 at t = 1, so the ends are returned as they are.
    if (t <= 0 || t >= 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

// Both halves reach 0.5 at t = 0.5, where s is -1, so the curve has no jump there.
float InOutElastic(float t) {
    if (t <= 0 || t >= 1) return t;
    const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
    if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * s) / 2;
    return std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
}

// In-out from an in curve: the first half runs it forwards, the second mirrors it.
template <class F>
float InOutOf(F in, float t) {
    // The halves join at 0.5 as long as in(1) is 1. With a square, t = 0.75 gives 1 - 0.25 / 2 =
    // 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InPow(float t, int power) {
    float r = 1;
    for (int i = 0; i < power; ++i)
        r *= t;
    return r;
}

float InExpo(float t) {
    // The power alone would start at 2^-10, about 0.001, instead of 0.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
// Needs t within [-1, 1], or the root is of a negative number; the clamp in Ease ensures it.
float InCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float InBack(float t) {
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float InBackInOut(float t) {
    return (kBackInOut + 1) * t * t * t - kBackInOut * t * t;
}

}  // namespace

float Ease(EaseType type, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto powIn = [](int p) { return [p](float x) { return InPow(x, p); }; };
    // Runs an in curve backwards and upside down: quad at t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    auto out = [t](auto in) { return 1 - in(1 - t); };
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::InSine:
            return 1 - std::cos(t * kPi / 2);
        case EaseType::OutSine:
            return std::sin(t * kPi / 2);
        case EaseType::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case EaseType::InQuad:
            return InPow(t, 2);
        case EaseType::OutQuad:
            return out(powIn(2));
        case EaseType::InOutQuad:
            return InOutOf(powIn(2), t);
        case EaseType::InCubic:
            return InPow(t, 3);
        case EaseType::OutCubic:
            return out(powIn(3));
        case EaseType::InOutCubic:
            return InOutOf(powIn(3), t);
        case EaseType::InQuart:
            return InPow(t, 4);
        case EaseType::OutQuart:
            return out(powIn(4));
        case EaseType::InOutQuart:
            return InOutOf(powIn(4), t);
        case EaseType::InQuint:
            return InPow(t, 5);
        case EaseType::OutQuint:
            return out(powIn(5));
        case EaseType::InOutQuint:
            return InOutOf(powIn(5), t);
        case EaseType::InExpo:
            return InExpo(t);
        case EaseType::OutExpo:
            // Without the test the curve would end at about 0.999.
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case EaseType::InOutExpo:
            return InOutOf(InExpo, t);
        case EaseType::InCirc:
            return InCirc(t);
        case EaseType::OutCirc:
            return out(InCirc);
        case EaseType::InOutCirc:
            return InOutOf(InCirc, t);
        case EaseType::InBack:
            return InBack(t);
        case EaseType::OutBack:
            return out(InBack);
        case EaseType::InOutBack:
            return InOutOf(InBackInOut, t);
        case EaseType::InElastic:
            return 1 - OutElastic(1 - t);
        case EaseType::OutElastic:
            return OutElastic(t);
        case EaseType::InOutElastic:
            return InOutElastic(t);
        case EaseType::InBounce:
            return 1 - OutBounce(1 - t);
        case EaseType::OutBounce:
            return OutBounce(t);
        case EaseType::InOutBounce:
            return InOutOf([](float x) { return 1 - OutBounce(1 - x); }, t);
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

namespace {

struct Family {
    std::string_view alias;
    EaseType in;  // In, Out and InOut follow in that order in EaseType
};

// Longer aliases first, so "quadratic" is not read as "quad" plus a stray "ratic".
constexpr Family kFamilies[] = {
    {"exponential", EaseType::InExpo}, {"sinusoidal", EaseType::InSine},
    {"quadratic", EaseType::InQuad},   {"circular", EaseType::InCirc},
    {"elastic", EaseType::InElastic},  {"quartic", EaseType::InQuart},
    {"quintic", EaseType::InQuint},    {"bounce", EaseType::InBounce},
    {"cubic", EaseType::InCubic},      {"quart", EaseType::InQuart},
    {"quint", EaseType::InQuint},      {"expo", EaseType::InExpo},
    {"sine", EaseType::InSine},        {"quad", EaseType::InQuad},
    {"circ", EaseType::InCirc},        {"back", EaseType::InBack},
};

// "Sine Ease-Out" becomes "sineout": dropping punctuation first lets "ease" be found whatever
// separated the words.
std::string Normalize(std::string_view name) {
    std::string s;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at; (at = s.find("ease")) != std::string::npos;)
        s.erase(at, 4);
    return s;
}

}  // namespace

// "ease-in-out sine" normalizes to "inoutsine"; taking out "sine" leaves "inout", so the result is
// InSine + 2, InOutSine.
std::optional<EaseType> EaseFromName(std::string_view name) {
    std::string s = Normalize(name);
    if (s == "linear") return EaseType::Linear;
    for (const Family& f : kFamilies) {
        const size_t at = s.find(f.alias);
        if (at == std::string::npos) continue;
        s.erase(at, f.alias.size());
        const int base = static_cast<int>(f.in);
        if (s == "in") return f.in;
        if (s == "out") return static_cast<EaseType>(base + 1);
        if (s == "inout") return static_cast<EaseType>(base + 2);
        // The first alias found decides, and what remains must be exactly a direction: "quad"
        // alone leaves nothing and gives no value.
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace eng
