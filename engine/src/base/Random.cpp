/*
 * Draws all numbers from one shared generator, so the same seed and order of calls repeat the same
 * results. Without a call to Seed it is seeded from the clock on first use, and CurrentSeed gives
 * the value needed to replay the sequence.
 */
#include "engine/base/Random.h"

#include <chrono>

namespace Engine::Random {

namespace {

// xoshiro256** with a splitmix64 seeder: small, fast and of good quality.
struct Generator {
    std::uint64_t s[4] = {};
    std::uint64_t seed = 0;
};

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void SeedGenerator(Generator& g, std::uint64_t seed) {
    g.seed = seed;
    std::uint64_t x = seed;
    // Each call advances x, and SplitMix maps different inputs to different outputs, so the four
    // words cannot all be zero, a state xoshiro never leaves.
    for (auto& word : g.s) word = SplitMix(x);
}

Generator& Shared() {
    static Generator g = [] {
        Generator fresh;
        auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        SeedGenerator(fresh, static_cast<std::uint64_t>(now));
        return fresh;
    }();
    return g;
}

}  // namespace

void Seed(std::uint64_t seed) { SeedGenerator(Shared(), seed); }

std::uint64_t CurrentSeed() { return Shared().seed; }

std::uint64_t Next() {
    auto& s = Shared().s;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Range(int min, int maxExclusive) {
    // An empty or reversed range gives min and draws nothing, so the sequence does not advance.
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps the draw exactly uniform.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = Next();
    while (r >= limit);
    // For Range(2, 5) the span is 3, so r = 7 gives 2 + 7 % 3 = 3.
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Value() {
    // 24 random bits over [0, 2^24] inclusive, so both 0 and 1 can come out.
    const std::uint64_t r = Next() % ((1ull << 24) + 1);
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

// Unlike in the int version, max itself can come out.
float Range(float min, float max) { return min + (max - min) * Value(); }

std::uint64_t StateDigest() {
    const Generator& g = Shared();
    std::uint64_t digest = 0;
    // Rotating between words makes their order count; no number is drawn.
    for (std::uint64_t word : g.s) digest = Rotl(digest, 17) ^ word;
    return digest;
}

}  // namespace Engine::Random
