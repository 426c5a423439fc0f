/*
 * Supplies the tolerance checks used by the maths tests, in the form GoogleTest's
 * EXPECT_PRED_FORMAT3 calls for: functions that receive the source text of the arguments ahead of
 * their values and return an AssertionResult. The macros at the end bind these functions to short
 * names. A failure prints both expressions with their values, formatted by Str.
 */
#pragma once
// Comparisons with a tolerance for the maths tests.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine::test {

inline std::string Str(const Vector3& v) {
    std::ostringstream s;
    // Nine significant digits are enough to tell any two different floats apart, so a mismatch
    // does not print as two equal numbers.
    s.precision(9);
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

inline std::string Str(const Quaternion& q) {
    std::ostringstream s;
    s.precision(9);
    s << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return s.str();
}

// Every component of a within tolerance of b.
inline ::testing::AssertionResult Near3(const char* ea, const char* eb, const char*, const Vector3& a,
                                        const Vector3& b, float tolerance) {
    // The comparison is inclusive, so a tolerance of 0 demands equal values. A NaN makes it false
    // and therefore fails the check.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ea << " = " << Str(a) << " but " << eb << " = " << Str(b)
                                         << " (tolerance " << tolerance << ")";
}

inline ::testing::AssertionResult Near2(const char* ea, const char* eb, const char*, const Vector2& a,
                                        const Vector2& b, float tolerance) {
    // Both vectors are widened in the same way and handed to Near3, so a failure message shows
    // three components.
    return Near3(ea, eb, "", Vector3(a), Vector3(b), tolerance);
}

// The two quaternions turn the axes the same way (q and -q count as the same rotation). Checked on
// the rotated axes, so it does not rely on Quaternion::Angle.
inline ::testing::AssertionResult SameRotation(const char* ea, const char* eb, const char*, const Quaternion& a,
                                               const Quaternion& b, float tolerance) {
    for (const Vector3& axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        const Vector3 ra = a * axis;
        const Vector3 rb = b * axis;
        // Measured as the distance between the turned unit axes, which for small angles is about
        // the angle in radians.
        if ((ra - rb).magnitude() > tolerance) {
            return ::testing::AssertionFailure() << ea << " = " << Str(a) << " and " << eb << " = " << Str(b)
                                                 << " turn " << Str(axis) << " into " << Str(ra) << " and "
                                                 << Str(rb);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test

// The full ::engine::test path lets the macros be used from any namespace. A failed check is
// recorded and the test carries on.
#define EXPECT_VEC3_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::Near3, a, b, tol)
#define EXPECT_VEC2_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::Near2, a, b, tol)
#define EXPECT_SAME_ROTATION(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::SameRotation, a, b, tol)
