/*
 * Checks the random generator in two ways: exact values pinned for known seeds, and statistics
 * over many draws for ranges and shapes. The seeds are fixed, so each run sees the same numbers
 * and the tolerances cannot fail by chance. The global source is one shared generator, which its
 * test reseeds before each sequence it compares.
 */
#include "engine/platform/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Takes the generator by reference, so the draws move the caller's sequence on.
std::vector<uint32_t> Draw(Random& random, int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextUInt());
    return values;
}

TEST(RandomTest, MatchesThePublishedPcg32Sequence) {
    // pcg32_srandom_r(42, 54), the reference implementation's demonstration.
    Random random(42);
    EXPECT_THAT(Draw(random, 6), ::testing::ElementsAre(0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u,
                                                         0xbfa4784bu, 0xcbed606eu));
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(1);
    Random b;
    b.Seed(1);
    EXPECT_EQ(a.NextUInt(), 0x9b6bdda9u);  // the first value for seed 1, pinned across platforms
    // Skips the value already taken from a, so both generators stand at the same position for the
    // comparison.
    b.NextUInt();
    EXPECT_EQ(Draw(a, 100), Draw(b, 100));

    Random c(2);
    a.Seed(1);
    EXPECT_NE(Draw(a, 4), Draw(c, 4));
    a.Seed(1);
    EXPECT_EQ(a.NextUInt(), 0x9b6bdda9u);  // reseeding restarts the sequence
}

TEST(RandomTest, GlobalSourceIsReproducibleOnceSeeded) {
    Random::Global().Seed(77);
    const std::vector<uint32_t> first = Draw(Random::Global(), 10);
    Random::Global().Seed(77);
    EXPECT_EQ(Draw(Random::Global(), 10), first);
    Random local(77);
    EXPECT_EQ(Draw(local, 10), first);
}

TEST(RandomTest, ValueCoversTheUnitIntervalWithoutReachingOne) {
    Random random(5);
    float low = 1.0f, high = 0.0f;
    double sum = 0.0;
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_NEAR(sum / count, 0.5, 0.01);
}

TEST(RandomTest, FloatRangeStaysWithinItsBounds) {
    struct Case {
        float min, max;
    };
    // Includes reversed bounds, two neighbouring floats with nothing between them, and a span
    // whose width overflows a float.
    const Case cases[] = {{-3.0f, 5.0f}, {10.0f, 10.5f}, {5.0f, -3.0f}, {1.0f, std::nextafter(1.0f, 2.0f)},
                          {-3.4028235e38f, 3.4028235e38f}};
    Random random(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << " .. " << c.max);
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        for (int i = 0; i < 20000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            // The excluded end is the second argument, even when it is the smaller: for 5 to -3 it
            // is -3.
            ASSERT_NE(v, c.max) << "the upper end is excluded";
        }
    }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, IntRangeHitsEveryValueEvenlyAndNeverTheEnd) {
    Random random(11);
    std::vector<int> hits(7, 0);
    const int count = 70000;
    for (int i = 0; i < count; ++i) {
        const int v = random.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        // Shifts -3..3 to the indices 0..6.
        ++hits[v + 3];
    }
    // Each value is expected 10000 times, give or take 500.
    for (int h : hits) EXPECT_NEAR(h, count / 7, count / 7 / 20);

    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(random.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int.
        const int full = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(full, INT_MAX);
    }
}

TEST(RandomTest, PointsLieInOrOnTheUnitShapesAndSpreadEvenly) {
    Random random(13);
    const int count = 20000;
    Vector3 sumInside{}, sumOn{};
    double sumRadius = 0.0;
    for (int i = 0; i < count; ++i) {
        const Vector3 in = random.insideUnitSphere();
        const Vector3 on = random.onUnitSphere();
        const Vector2 disc = random.insideUnitCircle();
        const float inLength = std::sqrt(in.x * in.x + in.y * in.y + in.z * in.z);
        ASSERT_LE(inLength, 1.0f);
        ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-6f);
        ASSERT_LE(disc.x * disc.x + disc.y * disc.y, 1.0f);
        sumInside += in;
        sumOn += on;
        sumRadius += inLength;
    }
    // Even spreading cancels out, so each mean coordinate is near 0; a bias towards one side would
    // shift it.
    for (float c : {sumInside.x, sumInside.y, sumInside.z, sumOn.x, sumOn.y, sumOn.z}) EXPECT_NEAR(c / count, 0.0f, 0.02f);
    // Uniform in the ball: the mean distance from the centre is 3/4.
    EXPECT_NEAR(sumRadius / count, 0.75, 0.01);
}

}  // namespace
}  // namespace engine
