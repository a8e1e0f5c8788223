/*
 * Checks the seeded random generator by drawing many times and comparing tallies with the expected
 * shares. Most tests build a local generator from a fixed seed, so a run gives the same draws
 * every time and a tolerance that holds once keeps holding. The last two compare whole sequences
 * instead: equal seeds must agree, reseeding must start over, and one recorded sequence must stay
 * as it is. Changing a seed or the order of calls therefore changes which numbers the bounds are
 * tested against.
 */
#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace engine {
namespace {

constexpr int kDraws = 20000;

// Tallies the draws by offset from the minimum, so a value that never came up leaves a zero
// behind.
TEST(Random, IntRangeCoversEveryValueButNeverTheTop) {
    const struct {
        int min;
        int max;
    } ranges[] = {{0, 10}, {-3, 2}, {5, 6}, {0, 100}};
    Random random(7);
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << "range(" << r.min << ", " << r.max << ")");
        std::vector<int> seen(static_cast<std::size_t>(r.max - r.min), 0);
        for (int i = 0; i < kDraws; ++i) {
            const int v = random.range(r.min, r.max);
            // These two must stop the test, not merely report, because the value becomes an index
            // just below.
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.max);
            ++seen[static_cast<std::size_t>(v - r.min)];
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << "some value never came up";
    }
}

TEST(Random, EmptyIntRangeGivesItsMinimum) {
    Random random(1);
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 3), 5);
}

TEST(Random, WideIntRangeHasNoModuloBias) {
    // Reducing 32 random bits by modulo would put half of all draws in the lowest third of this
    // range instead of a third.
    Random random(11);
    // This is -2^30. The third runs from -2^31 up to it, 2^30 of the 3 * 2^30 values.
    const int lowThirdEnd = INT_MIN + (1 << 30);
    int low = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int v = random.range(INT_MIN, 1 << 30);  // -2^31 .. 2^30: 3 * 2^30 values
        ASSERT_LT(v, 1 << 30);
        if (v < lowThirdEnd) ++low;
    }
    // With 20000 draws the standard error is about 0.0033, so 0.02 leaves ample room while a share
    // of one half still fails.
    EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3.0, 0.02);

    // The full int span must not overflow either way.
    bool negative = false, positive = false;
    // The span is 2^32 - 1, more than an int holds. Both signs must turn up among the draws.
    for (int i = 0; i < 100; ++i) {
        const int v = random.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeStaysWithinItsEndsInEitherOrder) {
    Random random(3);
    const struct {
        float a;
        float b;
    } ranges[] = {{-2.5f, 4.0f}, {3.0f, -1.0f}, {0.0f, 1e-6f}, {2.0f, 2.0f}};
    for (const auto& r : ranges) {
        const float lo = std::min(r.a, r.b), hi = std::max(r.a, r.b);
        // Started at the opposite ends so that the first draw moves both. For {2, 2} everything
        // collapses to 2.
        float smallest = hi, largest = lo;
        for (int i = 0; i < kDraws; ++i) {
            const float v = random.range(r.a, r.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // The draws reach close to both ends, not just one side.
        EXPECT_LE(smallest, lo + (hi - lo) * 0.01f);
        EXPECT_GE(largest, hi - (hi - lo) * 0.01f);
    }
}

TEST(Random, ValueIsEvenOverTheUnitInterval) {
    Random random(5);
    std::array<int, 10> buckets{};
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // A value of exactly 1 is allowed and would give index 10, so it is counted in the last
        // bucket.
        ++buckets[std::min(static_cast<std::size_t>(v * 10.0f), buckets.size() - 1)];
    }
    for (const int count : buckets) EXPECT_NEAR(count, kDraws / 10, kDraws / 50);
}

TEST(Random, InsideUnitCircleIsEvenOverTheDisc) {
    Random random(9);
    int inner = 0;  // within radius 0.5: a quarter of the area
    std::array<int, 4> quadrants{};
    for (int i = 0; i < kDraws; ++i) {
        const Vec2 p = random.insideUnitCircle();
        ASSERT_LE(p.length(), 1.0f);
        if (p.length() <= 0.5f) ++inner;
        // The sign of x gives 0 or 1 and that of y 0 or 2: both negative lands in quadrant 3.
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
    }
    // A random angle and radius would put half of them there.
    EXPECT_NEAR(static_cast<double>(inner) / kDraws, 0.25, 0.02);
    for (const int count : quadrants) EXPECT_NEAR(count, kDraws / 4, kDraws / 40);
}

TEST(Random, ChanceMatchesItsProbability) {
    Random random(13);
    int hits = 0;
    for (int i = 0; i < kDraws; ++i) {
        // At or below 0 and at 1 the answer must be certain, so these are asserted on every round.
        ASSERT_FALSE(random.chance(0.0f));
        ASSERT_FALSE(random.chance(-1.0f));
        ASSERT_TRUE(random.chance(1.0f));
        if (random.chance(0.25f)) ++hits;
    }
    EXPECT_NEAR(static_cast<double>(hits) / kDraws, 0.25, 0.02);
}

// Mixes the kinds of draw, 200 values in all, so that two sequences match only if each kind uses
// up the generator in the same way.
std::vector<float> drawMixed(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(random.range(0, 1000)));
        out.push_back(random.range(-5.0f, 5.0f));
        out.push_back(random.insideUnitCircle().x);
        out.push_back(random.chance(0.5f) ? 1.0f : 0.0f);
    }
    return out;
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), other(43);
    const std::vector<float> first = drawMixed(a);
    EXPECT_EQ(drawMixed(b), first);
    EXPECT_NE(drawMixed(other), first);
    // The generator is 200 values into its sequence here; anything kept across the reseed would
    // show as a difference.
    a.reseed(42);
    EXPECT_EQ(drawMixed(a), first);

    defaultRandom().reseed(42);
    EXPECT_EQ(drawMixed(defaultRandom()), first);
}

TEST(Random, SequenceForASeedIsPinned) {
    // Recorded balance runs replay from a seed; a change here changes every one of them.
    Random random(2024);
    std::vector<int> draws;
    // The draws must be made one after another with this same range, as the recorded list depends
    // on both.
    for (int i = 0; i < 6; ++i) draws.push_back(random.range(0, 1000));
    EXPECT_EQ(draws, (std::vector<int>{588, 757, 699, 738, 188, 595}));
}

}  // namespace
}  // namespace engine
