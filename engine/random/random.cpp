#include "engine/random/random.h"

namespace eng::Random {
namespace {

// PCG32 (O'Neill): small state, good statistics, identical on every platform.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31u));
    }
};
Pcg32 g_rng;

}  // namespace

void Seed(uint64_t seed) {
    g_rng.state = 0;
    g_rng.inc = (seed << 1u) | 1u;
    g_rng.Next();
    g_rng.state += 0x853c49e6748fea9bULL ^ seed;
    g_rng.Next();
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
