/*
 * Provides a four-component float vector with arithmetic, indexing, length and interpolation, all
 * inline in the header. The w component takes part in sums, dot products, lengths and comparisons
 * exactly like the other three. Building from a Vector3 must be written out, while converting back
 * is implicit and simply drops w, without dividing by it. The compound operators and Normalize
 * change the object; the other arithmetic returns new values.
 */
#pragma once
// Single-precision 4D vector: homogeneous points, matrix columns and rows.
#include <cmath>
#include <stdexcept>

#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    // Below this length a vector counts as zero; two vectors are equal when the squared length of
    // their difference is below kEpsilon * kEpsilon.
    static constexpr float kEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // (v.x, v.y, v.z, 0).
    constexpr explicit Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // With the usual homogeneous convention, w = 1 makes a point, which a matrix translation
    // moves, and w = 0 a direction, which it does not.
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // (x, y, z), dropping w.
    constexpr operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // There is no check for a zero s; normalized() tests the length before it divides.
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    friend constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }
    // The whole sum is built before it is assigned, so v += v works.
    constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }

    // Components by index 0..3; any other index throws std::out_of_range.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw std::out_of_range("Vector4 index out of range");
        }
    }
    constexpr float operator[](int i) const {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw std::out_of_range("Vector4 index out of range");
        }
    }

    // The tolerance makes equality non-transitive: steps of 6e-6 along x compare equal, but two
    // such steps, 1.2e-5, do not. A vector with a NaN component is not equal even to itself.
    constexpr bool operator==(const Vector4& o) const { return (*this - o).sqrMagnitude() < kEpsilon * kEpsilon; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The unit vector in this direction, or zero when the length is kEpsilon or less.
    Vector4 normalized() const {
        const float m = magnitude();
        return m > kEpsilon ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // For two points with the same w the w terms cancel, leaving the ordinary 3D distance.
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // At t = 1 rounding can miss b when the sizes differ greatly: from 1e8 to 1 in floats, b - a
    // rounds to -1e8 and the result is 0.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        // The clamp is spelled out here, so the header does not depend on Mathf. A NaN t fails
        // both comparisons and passes through to the result.
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
};

}  // namespace engine
