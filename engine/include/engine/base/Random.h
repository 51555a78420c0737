#pragma once
// The one shared uniform random generator of the process. Seeded from the clock at start-up
// unless the command line gives a seed (--seed), so that headless runs are reproducible.
// The draws are computed here, not by <random>'s distributions, so a seed gives the same
// sequence with every standard library.

#include <cstdint>

namespace Engine::Random {

void Seed(std::uint64_t seed);
std::uint64_t CurrentSeed();

// A uniform integer in [min, maxExclusive); returns min when maxExclusive <= min.
int Range(int min, int maxExclusive);
// A uniform float in [min, max], both ends included; min and max may be given in any order.
float Range(float min, float max);
// A uniform float in [0, 1].
float Value();
// 64 raw bits.
std::uint64_t Next();
// A digest of the generator's position in its sequence, without drawing (for state hashes).
std::uint64_t StateDigest();

}  // namespace Engine::Random
