/*
 * Provides small value types that do vector arithmetic in double precision, in three and two
 * dimensions. Values enter from the single-precision vectors through explicit constructors and
 * leave through toVector3 and toVector2, so a change of precision is visible in the calling code.
 * Operators return new values, and the compound ones are built on them.
 */
#pragma once
// Double-precision vectors for positions and velocities relative to a body's centre.
// Scene positions are single precision; these are converted only when written to the scene.
#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Three components that start at zero.
struct DoubleVector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr DoubleVector3() = default;
    constexpr DoubleVector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    // Widening a float to double is exact. The constructor is explicit so that single-precision
    // values do not slip into double arithmetic unnoticed.
    constexpr explicit DoubleVector3(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}

    static constexpr DoubleVector3 zero() { return {}; }

    constexpr DoubleVector3 operator+(const DoubleVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr DoubleVector3 operator-(const DoubleVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr DoubleVector3 operator-() const { return {-x, -y, -z}; }
    constexpr DoubleVector3 operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr DoubleVector3 operator/(double s) const { return {x / s, y / s, z / s}; }
    friend constexpr DoubleVector3 operator*(double s, const DoubleVector3& v) { return v * s; }
    DoubleVector3& operator+=(const DoubleVector3& o) { return *this = *this + o; }
    DoubleVector3& operator-=(const DoubleVector3& o) { return *this = *this - o; }
    DoubleVector3& operator*=(double s) { return *this = *this * s; }
    DoubleVector3& operator/=(double s) { return *this = *this / s; }
    // Compares exactly, with no tolerance: results that differ only by rounding are unequal, and a
    // vector holding NaN does not equal itself.
    constexpr bool operator==(const DoubleVector3&) const = default;

    // Saves the square root, which is enough for comparing lengths.
    double sqrMagnitude() const { return x * x + y * y + z * z; }
    double magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The unit vector in this direction, or zero when the magnitude is not positive.
    DoubleVector3 normalized() const {
        // A NaN magnitude fails the test below and gives zero. So does a vector so short that its
        // squares underflow: 1e-200 squared is 0 in double.
        const double m = magnitude();
        return m > 0.0 ? *this / m : DoubleVector3{};
    }
    // Rounds each component to single precision, about seven significant digits, so keep the
    // double value for further calculation.
    Vector3 toVector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
    // False as soon as one component is NaN or infinite.
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static double Dot(const DoubleVector3& a, const DoubleVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: swapping a and b flips the sign. (1, 0, 0) with (0, 1, 0) gives (0, 0, 1).
    static DoubleVector3 Cross(const DoubleVector3& a, const DoubleVector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static double Distance(const DoubleVector3& a, const DoubleVector3& b) { return (a - b).magnitude(); }
    // Each component cut down to a whole multiple of step: value minus fmod(value, step).
    static DoubleVector3 Truncate(const DoubleVector3& v, double step) {
        // std::fmod keeps the sign of the value, so the cut goes towards zero: with step 2, 7.5
        // becomes 6 and -7.5 becomes -6. The step must not be 0, as fmod then gives NaN.
        return {v.x - std::fmod(v.x, step), v.y - std::fmod(v.y, step), v.z - std::fmod(v.z, step)};
    }
};

// The two-component counterpart, with the same rules for equality, normalizing and truncation.
struct DoubleVector2 {
    double x = 0.0;
    double y = 0.0;

    constexpr DoubleVector2() = default;
    constexpr DoubleVector2(double x_, double y_) : x(x_), y(y_) {}
    constexpr explicit DoubleVector2(const Vector2& v) : x(v.x), y(v.y) {}

    static constexpr DoubleVector2 zero() { return {}; }

    constexpr DoubleVector2 operator+(const DoubleVector2& o) const { return {x + o.x, y + o.y}; }
    constexpr DoubleVector2 operator-(const DoubleVector2& o) const { return {x - o.x, y - o.y}; }
    constexpr DoubleVector2 operator-() const { return {-x, -y}; }
    constexpr DoubleVector2 operator*(double s) const { return {x * s, y * s}; }
    constexpr DoubleVector2 operator/(double s) const { return {x / s, y / s}; }
    friend constexpr DoubleVector2 operator*(double s, const DoubleVector2& v) { return v * s; }
    DoubleVector2& operator+=(const DoubleVector2& o) { return *this = *this + o; }
    DoubleVector2& operator-=(const DoubleVector2& o) { return *this = *this - o; }
    constexpr bool operator==(const DoubleVector2&) const = default;

    double sqrMagnitude() const { return x * x + y * y; }
    double magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Gives zero instead of dividing when the magnitude is 0 or NaN; (3, 4) has magnitude 5 and
    // gives (0.6, 0.8).
    DoubleVector2 normalized() const {
        const double m = magnitude();
        return m > 0.0 ? *this / m : DoubleVector2{};
    }
    // Narrows to float, so small differences between large values can vanish.
    Vector2 toVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }

    static double Dot(const DoubleVector2& a, const DoubleVector2& b) { return a.x * b.x + a.y * b.y; }
    static double Distance(const DoubleVector2& a, const DoubleVector2& b) { return (a - b).magnitude(); }
    // Cuts towards zero and needs a step other than 0: (5.5, -5.5) with step 2 gives (4, -4).
    static DoubleVector2 Truncate(const DoubleVector2& v, double step) {
        return {v.x - std::fmod(v.x, step), v.y - std::fmod(v.y, step)};
    }
};

}  // namespace engine
