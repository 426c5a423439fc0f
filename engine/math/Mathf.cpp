/*
 * Does angle arithmetic, limited steps, a damped spring, easing and rounding on plain floats. The
 * angle functions wrap a difference with Repeat and fold it to the shorter way round, then work
 * from the unwrapped current angle, so results may lie outside 0 to 360. The integer conversions
 * round in floating point first and then share one saturating cast. No state is kept here: the
 * spring's velocity belongs to the caller.
 */
#include "engine/math/Mathf.h"

#include <climits>

namespace engine {

namespace {

template <class F>
F roundHalfToEven(F f) {
    const F below = std::floor(f);
    const F diff = f - below;  // exact for floating-point values
    if (diff > F(0.5)) return below + F(1);
    if (diff < F(0.5)) return below;
    // A tie goes to the even neighbour: 2.5 has below 2 and stays there, -2.5 has below -3 and
    // moves up to -2.
    return std::fmod(below, F(2)) == F(0) ? below : below + F(1);
}

int toIntSaturated(float f) {
    if (std::isnan(f)) return 0;
    // The cast is undefined outside the int range. INT_MAX has no exact float, so the bound is
    // 2^31 itself; -2^31 is exact and may be cast.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f < -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    // From 350 to 10 the wrapped difference is 20 and stays; from 10 to 350 it is 340 and becomes
    // -20.
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach, the caller's own target is returned, not current + delta, which can differ
    // from it by whole turns.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A close approximation of exp(-x) that stays stable for large steps.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // The spring chases a goal at most maxChange away, which limits its speed; originalTarget is
    // kept for the overshoot test.
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target: stop on it instead.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // A leftover velocity would carry the next step past the target.
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
    // The comparison is strict, so the small absolute floor is what makes two zeros count as
    // equal.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Round(float f) { return roundHalfToEven(f); }
double Mathf::Round(double f) { return roundHalfToEven(f); }
int Mathf::RoundToInt(float f) { return toIntSaturated(Round(f)); }
int Mathf::FloorToInt(float f) { return toIntSaturated(std::floor(f)); }
int Mathf::CeilToInt(float f) { return toIntSaturated(std::ceil(f)); }

}  // namespace engine
