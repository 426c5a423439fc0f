#pragma once
// 4x4 single-precision matrix, stored column-major (m[col * 4 + row]) so it uploads to OpenGL as is.
//
// Conventions: matrices act on column vectors, so A * B applies B first. The world is left-handed
// (x right, y up, z forward) and a camera looks down its +z. Camera (view) space is OpenGL's:
// right-handed, looking down -z; WorldToCamera flips z to get there. Perspective and Ortho give
// OpenGL clip space (x, y, z all in [-1, 1] after the divide, near plane at z = -1).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    // A matrix from its four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }

    // Translation, then rotation, then scale as one matrix: TRS(p, q, s) * v = p + q * Scale(s, v).
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // OpenGL perspective projection of camera space (looking down -z); fov is the vertical field of
    // view in degrees, aspect width / height.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // OpenGL orthographic projection of camera space (looking down -z).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The view matrix of a camera at `position` with `rotation`: the inverse of its TRS with z
    // flipped, so the camera's forward becomes -z of camera space.
    static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    // Equal when every column is equal as a Vector4 (within its tolerance).
    bool operator==(const Matrix4x4& o) const {
        for (int c = 0; c < 4; ++c) {
            if (!(GetColumn(c) == o.GetColumn(c))) return false;
        }
        return true;
    }

    // The inverse; zero() when the matrix is singular (its determinant is zero, or negligible
    // next to the product of its column lengths).
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const { return *this == identity(); }

    // The point transformed with the full matrix and divided by the resulting w.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // The point transformed by the affine part only (rows 0..2), for speed.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // The direction transformed by the upper 3x3 (no translation).
    Vector3 MultiplyVector(const Vector3& v) const;

    Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    void SetColumn(int col, const Vector4& v) {
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    void SetRow(int row, const Vector4& v) {
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }

    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The scale along each axis: the lengths of the first three columns, x made negative when the
    // matrix mirrors. TRS(GetPosition(), rotation(), lossyScale()) gives back a TRS matrix.
    Vector3 lossyScale() const;
    // The rotation of the upper 3x3 once lossyScale() is taken out.
    Quaternion rotation() const;
};

}  // namespace engine
