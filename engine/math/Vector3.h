#pragma once
// Single-precision 3D vector in the scene's left-handed space: x right, y up, z forward.
#include <cmath>
#include <stdexcept>

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    // Below this length a vector counts as zero; two vectors are equal when the squared length of
    // their difference is below kEpsilon * kEpsilon (1e-10).
    static constexpr float kEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // (v.x, v.y, 0).
    constexpr explicit Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // (x, y), dropping z.
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }

    // Components by index 0..2; any other index throws std::out_of_range.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index out of range");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index out of range");
    }

    constexpr bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < kEpsilon * kEpsilon; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The unit vector in this direction, or zero when the length is kEpsilon or less.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > kEpsilon ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }
    void Scale(const Vector3& s) { *this = Scale(*this, s); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual formula; in the left-handed scene Cross(right, up) = forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }

    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    // Turns a towards b along the arc between their directions while the length goes linearly from
    // |a| to |b|; t clamped to [0, 1].
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);

    // The unsigned angle in degrees between the two directions (0 when either is zero).
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle(from, to), negative when the turn from `from` to `to` is clockwise seen along axis
    // (that is, when Cross(from, to) points against axis).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

    // The part of v along onNormal (zero when onNormal is zero).
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v less its part along planeNormal.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
        return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // current moved towards target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // current's direction turned towards target's by at most maxRadiansDelta (a negative value turns
    // away, stopping at the opposite direction), and its length moved towards target's by at most
    // maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    // The critically damped spring of Mathf::SmoothDamp in 3D; maxSpeed caps the length of the
    // velocity the spring asks for. A step with deltaTime <= 0 changes nothing.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float deltaTime);

    // Makes normal unit length and tangent a unit vector perpendicular to it in the plane of the two
    // (a zero normal becomes right(); a tangent parallel to normal is replaced by some perpendicular).
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    // As above, and binormal the unit vector perpendicular to both on its own side.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
    // Some unit vector perpendicular to v (v non-zero).
    static Vector3 AnyPerpendicular(const Vector3& v);
};

}  // namespace engine
