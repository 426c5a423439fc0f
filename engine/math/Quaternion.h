#pragma once
// Unit quaternions for rotations in the scene's left-handed space (x right, y up, z forward).
// q * v rotates v; q1 * q2 applies q2 first, then q1. Angles are in degrees.
#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Turn z degrees about z, then x about x, then y about y: Euler(x, y, z) = qy * qx * qz.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }
    // Angles (x, y, z) with Euler(eulerAngles()) the same rotation, each in [0, 360). When x is 90
    // or 270 only y - z (or y + z) is fixed; z is then 0.
    Vector3 eulerAngles() const;

    // A turn of `angle` degrees about axis, clockwise seen from the tip of the axis (the left-hand
    // rule: AngleAxis(90, up) turns forward into right). A zero axis gives identity.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // The angle in degrees in [0, 360] and the unit axis of this rotation (axis right() for none).
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // The rotation whose forward is `forward` and whose up is as close to `upwards` as possible.
    // A zero forward gives identity; an up parallel to forward gives the shortest turn from forward().
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // The shortest turn taking the direction of `from` to the direction of `to`. Opposite directions
    // give a half turn about some perpendicular axis (up for forward and back); a zero vector gives
    // identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // The rotation whose columns are these axes (orthonormal, left-handed: Cross(right, up) = forward).
    static Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees, in [0, 180], of the turn from a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Inverse(const Quaternion& q);

    // Normalised linear interpolation along the shorter way; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Spherical interpolation along the shorter way at a constant turning rate; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // from turned towards to by at most maxDegreesDelta (a negative value turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // This quaternion scaled to unit length (identity when its length is almost zero).
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }

    constexpr Quaternion operator*(const Quaternion& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    constexpr Quaternion& operator*=(const Quaternion& r) { return *this = *this * r; }
    // v rotated by this quaternion.
    constexpr Vector3 operator*(const Vector3& v) const {
        // v + 2w (u x v) + 2 u x (u x v), with u the vector part.
        const float tx = 2.0f * (y * v.z - z * v.y);
        const float ty = 2.0f * (z * v.x - x * v.z);
        const float tz = 2.0f * (x * v.y - y * v.x);
        return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
                v.z + w * tz + (x * ty - y * tx)};
    }

    // Equal when the two are (almost) the same unit quaternion: Dot > 1 - 1e-6. As in common engines,
    // q and -q (the same rotation) do not compare equal; use Angle for that.
    constexpr bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
};

}  // namespace engine
