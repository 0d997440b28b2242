#pragma once
// Seedable uniform generators with the engine's ranges: an int range excludes its max ((n, n)
// gives n), a float range includes both ends. `Random` is the engine's shared generator;
// `RandomGenerator` objects are separate streams where a feature needs its own.
#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    uint64_t NextU64();
    // [0, 1], both ends included.
    float Value();
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);

private:
    uint64_t m_State[4];
};

// Source of uniform numbers that game code can take as a parameter, so tests can script it.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    virtual float Range(float minInclusive, float maxInclusive) = 0;
    virtual float Value() = 0;
};

class Random {
public:
    static void InitState(uint64_t seed) { Generator().Seed(seed); }
    static int Range(int minInclusive, int maxExclusive) { return Source().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return Source().Range(minInclusive, maxInclusive); }
    static float Value() { return Source().Value(); }
    static RandomGenerator& Generator();
    // The source behind the static calls: the shared generator unless a test installs one.
    static IRandomSource& Source();
    static void SetSource(IRandomSource* source);
};

}  // namespace engine
