/*
 * Checks the scalar helpers of Mathf, from rounding and angles to damped motion, against values
 * worked out by hand. The simpler tests make single calls or run a table of cases. The SmoothDamp
 * tests loop instead, since the velocity is passed by reference and carries state from one step to
 * the next. One of those loops is compared with a closed-form spring computed in double, so float
 * rounding does not enter the reference formula.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

struct RoundCase {
    float value;
    float rounded;
};

TEST(MathfRound, HalvesGoToTheEvenNeighbour) {
    // 0.49999997f is the largest float below one half: adding 0.5 in float gives exactly 1.0, so
    // floor(x + 0.5) would round it up to 1. 8388609 is 2^23 + 1, where neighbouring floats are 1
    // apart, and the same trick would turn it into 8388610.
    const RoundCase cases[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},       {-0.5f, 0.0f},
        {-1.5f, -2.0f}, {-2.5f, -2.0f}, {1.2f, 1.0f},   {-1.7f, -2.0f},     {0.49999997f, 0.0f},
        {2.5000002f, 3.0f}, {8388609.0f, 8388609.0f}, {0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::Round(c.value), c.rounded);
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded));
        EXPECT_EQ(Mathf::Round(static_cast<double>(c.value)), static_cast<double>(c.rounded));
    }
}

// Casting a float outside the range of int is undefined behaviour, so the conversions have to
// clamp first. 3e9 exceeds INT_MAX (2147483647) and becomes INT_MAX, an infinity goes to the limit
// on its side, and NaN becomes 0.
TEST(MathfRound, IntegerConversionsSaturateInsteadOfOverflowing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::NegativeInfinity), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(nan), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
}

struct AngleCase {
    float current;
    float target;
    float delta;
};

// Results lie in (-180, 180]: a half turn reads +180 whether the target is 180 or -180. Whole
// turns drop out, so 1080 -> 90 starts as -990 and three added turns make it 90.
TEST(MathfAngles, DeltaAngleIsTheShortestSignedTurn) {
    const AngleCase cases[] = {
        {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
        {1080.0f, 90.0f, 90.0f}, {-720.0f, -30.0f, -30.0f}, {45.0f, 45.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
}

TEST(MathfAngles, AngleInterpolationGoesTheShortWayRound) {
    // The result is not wrapped back below 360: 350 + 0.5 * 20 = 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 3.0f), 370.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
    // The 20 degree turn fits within the 30 allowed, so the target comes back as it was passed, 10
    // and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfWrapping, RepeatAndPingPong) {
    EXPECT_NEAR(Mathf::Repeat(370.0f, 360.0f), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(-10.0f, 360.0f), 350.0f, 1e-4f);
    EXPECT_EQ(Mathf::Repeat(720.0f, 360.0f), 0.0f);
    EXPECT_NEAR(Mathf::Repeat(-0.25f, 1.0f), 0.75f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(1.5f, 2.0f), 1.5f, 1e-6f);
    // With length 2 the pattern repeats every 4. 3 is on the way back, 4 - 3 = 1; 5 wraps to 1;
    // -0.5 wraps to 3.5, giving 4 - 3.5 = 0.5.
    EXPECT_NEAR(Mathf::PingPong(3.0f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(5.0f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(-0.5f, 2.0f), 0.5f, 1e-6f);
}

TEST(MathfInterpolation, ClampedAndUnclamped) {
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 5.0f), 1.0f);
    // Equal ends would mean dividing by zero, so the answer is 0. Reversed ends follow the usual
    // formula: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(Mathf::SmoothStep(10.0f, 20.0f, 0.75f), 18.4375f, 1e-5f);
    EXPECT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 5.0f, 1.5f), 2.5f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, -5.0f, 1.5f), -0.5f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 1.5f), 2.0f);
}

TEST(MathfScalars, SignApproximatelyAndEpsilon) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);  // nothing smaller is positive
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the operands: 0.5 at 1e6 is a relative difference of 5e-7 and
    // passes, while 1e-5 at 1 does not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_NEAR(Mathf::Deg2Rad * 180.0f, Mathf::PI, 1e-7f);
    EXPECT_NEAR(Mathf::Rad2Deg * Mathf::PI, 180.0f, 1e-5f);
    EXPECT_FALSE(Mathf::IsFinite(Mathf::Infinity));
    EXPECT_FALSE(Mathf::IsFinite(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(Mathf::IsFinite(3.0f));
}

// The critically damped spring x(t) = target + (c + (v0 + w c) t) e^(-w t), c = x0 - target,
// w = 2 / smoothTime, and its velocity.
struct Spring {
    double x0, target, v0, smoothTime;
    double omega() const { return 2.0 / smoothTime; }
    double position(double t) const {
        const double c = x0 - target;
        return target + (c + (v0 + omega() * c) * t) * std::exp(-omega() * t);
    }
    // The derivative of position(). Its bracket is (v0 + w c) - w (c + (v0 + w c) t), where the w
    // c terms cancel.
    double velocity(double t) const {
        const double c = x0 - target;
        return (v0 - omega() * (v0 + omega() * c) * t) * std::exp(-omega() * t);
    }
};

TEST(MathfSmoothDamp, ManySmallStepsFollowTheCriticallyDampedSpring) {
    // None of these crosses its target, so the overshoot guard stays out of the way.
    const Spring springs[] = {
        {10.0, 2.0, 3.0, 0.5},
        {-5.0, 1.0, 0.0, 0.3},
        {0.0, 100.0, -20.0, 2.0},
        {4.0, 4.5, 0.0, 0.05},
    };
    const double dt = 0.001;
    for (const auto& s : springs) {
        SCOPED_TRACE(testing::Message() << "from " << s.x0 << " to " << s.target << " v0 " << s.v0 << " smoothTime "
                                        << s.smoothTime);
        // Tolerances scale with the motion, the distance to cover plus what v0 covers in one
        // smoothTime, so the same factor suits short and long springs.
        const double scale = std::fabs(s.x0 - s.target) + std::fabs(s.v0) * s.smoothTime;
        float x = static_cast<float>(s.x0);
        float v = static_cast<float>(s.v0);
        for (int step = 1; step <= 4000; ++step) {
            x = Mathf::SmoothDamp(x, static_cast<float>(s.target), v, static_cast<float>(s.smoothTime),
                                  static_cast<float>(dt));
            // Samples every 0.25 s of a 4 s run. ASSERT leaves the test at the first mismatch,
            // since later steps build on the same state.
            if (step % 250 == 0) {
                const double t = step * dt;
                ASSERT_NEAR(x, s.position(t), 2e-3 * scale) << "at t = " << t;
                ASSERT_NEAR(v, s.velocity(t), 2e-3 * scale * s.omega()) << "at t = " << t;
            }
        }
    }
}

TEST(MathfSmoothDamp, StopsOnTheTargetInsteadOfPassingIt) {
    float velocity = 100.0f;  // far too fast towards the target: one step would carry it past
    // Unchecked, the spring would reach about 8.2 in this step: w = 2 and c = -1 give 1 + (-1 + 98
    // * 0.1) * e^-0.2. The velocity must be cleared as well, or the next step would start off past
    // the target.
    const float x = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfSmoothDamp, CruisesAtMaxSpeedWhenFarAway) {
    float x = 0.0f;
    float velocity = 0.0f;
    // In small steps the spring settles at maxSpeed with the target held maxSpeed * smoothTime ahead.
    for (int step = 0; step < 10000; ++step) x = Mathf::SmoothDamp(x, 1000.0f, velocity, 0.3f, 5.0f, 0.001f);
    // The held target is 5 * 0.3 = 1.5 ahead. After 10 s x is about 5 * 9.925 = 49.6, still far
    // from 1000, so braking has not begun.
    EXPECT_NEAR(velocity, 5.0f, 0.02f);
    // Starting from rest, x = v t - (1 - e^(-2 w t)) v / (2 w): the cruise trails by smoothTime / 4.
    EXPECT_NEAR(x, 5.0f * (10.0f - 0.3f / 4.0f), 0.15f);
}

TEST(MathfSmoothDamp, ZeroTimeStepChangesNothing) {
    float velocity = 2.0f;
    // On the target with velocity 2, a zero step must not count as an arrival that clears the
    // velocity, nor divide by the time step.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.5f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 2.0f);
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 3.0f, velocity, 0.5f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.0f);
}

TEST(MathfSmoothDamp, AngleGoesTheShortWayRound) {
    float angle = 350.0f;
    float velocity = 0.0f;
    const float first = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 0.02f);
    EXPECT_GT(first, 350.0f);
    angle = first;
    for (int step = 0; step < 200; ++step) angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 0.02f);
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(angle, 370.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
