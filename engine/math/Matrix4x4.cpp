/*
 * Builds transform, view and projection matrices, multiplies and inverts them, and takes a
 * transform apart again. TRS turns a quaternion into three axis columns and scales them;
 * lossyScale and rotation reverse this by reading lengths and directions back from those columns.
 * WorldToCamera chains Rotate, MultiplyVector and a sign flip instead of calling the general
 * inverse. The inverse and the determinant share one set of double-precision minors, so both rest
 * on the same determinant value.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// The three columns of the rotation matrix of a unit quaternion.
void rotationColumns(const Quaternion& q, Vector3& c0, Vector3& c1, Vector3& c2) {
    // The formulas hold for a unit q, as no length is divided out. A 90-degree turn about y, (0,
    // 0.7071, 0, 0.7071), gives yy = wy = 1, so c2 is (1, 0, 0): forward turns to the right.
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    c0 = {1.0f - (yy + zz), xy + wz, xz - wy};
    c1 = {xy - wz, 1.0f - (xx + zz), yz + wx};
    c2 = {xz + wy, yz - wx, 1.0f - (xx + yy)};
}

// The 2x2 minors of the top and bottom row pairs, from which the determinant and the adjugate follow.
struct Minors {
    double a[4][4];
    double s[6];
    double c[6];
    double det;

    // Entries are widened to double first, so the product of two floats is exact and rounding
    // enters with the subtraction. s comes from rows 0 and 1, c from rows 2 and 3, both over the
    // column pairs 01, 02, 03, 12, 13, 23 in that order.
    explicit Minors(const Matrix4x4& mat) {
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) a[r][col] = mat(r, col);
        }
        s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
        // Laplace expansion by row pairs: s[i] meets c[5 - i], the minor over the two columns that
        // s[i] leaves out. Changing the order of the pairs would break these signs and the table
        // in inverse().
        det = s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

}  // namespace

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Vector3 c0, c1, c2;
    rotationColumns(rotation, c0, c1, c2);
    // Scaling whole columns multiplies the rotation by the scale from the right, so a vector is
    // scaled along its own axes before it is turned.
    return {Vector4(c0 * scale.x, 0.0f), Vector4(c1 * scale.y, 0.0f), Vector4(c2 * scale.z, 0.0f),
            Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 r = identity();
    r.SetColumn(3, Vector4(offset, 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) { return TRS(Vector3::zero(), rotation, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 r = identity();
    r(0, 0) = scale.x;
    r(1, 1) = scale.y;
    r(2, 2) = scale.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    const float cot = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    // Negative when zNear < zFar. With near 1 and far 3, depth is -2 and the z row is (-2, -3): z
    // = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. The planes must differ, or this divides
    // by zero.
    const float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = cot / aspect;
    r(1, 1) = cot;
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    // Copies -z into w, so the later divide shrinks things with distance. Element (3, 3) has to
    // stay at the zero it starts with.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    // Each axis is scaled to length 2 and then shifted to centre on 0: left 0 and right 4 give 0.5
    // * x - 1, so the edges land on -1 and 1. Opposite bounds must differ.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
    // Inverse of a rigid TRS: the transposed rotation, then the position brought back through it.
    Matrix4x4 r = Rotate(Quaternion::Inverse(rotation.normalized()));
    // MultiplyVector reads just the upper 3x3, so r can supply the rotation while its own last
    // column is being replaced.
    r.SetColumn(3, Vector4(r.MultiplyVector(-position), 1.0f));
    // Must follow the translation, because column 3 of this row has to be negated too. An
    // unrotated camera at (0, 0, -10) sees the world origin at z = 10 before the flip and at -10
    // after it.
    for (int col = 0; col < 4; ++col) r(2, col) = -r(2, col);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The product is gathered in a separate matrix, as both operands are read until the last
    // element is done.
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Matrix4x4 Matrix4x4::inverse() const {
    const Minors k(*this);
    double columnProduct = 1.0;
    // The determinant of a matrix cannot exceed the product of its column lengths, so comparing
    // the two measures degeneracy regardless of scale. A uniform scale of 0.0001 has determinant
    // 1e-12, yet the product is 1e-12 as well and the matrix still inverts.
    for (int col = 0; col < 4; ++col) columnProduct *= static_cast<double>(GetColumn(col).magnitude());
    // Written as a negated test so that a NaN determinant also ends in zero().
    if (!(std::fabs(k.det) > 1e-12 * columnProduct)) return zero();
    const auto& a = k.a;
    const auto& s = k.s;
    const auto& c = k.c;
    // The adjugate: the transposed cofactors, each expanded along one row with the 2x2 minors.
    // Columns 0 and 1 use c, columns 2 and 3 use s. Division by the determinant and narrowing to
    // float wait until the copy below.
    const double inv[4][4] = {
        {a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3], -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3],
         a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3], -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]},
        {-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1], a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1],
         -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1], a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]},
        {a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0], -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0],
         a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0], -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]},
        {-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0], a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0],
         -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0], a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(inv[row][col] / k.det);
    }
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    }
    return r;
}

float Matrix4x4::determinant() const { return static_cast<float>(Minors(*this).det); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 h = *this * Vector4(p, 1.0f);
    // Needs a non-zero w. Under Perspective w is -z, so a point in the camera's own plane cannot
    // be projected.
    return Vector3(h.x, h.y, h.z) / h.w;
}

// Agrees with MultiplyPoint when the bottom row is (0, 0, 0, 1), as in TRS matrices; for a
// projection it leaves out the divide.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 c0 = GetColumn(0), c1 = GetColumn(1), c2 = GetColumn(2);
    // The triple product is the determinant of the upper 3x3, negative when an odd number of axes
    // is mirrored. Which axis it was cannot be recovered, so x takes the sign: Scale(1, -2, 3)
    // reads back as (-1, 2, 3), and rotation() supplies the half turn about z that makes up the
    // difference.
    const float mirror = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f ? -1.0f : 1.0f;
    return {c0.magnitude() * mirror, c1.magnitude(), c2.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    // With the mirror (if any) put on x, the forward and up columns fix the rotation.
    return Quaternion::LookRotation(GetColumn(2), GetColumn(1));
}

}  // namespace engine
