#include "engine/random/random.h"

#include "engine/statics/statics.h"

namespace eng::Random {
namespace {

// One SplitMix64 step: neighbouring inputs give unrelated outputs.
uint64_t SplitMix64(uint64_t& x) {
    x += 0x9e3779b97f4a7c15ULL;
    uint64_t z = x;
    z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31u);
}

Generator g_rng;

const StaticsOwner kStatics{
    StaticVar(StaticKind::Setup, "eng::Random::g_rng", g_rng, "the unseeded sequence",
              "the shared random source, seeded at start; a reload draws on where it stands"),
};

}  // namespace

Generator::Generator(uint64_t seed) : state_(0) {
    const uint64_t start = SplitMix64(seed);
    inc_ = (SplitMix64(seed) << 1u) | 1u;
    Next();
    state_ += start;
    Next();
}

uint32_t Generator::Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31u));
}

void Seed(uint64_t seed) {
    g_rng = Generator(seed);
}

uint32_t NextU32() {
    return g_rng.Next();
}

float Value() {
    // 24 random bits over 2^24 - 1 steps: exact floats from 0 to 1, both included.
    return static_cast<float>(g_rng.Next() >> 8) / 16777215.0f;
}

float Range(float a, float b) {
    return a + (b - a) * Value();
}

int Range(int a, int b) {
    if (b <= a) return a;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Multiply-shift maps 32 random bits onto the span without the modulo's bias clumping.
    uint64_t pick = (static_cast<uint64_t>(g_rng.Next()) * span) >> 32;
    return static_cast<int>(a + static_cast<int64_t>(pick));
}

}  // namespace eng::Random
