#pragma once
// A wheel: a suspension ray cast from the wheel's mount (its Transform position plus center)
// down the object's -y axis, as long as the suspension travel plus the radius. The wheel has no
// shape of its own; it pushes its body with a spring and grips the ground through two friction
// curves. It does nothing without a body.
//
// Each fixed step, for a wheel whose ray hits a collider that the wheel's layer collides with
// (its own body excepted):
//   extension e (m): how far the wheel hangs below the mount, 0 (fully compressed) to
//     suspensionDistance (fully extended); the target is targetPosition * suspensionDistance.
//   suspension force (N, along the mount's up axis, never pulling):
//     Fz = max(0, spring * (target - e) + damper * c), c the speed (m/s) at which the wheel's
//     mount closes on the ground along that axis; the damper term never more than what stops
//     that closing within the step
//   sideways (along Cross(ground normal, rolling direction)): slip = the sideways speed of the
//     contact (m/s); force = -sign(slip) * Fz * stiffness * curve(|slip|), never more than what
//     stops that sideways motion within the step.
//   forward (the rolling direction, turned by steerAngle about the mount's up axis): the demanded
//     force is motorTorque / radius, less brakeTorque / radius against the rolling speed (never
//     more than what stops it within the step). Up to the grip Fz * stiffness * extremumValue it is
//     applied as demanded; beyond it the wheel spins or locks and gives Fz * stiffness * asymptoteValue.
//   "What stops a motion within the step" is the body's effective mass at the contact along that
//   direction (its turning counted) times the speed over the step, shared by the grounded wheels:
//   this keeps stiff dampers and grippy tyres from shaking a light body apart.
//   All three act on the body at the contact point (and, reversed, on the ground's body if it has one).
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// Friction coefficient against slip (m/s): rises linearly from (0, 0) to (extremumSlip,
// extremumValue), then linearly to (asymptoteSlip, asymptoteValue), flat beyond.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;
};

struct JointSpring {
    float spring = 35000.0f;     // N/m
    float damper = 4500.0f;      // N*s/m
    float targetPosition = 0.5f; // 0 fully compressed .. 1 fully extended
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;          // N, the suspension force
    float forwardSlip = 0.0f;    // m/s (as the curve reads it)
    float sidewaysSlip = 0.0f;   // m/s
    Ref<Collider> collider;
};

class WheelCollider final : public Collider {
public:
    WheelCollider() : Collider(ColliderShape::Wheel) {}

    Vector3 center() const { return center_; }
    void setCenter(const Vector3& local);
    float radius() const { return radius_; }                         // m
    void setRadius(float radius);
    float suspensionDistance() const { return suspensionDistance_; } // m
    void setSuspensionDistance(float distance);
    JointSpring suspensionSpring() const { return spring_; }
    void setSuspensionSpring(const JointSpring& spring);
    WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
    void setForwardFriction(const WheelFrictionCurve& curve) { forwardFriction_ = curve; }
    WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
    void setSidewaysFriction(const WheelFrictionCurve& curve) { sidewaysFriction_ = curve; }

    float motorTorque() const { return motorTorque_; }  // N*m, positive drives forward
    void setMotorTorque(float torque);
    float brakeTorque() const { return brakeTorque_; }  // N*m, 0 or more
    void setBrakeTorque(float torque);
    float steerAngle() const { return steerAngle_; }    // degrees about the mount's up axis
    void setSteerAngle(float degrees);

    // As found by the last fixed step.
    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    float rpm() const { return rpm_; }
    // Where the drawn wheel goes: the mount lowered by the current extension, turned by the steering
    // and by the wheel's roll.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

private:
    friend class PhysicsWorld;

    Vector3 center_;
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_;
    WheelFrictionCurve forwardFriction_;
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;

    bool grounded_ = false;
    float extension_ = 0.0f;
    float rpm_ = 0.0f;
    float rollDegrees_ = 0.0f;
    WheelHit hit_;
};

}  // namespace engine
