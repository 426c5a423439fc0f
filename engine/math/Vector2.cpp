/*
 * Holds the 2D vector operations that need trigonometry, a square root or the Mathf clamp. Angles
 * come out in degrees, and lengths are compared squared, so a root is taken only when a vector
 * must be rescaled.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"

namespace engine {

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = Dot(from, to);
    if (cross == 0.0f && dot == 0.0f) return 0.0f;
    return std::fabs(std::atan2(cross, dot)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqr = toTarget.sqrMagnitude();
    // The zero test keeps the division below defined. From (0, 0) towards (3, 4) by 2, sqr is 25
    // and the step is scaled by 2 / 5, giving (1.2, 1.6).
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toTarget * (maxDistanceDelta / std::sqrt(sqr));
}

}  // namespace engine
