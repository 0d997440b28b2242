#pragma once
// In-place shuffle of any indexable list, with a generator of its own so shuffles never move
// the engine's shared random stream.
#include <cstddef>
#include <utility>

#include "engine/platform/Random.h"

class ListExtension {
public:
    // The classic shuffle from the end: every order equally likely; a list of 0 or 1 elements
    // is left alone and draws nothing.
    template <class List>
    static void Shuffle(List& list) {
        engine::RandomGenerator& random = Rng();
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = random.Range(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    // The shuffle's generator, seeded from the clock when first used.
    static engine::RandomGenerator& Rng();
};
