/*
 * Supplies the shuffle's generator, created once and seeded with the raw bits of the current UTC
 * time.
 */
#include "foundation/ListExtension.h"

#include <cstdint>
#include <cstring>

#include "engine/platform/Clock.h"

engine::RandomGenerator& ListExtension::Rng() {
    static engine::RandomGenerator rng([] {
        const double now = engine::Clock::UtcNow();
        uint64_t bits = 0;
        std::memcpy(&bits, &now, sizeof bits);
        return bits;
    }());
    return rng;
}
