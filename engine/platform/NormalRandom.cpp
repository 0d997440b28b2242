#include "engine/platform/NormalRandom.h"

#include <cmath>

namespace engine {

float NormalRandom::Standard(IRandomSource& source) {
    // Box-Muller; u1 is kept off 0 so the logarithm stays finite.
    float u1 = source.Value();
    float u2 = source.Value();
    if (u1 < 1e-7f) u1 = 1e-7f;
    return std::sqrt(-2.f * std::log(u1)) * std::cos(6.2831853f * u2);
}

float NormalRandom::Range(float min, float max) { return Range(min, max, Random::Source()); }

float NormalRandom::Range(float min, float max, IRandomSource& source) {
    float centre = 0.5f * (min + max);
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min)) return std::isfinite(centre) ? centre : 0.f;
    float sigma = 0.5f * (max - min) / kCentral60;
    // 60 % of draws land inside, so this ends quickly; the bound only guards a source that
    // keeps answering the same outside value (a scripted test source).
    for (int i = 0; i < 1000; ++i) {
        float v = centre + sigma * Standard(source);
        if (v >= min && v <= max) return v;
    }
    return centre;
}

}  // namespace engine
