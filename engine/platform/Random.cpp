/*
 * Produces uniform random numbers with xoshiro256**, whose four state words are filled from a
 * single seed. Static calls on Random go to the installed source, or else through GeneratorSource
 * to the shared generator. InitState reseeds only that generator, not an installed source.
 */
#include "engine/platform/Random.h"

#include <cmath>

namespace engine {
namespace {
// The caller's counter advances on each call, so one seed yields four different words. The mixing
// is one-to-one, so they cannot all be zero, a state xoshiro would never leave.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

class GeneratorSource : public IRandomSource {
public:
    int Range(int a, int b) override { return Random::Generator().Range(a, b); }
    float Range(float a, float b) override { return Random::Generator().Range(a, b); }
    float Value() override { return Random::Generator().Value(); }
};
IRandomSource* g_Source = nullptr;
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : m_State) s = SplitMix(x);
}

uint64_t RandomGenerator::NextU64() {
    // xoshiro256**
    const uint64_t result = Rotl(m_State[1] * 5, 7) * 9;
    const uint64_t t = m_State[1] << 17;
    m_State[2] ^= m_State[0];
    m_State[3] ^= m_State[1];
    m_State[1] ^= m_State[2];
    m_State[0] ^= m_State[3];
    m_State[2] ^= t;
    m_State[3] = Rotl(m_State[3], 45);
    return result;
}

uint32_t RandomGenerator::NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }

float RandomGenerator::Value() {
    // 24 bits over (2^24 - 1) steps, so 0 and 1 are both reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the full int range does not fit an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw unbiased.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

RandomGenerator& Random::Generator() {
    // The fixed seed gives the same sequence in each run until InitState is called.
    static RandomGenerator g(0x5EED5EEDull);
    return g;
}

IRandomSource& Random::Source() {
    static GeneratorSource shared;
    return g_Source ? *g_Source : shared;
}

// The source is not owned and must outlive its use; null returns to the shared generator.
void Random::SetSource(IRandomSource* source) { g_Source = source; }

}  // namespace engine
