/*
 * Guards a wheel's settings, evaluates its friction curves and reports the wheel's state as the
 * last fixed step left it. The setters here store values without notifying the physics world, and
 * a refused value leaves the old one in place. Nothing here computes contact or suspension: the
 * ground hit and the drawn pose are read from fields that PhysicsWorld can reach as a friend.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace engine {

// The sign of the slip is dropped and stiffness is not applied; both are left to the caller. With
// the default curve, slip 0.2 gives 0.5, and slip 0.6 lies halfway down (t = 0.5) and gives 0.75.
float WheelFrictionCurve::Evaluate(float slip) const {
    slip = std::fabs(slip);
    // An extremumSlip of 0 would divide 0 by 0 at rest, so the peak value is returned instead.
    if (slip <= extremumSlip)
        return extremumSlip > 0.0f ? extremumValue * slip / extremumSlip : extremumValue;
    // The second test also keeps the divisor below positive when the asymptote does not lie beyond
    // the extremum.
    if (slip >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
    const float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
    return extremumValue + (asymptoteValue - extremumValue) * t;
}

namespace {

bool Usable(const GameObject& object, const char* what, float value, bool allowNegative) {
    if (std::isfinite(value) && (allowNegative || value >= 0.0f)) return true;
    Log::Warning("WheelCollider on '" + object.name() + "': " + what + " " + std::to_string(value) +
                 (allowNegative ? " ignored: not a finite value" : " ignored: must be finite and 0 or more"));
    return false;
}

}  // namespace

void WheelCollider::setCenter(const Vector3& local) {
    if (CheckFinite(local, "center")) center_ = local;
}

void WheelCollider::setRadius(float radius) {
    if (Usable(gameObject(), "radius", radius, false)) radius_ = radius;
}

void WheelCollider::setSuspensionDistance(float distance) {
    if (Usable(gameObject(), "suspension distance", distance, false)) suspensionDistance_ = distance;
}

void WheelCollider::setSuspensionSpring(const JointSpring& spring) {
    // All three are checked before storing, so one bad value leaves the whole old spring in place.
    if (!Usable(gameObject(), "spring", spring.spring, false) ||
        !Usable(gameObject(), "damper", spring.damper, false) ||
        !Usable(gameObject(), "target position", spring.targetPosition, false))
        return;
    spring_ = spring;
    // A target above 1 is clamped without a warning: 1.5 becomes 1.
    spring_.targetPosition = std::min(spring.targetPosition, 1.0f);
}

void WheelCollider::setMotorTorque(float torque) {
    if (Usable(gameObject(), "motor torque", torque, true)) motorTorque_ = torque;
}

void WheelCollider::setBrakeTorque(float torque) {
    if (Usable(gameObject(), "brake torque", torque, false)) brakeTorque_ = torque;
}

void WheelCollider::setSteerAngle(float degrees) {
    if (Usable(gameObject(), "steer angle", degrees, true)) steerAngle_ = degrees;
}

// When the wheel is off the ground, hit is left untouched.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const Vector3 up = t.up();
    // The drop is subtracted after TransformPoint, so the object's scale does not stretch it. A
    // wheel in the air hangs at full travel.
    position = t.TransformPoint(center_) - up * (grounded_ ? extension_ : suspensionDistance_);
    // Read from the right: roll about the axle, then steer, then the object's rotation. Swapping
    // the first two would make the axle itself tumble with the roll.
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up()) *
               Quaternion::AngleAxis(rollDegrees_, Vector3::right());
}

}  // namespace engine
