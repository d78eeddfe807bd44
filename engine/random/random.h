#pragma once
// The one shared random source of the game. Seedable, and the same sequence on every target
// (its own generator, not the standard library's), so a seeded run replays exactly.
#include <cstdint>

namespace eng::Random {

void Seed(uint64_t seed);
// Uniform float in [a, b]; both ends can come out.
float Range(float a, float b);
// Uniform integer in [a, b); b itself never comes out. Returns a when b <= a.
int Range(int a, int b);
// Uniform float in [0, 1].
float Value();
uint32_t NextU32();

}  // namespace eng::Random
