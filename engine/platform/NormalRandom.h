#pragma once
// Normally distributed draws within a range: the range [min, max] is the distribution's
// central 60 % interval (mean at its centre), and a draw outside it is drawn again, so results
// cluster around the centre and never leave the range. A range that cannot be drawn from
// (empty, reversed or not finite) gives its centre without drawing.
#include "engine/platform/Random.h"

namespace engine {

class NormalRandom {
public:
    // z of the 80th percentile of the standard normal: [-z, z] holds 60 % of it.
    static constexpr float kCentral60 = 0.8416212335729143f;

    // Draws from `source` (the engine's shared source by default).
    static float Range(float min, float max);
    static float Range(float min, float max, IRandomSource& source);
    // One standard normal draw (mean 0, deviation 1).
    static float Standard(IRandomSource& source);
};

}  // namespace engine
