/*
 * Interpolates, turns, projects and smooths 3D vectors. The arc functions split a vector into
 * length and unit direction, rotate the direction in the plane spanned by the two inputs, then
 * multiply the length back in; vectors too short to have a direction go to a straight-line version
 * instead. AnyPerpendicular supplies a turning plane or axis where the inputs are opposite or
 * parallel. Results are returned by value, except that SmoothDamp also updates the caller's
 * velocity and OrthoNormalize rewrites its arguments.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

namespace engine {

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    if (lengthA <= kEpsilon || lengthB <= kEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
    // For nearly equal directions dirB - dirA * dot is almost zero and gives no reliable
    // perpendicular, so the directions are blended linearly and renormalised.
    if (dot > 1.0f - 1e-6f) return LerpUnclamped(dirA, dirB, t).normalized() * length;
    // The unit vector perpendicular to dirA in the plane towards dirB; any perpendicular for
    // opposite directions.
    const Vector3 towards = dot < -1.0f + 1e-6f ? AnyPerpendicular(dirA) : (dirB - dirA * dot).normalized();
    const float angle = std::acos(dot) * t;
    // dirA and towards are perpendicular unit vectors, so the bracket has unit length. From (2, 0,
    // 0) to (0, 4, 0) at t = 0.5 the angle is 45 degrees and the length 3, giving about (2.12,
    // 2.12, 0).
    return (dirA * std::cos(angle) + towards * std::sin(angle)) * length;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float cross = Cross(from, to).magnitude();
    const float dot = Dot(from, to);
    if (cross == 0.0f && dot == 0.0f) return 0.0f;
    // The cross length is never negative, so the result stays within 0 to 180. The common factor
    // of both lengths cancels in atan2, so the inputs need not be normalised.
    return std::atan2(cross, dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    // This bounds the squared length, so it catches only lengths below about 3e-8, far shorter
    // than kEpsilon. ProjectOnPlane then returns v unchanged.
    if (sqr < 1e-15f) return zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqr = toTarget.sqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toTarget * (maxDistanceDelta / std::sqrt(sqr));
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float lengthCurrent = current.magnitude();
    const float lengthTarget = target.magnitude();
    if (lengthCurrent <= kEpsilon || lengthTarget <= kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 dirCurrent = current / lengthCurrent;
    const Vector3 dirTarget = target / lengthTarget;
    const float dot = Mathf::Clamp(Dot(dirCurrent, dirTarget), -1.0f, 1.0f);
    const float length = Mathf::MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
    if (dot > 1.0f - 1e-6f) return dirTarget * length;
    const float angle = std::acos(dot);
    const Vector3 towards =
        dot < -1.0f + 1e-6f ? AnyPerpendicular(dirCurrent) : (dirTarget - dirCurrent * dot).normalized();
    // At the lower bound the result points directly away from the target: with 60 degrees between
    // them, current can turn back at most 120. The upper bound stops the turn on the target.
    const float turn = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    return (dirCurrent * std::cos(turn) + towards * std::sin(turn)) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN deltaTime also returns here, leaving currentVelocity
    // untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x): for x = 1 it gives 1 / 2.715, about 0.368. It stays
    // between 0 and 1 for positive x, so a long step does not make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    // Limiting the offset limits the pull. The local target is then moved to match, which is why
    // originalTarget is saved first for the overshoot test. An infinite maxSpeed leaves the offset
    // as it is.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    // Must be computed from the old velocity, before the next line overwrites it, because the new
    // position uses it too. The caller has to pass the same currentVelocity back on each step for
    // the motion to stay continuous.
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never pass the target: stop on it instead.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
}

Vector3 Vector3::AnyPerpendicular(const Vector3& v) {
    // Cross with the axis least aligned with v, so the result is never close to zero.
    const Vector3 a{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
    // Ties favour x, then y. For (0, 0, 5) the axis is right() and the result (0, 1, 0).
    const Vector3 axis = a.x <= a.y && a.x <= a.z ? right() : (a.y <= a.z ? up() : forward());
    return Cross(v, axis).normalized();
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = normal.normalized();
    // Has to be settled before the tangent is projected, since the projection and the fallback
    // both rely on a unit normal.
    if (normal == zero()) normal = right();
    tangent = ProjectOnPlane(tangent, normal).normalized();
    if (tangent == zero()) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    binormal = ProjectOnPlane(ProjectOnPlane(binormal, normal), tangent).normalized();
    // Reached when binormal had no part outside the plane of the other two. For normal right() and
    // tangent up() this gives forward().
    if (binormal == zero()) binormal = Cross(normal, tangent);
}

}  // namespace engine
