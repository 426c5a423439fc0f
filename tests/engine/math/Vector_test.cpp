/*
 * Checks Vector2, Vector3 and Vector4, from normalising and comparing up to spring-damped
 * movement. EXPECT_EQ on vectors goes through their own ==, which accepts differences shorter than
 * about 1e-5, so those checks are not bit-exact. Where the answer is not unique, as when turning
 * between opposite directions, the tests look at length and angle instead of a full vector.
 * SmoothDamp updates the velocity passed to it, so its loops hand the same variable to each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

struct NormalizeCase {
    Vector3 v;
    Vector3 expected;
};

TEST(VectorNormalize, LengthsOfTenMicronsOrLessBecomeZero) {
    // Each component is about 5.2e-6 and the length 9e-6, so the cut-off is met by the whole
    // vector and not by one component.
    const float d = 0.9e-5f / std::sqrt(3.0f);
    const NormalizeCase cases[] = {
        {{1e-6f, 0.0f, 0.0f}, Vector3::zero()},
        {{1e-5f, 0.0f, 0.0f}, Vector3::zero()},
        {{0.0f, 0.0f, -1e-5f}, Vector3::zero()},
        {{d, d, d}, Vector3::zero()},
        {{1.1e-5f, 0.0f, 0.0f}, Vector3::right()},
        {{0.0f, -2e-5f, 0.0f}, Vector3::down()},
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, Vector3::zero()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::Str(c.v));
        EXPECT_VEC3_NEAR(c.v.normalized(), c.expected, 1e-6f);
        Vector3 inPlace = c.v;
        inPlace.Normalize();
        EXPECT_VEC3_NEAR(inPlace, c.expected, 1e-6f);

        // Dropping z works because the rows with a non-zero z all expect zero. A new row with a z
        // and a non-zero result would need its own 2D expectation.
        const Vector2 v2(c.v.x, c.v.y);
        EXPECT_VEC2_NEAR(v2.normalized(), Vector2(c.expected.x, c.expected.y), 1e-6f);
        // The components are shuffled, with x left at 0, so that y, z and w each take part in the
        // length for some row. The expected vector below is reordered to match.
        const Vector4 v4(0.0f, c.v.y, c.v.x, c.v.z);
        const Vector4 n4 = v4.normalized();
        EXPECT_VEC3_NEAR(Vector3(n4.y, n4.z, n4.w), Vector3(c.expected.y, c.expected.x, c.expected.z), 1e-6f);
        EXPECT_EQ(n4.x, 0.0f);
    }
}

TEST(VectorEquality, DifferencesBelowTenMicronsCompareEqual) {
    // The squared length of the difference is compared with 1e-10: 9e-6 squared is 8.1e-11 and
    // passes. Equality is therefore not transitive: 0 equals 9e-6 and 9e-6 equals 1.8e-5, but 0
    // does not equal 1.8e-5.
    EXPECT_TRUE(Vector3(9e-6f, 0.0f, 0.0f) == Vector3::zero());
    EXPECT_TRUE(Vector3(5e-6f, 5e-6f, 5e-6f) == Vector3::zero());  // squared length 7.5e-11
    EXPECT_FALSE(Vector3(1.1e-5f, 0.0f, 0.0f) == Vector3::zero());
    EXPECT_TRUE(Vector3(6e-6f, 6e-6f, 6e-6f) != Vector3::zero());  // squared length 1.08e-10
    EXPECT_TRUE(Vector2(0.0f, 9e-6f) == Vector2::zero());
    EXPECT_FALSE(Vector2(0.0f, 1.1e-5f) == Vector2::zero());
    EXPECT_TRUE(Vector4(0.0f, 0.0f, 0.0f, 9e-6f) == Vector4::zero());
    EXPECT_FALSE(Vector4(0.0f, 0.0f, 0.0f, 1.1e-5f) == Vector4::zero());
}

TEST(VectorCross, LeftHandedAxesFollowEachOther) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
    EXPECT_EQ(Vector3::Cross(Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f)), Vector3(-3.0f, 6.0f, -3.0f));
}

struct SignedAngleCase {
    Vector3 from, to, axis;
    float signedAngle;
};

TEST(VectorAngles, SignedAngleAgreesWithAngleAxis) {
    // In the 0.01 degree row the cosine is 1 - 1.5e-8, which rounds to 1.0f, so an arccosine would
    // report 0 and miss the 1e-4 tolerance. A zero vector has no direction, and its angle is
    // defined as 0.
    const SignedAngleCase cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},
        {Vector3::right(), Vector3::forward(), Vector3::up(), -90.0f},
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180.0f},
        {Vector3::forward(), Vector3::forward() * 3.0f, Vector3::up(), 0.0f},
        {{1.0f, 1.0f, 0.0f}, Vector3::right(), Vector3::forward(), -45.0f},
        {Vector3::right(), Vector3::up(), Vector3::forward(), 90.0f},
        {Vector3::forward(), {0.0f, -std::sin(0.01f * Mathf::Deg2Rad), std::cos(0.01f * Mathf::Deg2Rad)},
         Vector3::right(), 0.01f},
        {Vector3::zero(), Vector3::up(), Vector3::forward(), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << test::Str(c.from) << " -> " << test::Str(c.to));
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-4f);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedAngle), 1e-4f);
        // Turning `from` about axis by the signed angle lines it up with `to`.
        if (c.from != Vector3::zero() && std::fabs(c.signedAngle) < 180.0f) {
            // A zero vector stays zero however it is turned, so it could not line up with anything
            // and is left out. The positive direction must match the one AngleAxis uses.
            EXPECT_VEC3_NEAR(Quaternion::AngleAxis(c.signedAngle, c.axis) * c.from.normalized(), c.to.normalized(),
                             1e-5f);
        }
    }
}

TEST(VectorAngles, TwoDimensionalAnglesAreCounterClockwise) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-5f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-5f);
    // (1, 1) points at 45 degrees and left at 180, so the turn is 180 - 45 = 135.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2(1.0f, 1.0f), Vector2::left()), 135.0f, 1e-5f);
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2::left()), 180.0f, 1e-5f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::left()), 0.0f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2(2.0f, 1.0f)), Vector2(-1.0f, 2.0f));
    EXPECT_EQ(Vector2::Reflect(Vector2(1.0f, -1.0f), Vector2::up()), Vector2(1.0f, 1.0f));
}

TEST(VectorProjection, ProjectReflectAndClamp) {
    const Vector3 v{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(Vector3::Project(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(0.0f, 2.0f, 0.0f));
    // The direction need not be unit length: the dot product 3 is divided by the squared length 2,
    // giving 1.5 * (1, 1, 0). A zero direction would divide by zero and yields zero instead.
    EXPECT_EQ(Vector3::Project(v, Vector3(1.0f, 1.0f, 0.0f)), Vector3(1.5f, 1.5f, 0.0f));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up() * 5.0f), Vector3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(Vector3::Reflect(Vector3(1.0f, -1.0f, 2.0f), Vector3::up()), Vector3(1.0f, 1.0f, 2.0f));
    // The length 5 is cut to 2, so the components shrink by 2 / 5 = 0.4 to 1.2 and 1.6.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3.0f, 4.0f, 0.0f), 2.0f), Vector3(1.2f, 1.6f, 0.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3.0f, 4.0f, 0.0f), 10.0f), Vector3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(3.0f, 4.0f), 2.5f), Vector2(1.5f, 2.0f));
    EXPECT_EQ(Vector3::Scale(v, Vector3(2.0f, 0.0f, -1.0f)), Vector3(2.0f, 0.0f, -3.0f));
    EXPECT_EQ(Vector3::Min(v, Vector3(0.0f, 5.0f, 3.0f)), Vector3(0.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector3::Max(v, Vector3(0.0f, 5.0f, 3.0f)), Vector3(1.0f, 5.0f, 3.0f));
}

TEST(VectorMovement, MoveTowardsNeverPassesTheTarget) {
    const Vector3 target{10.0f, 0.0f, 0.0f};
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, 3.0f), Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, 20.0f), target);
    // A negative step moves away from the target, and nothing limits it on that side.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, -2.0f), Vector3(-2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1.0f), target);
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(0.0f, 4.0f), 1.0f), Vector2(0.0f, 1.0f));
}

TEST(VectorMovement, RotateTowardsTurnsByAtMostTheGivenAngle) {
    const float quarter = Mathf::PI / 4.0f;
    const float s = std::sqrt(0.5f);
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), quarter, 0.0f),
                     Vector3(s, 0.0f, s), 1e-6f);
    // Direction and length have separate limits. PI radians is more than the quarter turn needed,
    // so the direction arrives, while the length goes from 2 towards 5 by at most 1 and stops at
    // 3.
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward() * 2.0f, Vector3::right() * 5.0f, Mathf::PI, 1.0f),
                     Vector3::right() * 3.0f, 1e-5f);
    // Turning away stops at the opposite direction.
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -quarter, 0.0f),
                     Vector3(-s, 0.0f, s), 1e-6f);
    // 10 radians is more than a full turn, yet the result stops at left, directly opposite the
    // target, instead of going round.
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -10.0f, 0.0f), Vector3::left(),
                     1e-6f);
    // From the opposite direction it turns about some perpendicular axis.
    const Vector3 half = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), Mathf::PI / 2.0f, 0.0f);
    // The axis is a free choice here, so just the unit length and the right angle to the start are
    // checked.
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0.0f, 1e-6f);
}

TEST(VectorMovement, SlerpTurnsAndScales) {
    const float s = std::sqrt(0.5f);
    // Direction and length are interpolated separately: 45 degrees round, and halfway from length
    // 1 to 3, which is 2.
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f), Vector3(s, 0.0f, s) * 2.0f,
                     1e-5f);
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 2.0f), Vector3::right() * 3.0f,
                     1e-5f);
    EXPECT_VEC3_NEAR(Vector3::SlerpUnclamped(Vector3::forward(), Vector3::right(), 2.0f), Vector3::back(), 1e-5f);
    const Vector3 across = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(across.magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Dot(across, Vector3::forward()), 0.0f, 1e-6f);
    // The zero start has no direction, so the result takes the direction of the other end and the
    // length 0.25 * 4 = 1.
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::zero(), Vector3::up() * 4.0f, 0.25f), Vector3::up(), 1e-6f);
}

TEST(VectorOrthoNormalize, GivesAUnitPerpendicularFrame) {
    Vector3 normal{0.0f, 2.0f, 0.0f};
    Vector3 tangent{1.0f, 1.0f, 0.0f};
    Vector3 binormal{1.0f, 1.0f, 5.0f};
    // The arguments are changed in place, and their order sets the priority. The normal keeps its
    // direction, the tangent loses its part along it, (1, 1, 0) to (1, 0, 0), and the binormal
    // loses both parts, (1, 1, 5) to (0, 0, 5), before being scaled to unit length.
    Vector3::OrthoNormalize(normal, tangent, binormal);
    EXPECT_VEC3_NEAR(normal, Vector3::up(), 1e-6f);
    EXPECT_VEC3_NEAR(tangent, Vector3::right(), 1e-6f);
    EXPECT_VEC3_NEAR(binormal, Vector3::forward(), 1e-6f);

    // A tangent along the normal is replaced by some perpendicular unit vector.
    normal = Vector3(0.0f, 0.0f, 3.0f);
    tangent = Vector3(0.0f, 0.0f, -1.0f);
    Vector3::OrthoNormalize(normal, tangent);
    EXPECT_NEAR(tangent.magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Dot(tangent, normal), 0.0f, 1e-6f);
}

TEST(VectorSmoothDamp, FollowsTheSpringOnEachAxis) {
    // Each axis is the scalar spring from rest: x(t) = target + c (1 + w t) e^(-w t).
    const Vector3 start{4.0f, -2.0f, 1.0f};
    const Vector3 target{1.0f, 1.0f, 1.0f};
    const float smoothTime = 0.4f;
    const float omega = 2.0f / smoothTime;
    Vector3 x = start;
    Vector3 velocity = Vector3::zero();
    for (int step = 0; step < 500; ++step) x = Vector3::SmoothDamp(x, target, velocity, smoothTime, 0.001f);
    // The 0.5 is the simulated time, 500 steps of 0.001, and must change with the loop. With w = 5
    // the decay is 3.5 * e^-2.5, about 0.287, so x ends near 1 + 3 * 0.287 = 1.86, while z starts
    // on its target and stays there.
    const float decay = (1.0f + omega * 0.5f) * std::exp(-omega * 0.5f);
    EXPECT_VEC3_NEAR(x, target + (start - target) * decay, 2e-3f);
}

TEST(VectorSmoothDamp, MaxSpeedCapsTheLengthOfTheVelocity) {
    // Along a diagonal the cap applies to the speed, not to each component.
    Vector3 x = Vector3::zero();
    Vector3 velocity = Vector3::zero();
    const Vector3 far{1000.0f, 1000.0f, 1000.0f};
    for (int step = 0; step < 10000; ++step) x = Vector3::SmoothDamp(x, far, velocity, 0.3f, 5.0f, 0.001f);
    // A cap on each component would allow 5 * sqrt(3), about 8.7. After 10 s the point has covered
    // about 50 of 1732 units, so it is still cruising.
    EXPECT_NEAR(velocity.magnitude(), 5.0f, 0.02f);
    EXPECT_VEC3_NEAR(velocity.normalized(), far.normalized(), 1e-5f);
}

TEST(VectorSmoothDamp, StopsOnTheTargetInsteadOfPassingIt) {
    Vector3 velocity{0.0f, 100.0f, 0.0f};
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero(), Vector3::up(), velocity, 1.0f, 0.1f), Vector3::up());
    EXPECT_EQ(velocity, Vector3::zero());
    velocity = Vector3::one();
    // With a zero time step neither position nor velocity may change, and the arrival handling
    // tested above must not clear the velocity.
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero(), Vector3::up(), velocity, 1.0f, 0.0f), Vector3::zero());
    EXPECT_EQ(velocity, Vector3::one());
}

TEST(VectorConversions, TwoThreeAndFourComponents) {
    const Vector3 fromTwo(Vector2(1.0f, 2.0f));
    EXPECT_EQ(fromTwo.z, 0.0f);
    // This form of initialisation compiles only if the conversion is implicit; z is dropped
    // without notice.
    const Vector2 fromThree = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(fromThree, Vector2(1.0f, 2.0f));
    const Vector4 fromThree4(Vector3(1.0f, 2.0f, 3.0f));
    // w becomes 0, so a matrix applied to the Vector4 ignores its translation. To transform a
    // point, set w to 1 explicitly.
    EXPECT_EQ(fromThree4.w, 0.0f);
    const Vector3 fromFour = Vector4(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(fromFour, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector4::Dot(Vector4(1.0f, 2.0f, 3.0f, 4.0f), Vector4::one()), 10.0f);
    EXPECT_EQ(Vector4::Lerp(Vector4::zero(), Vector4(2.0f, 4.0f, 6.0f, 8.0f), 0.5f), Vector4(1.0f, 2.0f, 3.0f, 4.0f));
}

TEST(VectorIndexing, ComponentsByIndexAndOutOfRange) {
    Vector3 v{1.0f, 2.0f, 3.0f};
    // Writing through the index must reach the component itself: the sum below is 1 + 5 + 3 = 9.
    v[1] = 5.0f;
    EXPECT_EQ(v[0] + v[1] + v[2], 9.0f);
    // The cast to void discards the result on purpose, since only the exception matters.
    EXPECT_THROW(static_cast<void>(v[3]), std::out_of_range);
    EXPECT_THROW(static_cast<void>(v[-1]), std::out_of_range);
    const Vector2 w{1.0f, 2.0f};
    EXPECT_EQ(w[1], 2.0f);
    EXPECT_THROW(static_cast<void>(w[2]), std::out_of_range);
    Vector4 q{1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_EQ(q[3], 4.0f);
    EXPECT_THROW(static_cast<void>(q[4]), std::out_of_range);
}

}  // namespace
}  // namespace engine
