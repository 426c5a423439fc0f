/*
 * Checks the double-precision vectors: cutting to a step, normalising, products and distances, and
 * the conversions to and from the single-precision types. The truncation cases run through the
 * three- and the two-component version, so the two must agree.
 */
#include "engine/math/DoubleVector.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// An input, the step, and the result expected for each component.
struct TruncateCase {
    DoubleVector3 value;
    double step;
    DoubleVector3 truncated;
};

TEST(DoubleVectorTruncate, CutsEachComponentToAWholeMultipleOfTheStep) {
    const TruncateCase cases[] = {
        {{12.7, -3.4, 1e7 + 0.3}, 1.0, {12.0, -3.0, 1e7}},
        {{12.7, -3.4, 0.0}, 2.5, {12.5, -2.5, 0.0}},  // towards zero, as fmod does
        {{149597870700.0 + 123.0, -6371000.0 - 4999.0, 5000.0}, 5000.0, {149597870000.0, -6375000.0, 5000.0}},
        {{0.25, -0.25, 7.0}, 0.5, {0.0, 0.0, 7.0}},
    };
    for (const auto& c : cases) {
        // With step 5000, -6375999 becomes -6375000: the remainder is dropped towards zero, not
        // down to -6380000.
        const DoubleVector3 t = DoubleVector3::Truncate(c.value, c.step);
        EXPECT_DOUBLE_EQ(t.x, c.truncated.x);
        EXPECT_DOUBLE_EQ(t.y, c.truncated.y);
        EXPECT_DOUBLE_EQ(t.z, c.truncated.z);
        const DoubleVector2 t2 = DoubleVector2::Truncate({c.value.x, c.value.y}, c.step);
        EXPECT_DOUBLE_EQ(t2.x, c.truncated.x);
        EXPECT_DOUBLE_EQ(t2.y, c.truncated.y);
    }
}

TEST(DoubleVectorTest, NormalisedCrossAndConversions) {
    EXPECT_EQ(DoubleVector3::zero().normalized(), DoubleVector3::zero());
    EXPECT_EQ(DoubleVector2::zero().normalized(), DoubleVector2::zero());
    // The length is 5e-20, so a cut-off by a small epsilon would wrongly give zero here; only a
    // true zero vector stays zero.
    const DoubleVector3 n = DoubleVector3(0.0, 3e-20, 4e-20).normalized();  // tiny but not zero
    EXPECT_DOUBLE_EQ(n.y, 0.6);
    EXPECT_DOUBLE_EQ(n.z, 0.8);
    EXPECT_DOUBLE_EQ(DoubleVector2(3.0, -4.0).normalized().y, -0.8);
    const DoubleVector3 c = DoubleVector3::Cross({1.0, 0.0, 0.0}, {0.0, 1.0, 0.0});
    EXPECT_EQ(c, DoubleVector3(0.0, 0.0, 1.0));
    EXPECT_DOUBLE_EQ(DoubleVector3::Dot({1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}), 32.0);
    EXPECT_DOUBLE_EQ(DoubleVector3::Distance({1.0, 2.0, 3.0}, {4.0, 6.0, 3.0}), 5.0);
    EXPECT_DOUBLE_EQ(DoubleVector2::Distance({1.0, 2.0}, {4.0, 6.0}), 5.0);

    // Far from the origin the single-precision copy keeps about seven digits.
    const DoubleVector3 far{6371000.125, -0.5, 1.0};
    const Vector3 single = far.toVector3();
    // Floats of this size are 0.5 apart, so the .125 is lost.
    EXPECT_EQ(single.x, 6371000.0f);
    EXPECT_EQ(DoubleVector3(Vector3(1.5f, -2.0f, 0.25f)), DoubleVector3(1.5, -2.0, 0.25));
    EXPECT_EQ(DoubleVector2(Vector2(1.5f, -2.0f)).toVector2(), Vector2(1.5f, -2.0f));
    // One NaN component is enough to make the vector not finite.
    EXPECT_FALSE(DoubleVector3(0.0, std::numeric_limits<double>::quiet_NaN(), 0.0).isFinite());
}

}  // namespace
}  // namespace engine
