/*
 * Checks Matrix4x4 from its storage layout up to the camera matrices. One table of position,
 * rotation and scale cases drives the composing, reading back and inverting tests, with the
 * quaternion product as an independent reference for where points should land. The camera tests
 * fix the conventions a renderer depends on: the view looks down -z, and the visible depth range
 * ends up between -1 and +1.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

::testing::AssertionResult MatrixNear(const char* ea, const char* eb, const char*, const Matrix4x4& a,
                                      const Matrix4x4& b, float tolerance) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (std::fabs(a(row, col) - b(row, col)) > tolerance) {
                return ::testing::AssertionFailure() << ea << " and " << eb << " differ at (" << row << ", " << col
                                                     << "): " << a(row, col) << " vs " << b(row, col);
            }
        }
    }
    return ::testing::AssertionSuccess();
}
// EXPECT_PRED_FORMAT3 passes the source text of the three arguments ahead of their values.
// MatrixNear leaves the tolerance's text unnamed because its message does not use it.
#define EXPECT_MATRIX_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(MatrixNear, a, b, tol)

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The last two rows have one negative scale component each, which mirrors space. The third row
// pitches by exactly 90 degrees.
const TrsCase kTrsCases[] = {
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{1.0f, 2.0f, 3.0f}, {10.0f, 20.0f, 30.0f}, {2.0f, 3.0f, 4.0f}},
    {{-100.0f, 0.5f, 7.0f}, {90.0f, 45.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{0.0f, -3.0f, 0.0f}, {300.0f, 200.0f, 100.0f}, {0.5f, 0.5f, 0.5f}},
    {{5.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 270.0f}, {-1.0f, 2.0f, 1.0f}},
    {{5.0f, 5.0f, 5.0f}, {12.0f, 34.0f, 56.0f}, {3.0f, -0.25f, 1.5f}},
};

TEST(Matrix4x4Layout, ColumnMajorForOpenGL) {
    const Matrix4x4 t = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
    // Element (row, col) is stored at m[col * 4 + row], so the translation in column 3 takes m[12]
    // to m[14], and t(0, 3) is m[12].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.data()[15], 1.0f);
    Matrix4x4 m;
    m.SetColumn(1, {1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(m.m[4 + 2], 3.0f);
    // The zeros rely on the default constructor clearing the matrix; SetColumn(1) contributed just
    // the 3 in this row.
    EXPECT_EQ(m.GetRow(2), Vector4(0.0f, 3.0f, 0.0f, 0.0f));
    EXPECT_EQ(m.transpose().GetColumn(2), m.GetRow(2));
    m.SetRow(0, {9.0f, 8.0f, 7.0f, 6.0f});
    EXPECT_EQ(m.GetColumn(3), Vector4(6.0f, 0.0f, 0.0f, 0.0f));
}

TEST(Matrix4x4Trs, AgreesWithQuaternionTimesVector) {
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-2.0f, 3.0f, 0.5f}};
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << test::Str(c.position) << test::Str(c.euler) << test::Str(c.scale));
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, q, c.scale);
        for (const Vector3& p : points) {
            // Scale acts first, then rotation, then translation. MultiplyVector below is expected
            // to leave the translation out, as suits a direction.
            const Vector3 expected = c.position + q * Vector3::Scale(c.scale, p);
            EXPECT_VEC3_NEAR(trs.MultiplyPoint(p), expected, 1e-4f);
            EXPECT_VEC3_NEAR(trs.MultiplyPoint3x4(p), expected, 1e-4f);
            EXPECT_VEC3_NEAR(trs.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-4f);
        }
        EXPECT_MATRIX_NEAR(trs, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale),
                           1e-5f);
        // A rotation has determinant 1 and a translation does not change it, so the product of the
        // scales remains: 2 * 3 * 4 = 24 in the second row, -2 for the scale (-1, 2, 1).
        EXPECT_NEAR(trs.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4Trs, PositionRotationAndScaleReadBack) {
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << test::Str(c.position) << test::Str(c.euler) << test::Str(c.scale));
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        EXPECT_VEC3_NEAR(trs.GetPosition(), c.position, 0.0f);
        const Vector3 scale = trs.lossyScale();
        // The matrix does not record which axis was mirrored, so y and z read back positive and x
        // takes the sign. (3, -0.25, 1.5) reads as (-3, 0.25, 1.5), and the rotation read back
        // makes up the difference, so that the rebuilt matrix still matches.
        EXPECT_NEAR(std::fabs(scale.x), std::fabs(c.scale.x), 1e-5f);
        EXPECT_NEAR(scale.y, std::fabs(c.scale.y), 1e-5f);
        EXPECT_NEAR(scale.z, std::fabs(c.scale.z), 1e-5f);
        EXPECT_MATRIX_NEAR(Matrix4x4::TRS(trs.GetPosition(), trs.rotation(), scale), trs, 1e-5f);
        // A mirrored scale may come back with another rotation, so the input rotation is expected
        // only for positive scales.
        if (c.scale.x > 0.0f && c.scale.y > 0.0f && c.scale.z > 0.0f) {
            EXPECT_SAME_ROTATION(trs.rotation(), Quaternion::Euler(c.euler), 1e-5f);
        }
    }
}

TEST(Matrix4x4Inverse, RoundTrips) {
    Matrix4x4 general;
    const float values[16] = {2.0f, -1.0f, 0.5f, 0.0f, 0.3f, 4.0f, 1.0f, 0.2f,
                              -1.0f, 0.0f, 3.0f, 0.1f, 7.0f, -2.0f, 5.0f, 1.0f};
    // Filling m in storage order makes each group of four values a column. The bottom row becomes
    // (0, 0.2, 0.1, 1), which an inverse meant just for affine matrices would get wrong.
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];
    Matrix4x4 cases[] = {
        Matrix4x4::identity(),
        general,
        Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f),
        Matrix4x4::Ortho(-4.0f, 4.0f, -3.0f, 3.0f, 0.1f, 50.0f),
        Matrix4x4::WorldToCamera({3.0f, -2.0f, 10.0f}, Quaternion::Euler(20.0f, 200.0f, 5.0f)),
    };
    for (const Matrix4x4& m : cases) {
        const Matrix4x4 inv = m.inverse();
        EXPECT_MATRIX_NEAR(m * inv, Matrix4x4::identity(), 1e-4f);
        EXPECT_MATRIX_NEAR(inv * m, Matrix4x4::identity(), 1e-4f);
    }
    for (const auto& c : kTrsCases) {
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        const Vector3 p{0.7f, -1.1f, 2.0f};
        EXPECT_VEC3_NEAR(trs.inverse().MultiplyPoint(trs.MultiplyPoint(p)), p, 1e-4f);
        EXPECT_MATRIX_NEAR(trs.inverse().inverse(), trs, 1e-4f);
    }
}

TEST(Matrix4x4Inverse, SingularGivesZero) {
    // Flattening y cannot be undone, so there is no inverse, and the zero matrix is the result a
    // caller can test for.
    EXPECT_TRUE(Matrix4x4::Scale({1.0f, 0.0f, 1.0f}).inverse() == Matrix4x4::zero());
    // The third column is twice the first.
    const Matrix4x4 repeated({1.0f, 3.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 4.0f, 0.0f}, {2.0f, 6.0f, 0.0f, 0.0f},
                             {0.0f, 1.0f, 2.0f, 1.0f});
    EXPECT_TRUE(repeated.inverse() == Matrix4x4::zero());
    EXPECT_EQ(repeated.determinant(), 0.0f);
    EXPECT_EQ(Matrix4x4::zero().inverse(), Matrix4x4::zero());
    // Small but regular is not singular.
    const Matrix4x4 tiny = Matrix4x4::Scale({1e-4f, 1e-4f, 1e-4f});
    // The determinant is only 1e-12, so a fixed cut-off near that size or above would reject this
    // matrix. The tolerance of 0.1 is 1e-5 of the entries, which are 1e4.
    EXPECT_MATRIX_NEAR(tiny.inverse(), Matrix4x4::Scale({1e4f, 1e4f, 1e4f}), 1e-1f);
}

TEST(Matrix4x4Product, RightOperandAppliesFirst) {
    const Matrix4x4 a = Matrix4x4::TRS({1.0f, 0.0f, 0.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), Vector3::one());
    const Matrix4x4 b = Matrix4x4::Scale({2.0f, 1.0f, 1.0f});
    const Vector3 p{1.0f, 1.0f, 1.0f};
    EXPECT_VEC3_NEAR((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-5f);
    // a * b scales p to (2, 1, 1), the quarter turn about y makes it (1, 1, -2), and the move adds
    // 1 to x. b * a scales last, so the moved point (2, 1, -1) becomes (4, 1, -1).
    EXPECT_VEC3_NEAR((a * b).MultiplyPoint(p), Vector3(2.0f, 1.0f, -2.0f), 1e-5f);
    EXPECT_VEC3_NEAR((b * a).MultiplyPoint(p), Vector3(4.0f, 1.0f, -1.0f), 1e-5f);
}

TEST(Matrix4x4Camera, WorldToCameraLooksDownMinusZ) {
    const Vector3 position{1.0f, 2.0f, 3.0f};
    const Quaternion rotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);  // looking along world +x
    const Matrix4x4 view = Matrix4x4::WorldToCamera(position, rotation);
    EXPECT_VEC3_NEAR(view.MultiplyPoint(position), Vector3::zero(), 1e-5f);
    EXPECT_VEC3_NEAR(view.MultiplyPoint({6.0f, 2.0f, 3.0f}), Vector3(0.0f, 0.0f, -5.0f), 1e-5f);
    EXPECT_VEC3_NEAR(view.MultiplyPoint({1.0f, 2.0f, 2.0f}), Vector3(1.0f, 0.0f, 0.0f), 1e-5f);  // camera right
    EXPECT_VEC3_NEAR(view.MultiplyPoint({1.0f, 4.0f, 3.0f}), Vector3(0.0f, 2.0f, 0.0f), 1e-5f);
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(position, rotation, Vector3::one());
    // The z flip stands on the left, so it acts after the world-to-camera step and turns the
    // engine's forward +z into the view's -z.
    EXPECT_MATRIX_NEAR(view, Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.inverse(), 1e-5f);
}

TEST(Matrix4x4Camera, PerspectiveMapsTheFrustumToClipSpace) {
    const float nearZ = 0.5f, farZ = 200.0f, aspect = 2.0f;
    const Matrix4x4 proj = Matrix4x4::Perspective(90.0f, aspect, nearZ, farZ);
    // Camera space looks down -z; the near plane goes to -1 and the far plane to +1.
    EXPECT_NEAR(proj.MultiplyPoint({0.0f, 0.0f, -nearZ}).z, -1.0f, 1e-5f);
    // MultiplyPoint has to divide by the resulting w, the distance in front of the camera.
    // Undivided, the far point would give 200 rather than 1.
    EXPECT_NEAR(proj.MultiplyPoint({0.0f, 0.0f, -farZ}).z, 1.0f, 1e-4f);
    // With a 90 degree vertical view, the top edge at distance d is d up and the right edge d * aspect.
    const Vector3 top = proj.MultiplyPoint({0.0f, 10.0f, -10.0f});
    EXPECT_NEAR(top.x, 0.0f, 1e-6f);
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPoint({20.0f, 0.0f, -10.0f}).x, 1.0f, 1e-5f);
    const Vector4 clip = proj * Vector4(0.0f, 0.0f, -10.0f, 1.0f);
    EXPECT_NEAR(clip.w, 10.0f, 1e-5f);

    // Through a camera in the world: a point ahead lands inside the view volume.
    const Matrix4x4 view = Matrix4x4::WorldToCamera({0.0f, 1.0f, -10.0f}, Quaternion::identity());
    // The camera looks along +z from z = -10, so the point lies 10 ahead on its axis. Depth is not
    // linear: z comes to 200.5 / 199.5 - 200 / (199.5 * 10), about 0.9, although 10 is close to
    // the near plane.
    const Vector3 ndc = (proj * view).MultiplyPoint({0.0f, 1.0f, 0.0f});
    EXPECT_VEC3_NEAR(Vector3(ndc.x, ndc.y, 0.0f), Vector3::zero(), 1e-5f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
}

TEST(Matrix4x4Camera, OrthoMapsTheBoxToTheUnitCube) {
    const Matrix4x4 ortho = Matrix4x4::Ortho(-4.0f, 6.0f, -1.0f, 3.0f, 1.0f, 11.0f);
    EXPECT_VEC3_NEAR(ortho.MultiplyPoint({-4.0f, -1.0f, -1.0f}), Vector3(-1.0f, -1.0f, -1.0f), 1e-5f);
    EXPECT_VEC3_NEAR(ortho.MultiplyPoint({6.0f, 3.0f, -11.0f}), Vector3(1.0f, 1.0f, 1.0f), 1e-5f);
    // Near and far are distances in front of the camera, so the box runs from z = -1 to z = -11
    // and its centre is (1, 1, -6).
    EXPECT_VEC3_NEAR(ortho.MultiplyPoint({1.0f, 1.0f, -6.0f}), Vector3::zero(), 1e-5f);
}

}  // namespace
}  // namespace engine
