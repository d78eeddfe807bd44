#pragma once
// The one shared random source of the game. Seedable, and the same sequence on every target
// (its own generator, not the standard library's), so a seeded run replays exactly.
#include <cstdint>

namespace eng::Random {

// PCG32 (O'Neill): small state, good statistics, identical on every platform. The seed is
// mixed (SplitMix64) into both the state and the stream first: PCG streams picked straight
// from neighbouring numbers are correlated, and seeds 1, 2, 3 played alike.
class Generator {
  public:
    Generator() = default;  // a fixed sequence, the one an unseeded run draws
    explicit Generator(uint64_t seed);
    uint32_t Next();
    bool operator==(const Generator&) const = default;

  private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
    uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

// Restarts the shared source: the same seed gives the same sequence, bit for bit.
void Seed(uint64_t seed);
// Uniform float in [a, b]; both ends can come out.
float Range(float a, float b);
// Uniform integer in [a, b); b itself never comes out. Returns a when b <= a.
int Range(int a, int b);
// Uniform float in [0, 1].
float Value();
uint32_t NextU32();

}  // namespace eng::Random
