/*
 * Checks NormalRandom::Range both statistically, with a seeded generator, and at its edges, with a
 * source that returns one constant. Both reach it through IRandomSource.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/NormalRandom.h"

using namespace engine;

namespace {

class FixedSource : public IRandomSource {
public:
    float value = 0.5f;
    // Counts calls to Value only, which shows whether a result needed any randomness.
    int draws = 0;
    int Range(int a, int) override { return a; }
    float Range(float a, float) override { return a; }
    float Value() override {
        ++draws;
        return value;
    }
};

TEST(NormalRandomTest, StaysInsideAndClustersAroundTheCentre) {
    RandomGenerator gen(7);
    struct GenSource : IRandomSource {
        // Not owned, and must be set before the first draw.
        RandomGenerator* g;
        int Range(int a, int b) override { return g->Range(a, b); }
        float Range(float a, float b) override { return g->Range(a, b); }
        float Value() override { return g->Value(); }
    } src;
    src.g = &gen;
    const int n = 20000;
    double sum = 0;
    int inner = 0;  // within the central 20 % of the range
    for (int i = 0; i < n; ++i) {
        float v = NormalRandom::Range(80.f, 120.f, src);
        ASSERT_GE(v, 80.f);
        ASSERT_LE(v, 120.f);
        sum += v;
        // 4 either side of 100 is 8 of the 40 units.
        inner += std::fabs(v - 100.f) <= 4.f;
    }
    EXPECT_NEAR(sum / n, 100.0, 0.3);
    // Normal with the range as its 60 % interval, cut to the range: P(|z| <= 0.168) / 0.6.
    EXPECT_NEAR(double(inner) / n, 0.1336 / 0.6, 0.015);
}

TEST(NormalRandomTest, ImpossibleRangesGiveTheirCentre) {
    FixedSource src;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // A reversed range gives its midpoint, (10 + 2) / 2 = 6, while a non-finite bound gives 0.
        float min, max, expect;
    } cases[] = {{5, 5, 5}, {0, 0, 0}, {10, 2, 6}, {-inf, 1, 0}, {std::nanf(""), 1, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NormalRandom::Range(c.min, c.max, src), c.expect) << c.min;
    EXPECT_EQ(src.draws, 0);
}

TEST(NormalRandomTest, ASourceStuckOutsideEndsAtTheCentre) {
    FixedSource src;
    src.value = 0.f;  // the far tail every time
    // Returning at all shows that redrawing is bounded.
    EXPECT_FLOAT_EQ(NormalRandom::Range(0.f, 1.f, src), 0.5f);
}

}  // namespace
