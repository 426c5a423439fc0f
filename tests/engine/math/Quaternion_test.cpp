/*
 * Pins down the rotation conventions of Quaternion: Euler angles turn about z, then x, then y, and
 * in a product the right operand acts first. Tests turn known direction vectors, or build one
 * rotation in two ways and compare. q and -q describe the same turn yet are unequal under ==,
 * which matters when choosing how to compare results. Inputs without a unique answer, such as zero
 * vectors and opposite directions, have cases of their own.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// Used by two tests: one turns input by angles, while the read-back test leaves angles empty and
// stores Euler triples in input and output.
struct EulerCase {
    Vector3 angles;
    Vector3 input;
    Vector3 output;
};

TEST(QuaternionEuler, TurnsZThenXThenY) {
    // Rows with two angles tell the orders apart. For (90, 0, 90) the z turn takes right to up,
    // then the x turn takes up to forward; x first would leave right alone and end at up.
    const EulerCase cases[] = {
        {{90.0f, 0.0f, 0.0f}, Vector3::forward(), Vector3::down()},
        {{0.0f, 90.0f, 0.0f}, Vector3::forward(), Vector3::right()},
        {{0.0f, 0.0f, 90.0f}, Vector3::right(), Vector3::up()},
        {{90.0f, 0.0f, 90.0f}, Vector3::right(), Vector3::forward()},
        {{90.0f, 90.0f, 0.0f}, Vector3::up(), Vector3::right()},       // x first tips up forward, y turns it right
        {{0.0f, 90.0f, 90.0f}, Vector3::right(), Vector3::up()},       // z makes it up, y leaves up alone
        {{-90.0f, 0.0f, 0.0f}, Vector3::forward(), Vector3::up()},
        {{0.0f, 180.0f, 0.0f}, Vector3::right(), Vector3::left()},
        {{0.0f, 0.0f, 0.0f}, Vector3::forward(), Vector3::forward()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::Str(c.angles));
        EXPECT_VEC3_NEAR(Quaternion::Euler(c.angles) * c.input, c.output, 1e-6f);
        // The rightmost factor acts first, so this product spells out z, x, y. The check below
        // also covers the overload taking three floats, while the one above uses the vector form.
        const Quaternion composed = Quaternion::AngleAxis(c.angles.y, Vector3::up()) *
                                    Quaternion::AngleAxis(c.angles.x, Vector3::right()) *
                                    Quaternion::AngleAxis(c.angles.z, Vector3::forward());
        EXPECT_SAME_ROTATION(Quaternion::Euler(c.angles.x, c.angles.y, c.angles.z), composed, 1e-6f);
    }
}

TEST(QuaternionEuler, AnglesReadBackInRangeAndGiveTheSameRotation) {
    const Vector3 angles[] = {
        {0.0f, 0.0f, 0.0f},       {10.0f, 20.0f, 30.0f},    {-10.0f, 370.0f, -30.0f}, {45.0f, 135.0f, 225.0f},
        {300.0f, 200.0f, 100.0f}, {180.0f, 0.0f, 0.0f},     {0.0f, 0.0f, 180.0f},     {89.9f, 10.0f, 20.0f},
        {90.0f, 0.0f, 0.0f},      {90.0f, 45.0f, 30.0f},    {270.0f, 10.0f, 80.0f},   {-90.0f, 200.0f, 20.0f},
        {450.0f, -30.0f, 60.0f},  {269.99f, 5.0f, 355.0f},  {0.0f, -0.0001f, 0.0f},   {720.0f, 720.0f, 720.0f},
    };
    for (const auto& a : angles) {
        SCOPED_TRACE(test::Str(a));
        const Quaternion q = Quaternion::Euler(a);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The strict bound matters: floats near 360 are about 3e-5 apart, so adding 360 to a
            // tiny negative angle can round to exactly 360.
            EXPECT_LT(back[i], 360.0f);
        }
        // Rotations are compared instead of angles because several triples describe one turn;
        // (180, 0, 0), for instance, reads back as (0, 180, 180).
        EXPECT_SAME_ROTATION(Quaternion::Euler(back), q, 2e-5f);
    }
}

TEST(QuaternionEuler, KnownAnglesReadBack) {
    // With x at 90, y - z = 20 - 30 = -10 is stored as y = 350 and z = 0. With x at 270, y + z =
    // 50 goes to y.
    const EulerCase cases[] = {
        // input: the angles given; output: the angles read back.
        {{}, {10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
        {{}, {-10.0f, 370.0f, -30.0f}, {350.0f, 10.0f, 330.0f}},
        {{}, {180.0f, 0.0f, 0.0f}, {0.0f, 180.0f, 180.0f}},
        // Straight up or down only y - z (x = 90) or y + z (x = 270) counts; it all goes to y.
        {{}, {90.0f, 20.0f, 30.0f}, {90.0f, 350.0f, 0.0f}},
        {{}, {270.0f, 20.0f, 30.0f}, {270.0f, 50.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::Str(c.input));
        EXPECT_VEC3_NEAR(Quaternion::Euler(c.input).eulerAngles(), c.output, 2e-3f);
    }
}

struct LookCase {
    Vector3 forward, up;
    Vector3 expectedEuler;
};

TEST(QuaternionLookRotation, ForwardExactAndUpAsCloseAsPossible) {
    // The up vector is only a hint: its part along forward is removed. In the last row (0.5, 3,
    // 0.5) loses (0.5, 0, 0.5), leaving straight up and a plain 45 degree yaw. The row with
    // forward * 5 shows that length does not matter.
    const LookCase cases[] = {
        {Vector3::forward(), Vector3::up(), {0.0f, 0.0f, 0.0f}},
        {Vector3::right(), Vector3::up(), {0.0f, 90.0f, 0.0f}},
        {Vector3::back(), Vector3::up(), {0.0f, 180.0f, 0.0f}},
        {Vector3::up(), Vector3::back(), {270.0f, 0.0f, 0.0f}},
        {Vector3::down(), Vector3::forward(), {90.0f, 0.0f, 0.0f}},
        {Vector3::forward() * 5.0f, Vector3::right(), {0.0f, 0.0f, 270.0f}},
        {{1.0f, 0.0f, 1.0f}, {0.5f, 3.0f, 0.5f}, {0.0f, 45.0f, 0.0f}},  // up leaning along forward
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << test::Str(c.forward) << " up " << test::Str(c.up));
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_VEC3_NEAR(q * Vector3::forward(), c.forward.normalized(), 1e-6f);
        EXPECT_SAME_ROTATION(q, Quaternion::Euler(c.expectedEuler), 1e-6f);
    }
}

TEST(QuaternionLookRotation, DegenerateInputs) {
    EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity(), 0.0f);
    // An up along the forward direction still gives a rotation that looks the right way.
    const Quaternion q = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    // With up parallel to forward there is no sideways direction to derive, so the roll is left
    // open, and just the look direction and unit length are checked.
    EXPECT_VEC3_NEAR(q * Vector3::forward(), Vector3::up(), 1e-6f);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f);
}

struct FromToCase {
    Vector3 from, to;
};

TEST(QuaternionFromToRotation, TheShortestTurnBetweenDirections) {
    const float tiny = 1e-3f;
    // Opposite vectors have a zero cross product, which gives no axis, so one has to be chosen.
    // The last row is about 0.06 degrees short of opposite, where the cross product is tiny but
    // still defines the axis.
    const FromToCase cases[] = {
        {Vector3::forward(), Vector3::right()},
        {Vector3::up(), {1.0f, 1.0f, 0.0f}},
        {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 2.0f}},
        {Vector3::forward(), Vector3::forward() * 4.0f},
        // Opposite and nearly opposite directions.
        {Vector3::forward(), Vector3::back()},
        {Vector3::up(), Vector3::down()},
        {Vector3::right(), Vector3::left() * 2.0f},
        {{1.0f, 2.0f, 3.0f}, {-1.0f, -2.0f, -3.0f}},
        {Vector3::forward(), {tiny, 0.0f, -1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << test::Str(c.from) << " -> " << test::Str(c.to));
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f);
        EXPECT_VEC3_NEAR(q * c.from.normalized(), c.to.normalized(), 2e-6f);
        // Many rotations carry from onto to, with differing twists about to. Requiring the turn to
        // equal the angle between the vectors admits just the shortest.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    // Turning around from forward is a half turn about up, as a player turning round would.
    EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()),
                         Quaternion::Euler(0.0f, 180.0f, 0.0f), 1e-6f);
    EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity(), 0.0f);
}

TEST(QuaternionAngle, DegreesOfTheTurnBetween) {
    // The 0.01 degree turn needs care: the cosine of its half angle is 1 - 3.8e-9, which rounds to
    // 1.0f, so an arccosine of the float dot product would report 0.
    const float turns[] = {0.0f, 0.01f, 0.5f, 1.0f, 45.0f, 90.0f, 179.0f, 180.0f};
    const Quaternion base = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    for (const float degrees : turns) {
        SCOPED_TRACE(degrees);
        // The axis has length sqrt(6), so AngleAxis must normalise it for the angle to come out
        // right.
        const Quaternion turned = base * Quaternion::AngleAxis(degrees, Vector3(1.0f, 2.0f, -1.0f));
        EXPECT_NEAR(Quaternion::Angle(base, turned), degrees, 1e-3f);
        EXPECT_NEAR(Quaternion::Angle(turned, base), degrees, 1e-3f);
    }
    // The same rotation with the opposite sign is no turn at all; 270 one way is 90 the other.
    const Quaternion q = Quaternion::Euler(0.0f, 270.0f, 0.0f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
}

TEST(QuaternionInterpolation, MidpointsAndRates) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f), 1e-6f);
    EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f), 1e-6f);
    // Slerp turns at a constant rate; normalised lerp does not.
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0.0f, 22.5f, 0.0f), 1e-6f);
    const float s = std::sqrt(0.5f);
    // The 90 degree yaw has y = w = s. A quarter of the way from identity, y = 0.25 s and w = 0.75
    // + 0.25 s, which is a turn of about 21.6 degrees instead of 22.5.
    const float nlerpQuarter = 2.0f * std::atan2(0.25f * s, 0.75f + 0.25f * s) * Mathf::Rad2Deg;
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.25f)), nlerpQuarter, 1e-3f);
    // Guards the example itself: if the two rates nearly agreed here, the check above could not
    // tell Lerp from Slerp.
    EXPECT_GT(std::fabs(nlerpQuarter - 22.5f), 0.5f);
    // Both take the shorter way, whatever the signs of the inputs.
    const Quaternion ten = Quaternion::Euler(0.0f, 10.0f, 0.0f);
    const Quaternion minusTen = Quaternion::Euler(0.0f, 350.0f, 0.0f);
    const Quaternion negated(-minusTen.x, -minusTen.y, -minusTen.z, -minusTen.w);
    // The two turns are 20 degrees apart, so the dot product with ten is about 0.985 for one sign
    // and -0.985 for the other. Without a sign flip in the negative case, the halfway point would
    // lie on the long way round.
    for (const Quaternion& other : {minusTen, negated}) {
        EXPECT_SAME_ROTATION(Quaternion::Slerp(ten, other, 0.5f), Quaternion::identity(), 1e-6f);
        EXPECT_SAME_ROTATION(Quaternion::Lerp(ten, other, 0.5f), Quaternion::identity(), 1e-6f);
    }
    // t is clamped except in the unclamped forms.
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 2.0f), b, 1e-6f);
    EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, -1.0f), a, 1e-6f);
    EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f), 1e-6f);
    EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::Euler(0.0f, -45.0f, 0.0f), 1e-6f);
    // Extrapolating gives 2b - a = (0, 2s, 0, 2s - 1), which after normalising is a turn of about
    // 147 degrees, not the 180 that Slerp reaches.
    EXPECT_SAME_ROTATION(Quaternion::LerpUnclamped(a, b, 2.0f),
                         Quaternion(0.0f, 2.0f * s, 0.0f, 2.0f * s - 1.0f).normalized(), 1e-6f);
}

TEST(QuaternionRotateTowards, StepsByAtMostTheGivenDegrees) {
    const Quaternion from = Quaternion::Euler(0.0f, 0.0f, 10.0f);
    // The 10 degree roll is applied before the yaw and is the same in both, so the turn between
    // them is exactly the 90 degree yaw: 30 done leaves 60.
    const Quaternion to = Quaternion::Euler(0.0f, 90.0f, 10.0f);
    const Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0f, 1e-3f);
    EXPECT_SAME_ROTATION(Quaternion::RotateTowards(from, to, 200.0f), to, 1e-6f);
    // No angle is left to turn here, so a step computed as a fraction of the remaining angle would
    // divide by zero.
    EXPECT_SAME_ROTATION(Quaternion::RotateTowards(to, to, 5.0f), to, 0.0f);
}

TEST(QuaternionProduct, RightOperandAppliesFirst) {
    const Quaternion yaw = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    const Quaternion pitch = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    // Pitch takes forward to down, which the yaw leaves alone. In the other order yaw takes
    // forward to right, which lies on the pitch axis and stays put.
    EXPECT_VEC3_NEAR((yaw * pitch) * Vector3::forward(), Vector3::down(), 1e-6f);
    EXPECT_VEC3_NEAR((pitch * yaw) * Vector3::forward(), Vector3::right(), 1e-6f);
    const Vector3 v{1.0f, -2.0f, 0.5f};
    const Quaternion a = Quaternion::Euler(12.0f, 34.0f, 56.0f);
    const Quaternion b = Quaternion::Euler(-70.0f, 8.0f, 200.0f);
    EXPECT_VEC3_NEAR((a * b) * v, a * (b * v), 1e-5f);
    EXPECT_NEAR((a * v).magnitude(), v.magnitude(), 1e-5f);
}

TEST(QuaternionInverse, UndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(12.0f, 34.0f, 56.0f);
    const Vector3 v{1.0f, -2.0f, 0.5f};
    EXPECT_VEC3_NEAR(Quaternion::Inverse(q) * (q * v), v, 1e-5f);
    EXPECT_SAME_ROTATION(q * Quaternion::Inverse(q), Quaternion::identity(), 1e-6f);
    // A quaternion that is not unit length inverts exactly too.
    const Quaternion twice(2.0f * q.x, 2.0f * q.y, 2.0f * q.z, 2.0f * q.w);
    // Negating x, y and z inverts only unit quaternions. Here the squared length is 4, so without
    // dividing by it w would come out as 4.
    const Quaternion product = twice * Quaternion::Inverse(twice);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
}

struct AngleAxisCase {
    float angle;
    Vector3 axis;
    float readAngle;
    Vector3 readAxis;
};

TEST(QuaternionAngleAxis, RoundTripsAndClockwiseSeenFromTheAxisTip) {
    const float r = std::sqrt(0.5f);
    // A negative angle reads back as a positive one about the reversed axis, while 270 stays 270.
    // With no turn, or a zero axis, there is no direction to recover, so the axis reads as right
    // and the angle as 0.
    const AngleAxisCase cases[] = {
        {30.0f, Vector3::up(), 30.0f, Vector3::up()},
        {270.0f, {1.0f, 1.0f, 0.0f}, 270.0f, {r, r, 0.0f}},
        {-90.0f, Vector3::right(), 90.0f, Vector3::left()},
        {0.0f, Vector3::forward(), 0.0f, Vector3::right()},
        {45.0f, Vector3::zero(), 0.0f, Vector3::right()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " about " << test::Str(c.axis));
        // Starts at a value no row expects, so an angle that ToAngleAxis failed to write would
        // show up.
        float angle = -1.0f;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.readAngle, 1e-3f);
        EXPECT_VEC3_NEAR(axis, c.readAxis, 1e-5f);
    }
    EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90.0f, Vector3::up()) * Vector3::forward(), Vector3::right(), 1e-6f);
    EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90.0f, Vector3::forward()) * Vector3::right(), Vector3::up(), 1e-6f);
}

TEST(QuaternionEquality, UnitQuaternionsWithinAboutATenthOfADegree) {
    const Quaternion q = Quaternion::Euler(12.0f, 34.0f, 56.0f);
    EXPECT_TRUE(q == q * Quaternion::Euler(0.05f, 0.0f, 0.0f));
    EXPECT_TRUE(q != q * Quaternion::Euler(0.5f, 0.0f, 0.0f));
    // Equality compares the components with their signs, so do not use it to ask whether two
    // quaternions turn things alike.
    EXPECT_TRUE(q != Quaternion(-q.x, -q.y, -q.z, -q.w));  // same rotation, not the same quaternion
}

TEST(QuaternionNormalize, UnitLengthOrIdentity) {
    const Quaternion q = Quaternion(1.0f, 2.0f, 3.0f, 4.0f).normalized();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    // Normalising divides the components by one length, so the ratio 4 / 1 survives.
    EXPECT_NEAR(q.w / q.x, 4.0f, 1e-5f);
    Quaternion zero(0.0f, 0.0f, 0.0f, 0.0f);
    // A zero quaternion has no length to divide by; it becomes the identity, which is still a
    // usable rotation.
    zero.Normalize();
    EXPECT_EQ(zero, Quaternion::identity());
    EXPECT_FALSE(Quaternion(0.0f, Mathf::Infinity, 0.0f, 1.0f).isFinite());
    EXPECT_TRUE(q.isFinite());
}

}  // namespace
}  // namespace engine
