#pragma once
// A rigid body: the object it sits on, with every collider on that object and on its descendants
// (down to the next body), moves as one compound body simulated by the physics world.
//
// The body's pose is its object's Transform: the physics world writes it after every fixed step,
// and a Transform moved by game code (of the body or of any ancestor) takes the body there at the
// next step (or the next query), keeping its velocity. Forces added between steps act during the
// next step and are then cleared. Damping follows v <- v / (1 + c * dt) once per step, for both the
// linear (drag) and the angular (angularDrag) velocity.
//
// A disabled Rigidbody (or one on an inactive object) is not simulated; its colliders then belong
// to the next enabled body further up, or stand as static colliders.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ForceMode {
    Force,           // N (or N*m), acting over the step, divided by the mass (inertia)
    Acceleration,    // m/s^2 (rad/s^2), acting over the step, whatever the mass
    Impulse,         // N*s (N*m*s), at once, divided by the mass (inertia)
    VelocityChange,  // m/s (rad/s), at once, whatever the mass
};

class Rigidbody final : public Component {
public:
    // kg, positive. Default 1.
    float mass() const { return mass_; }
    void setMass(float kg);
    // Linear and angular damping coefficients (1/s), 0 or more. Defaults 0 and 0.05.
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use) { useGravity_ = use; }
    // A kinematic body moves only where it is put (Transform, MovePosition, MoveRotation); contacts
    // never push it, but it pushes dynamic bodies. Its velocity values are kept but do not move it.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);

    // m/s and rad/s in world axes (the angular velocity turns the body about its axis by the same
    // rule as Quaternion::AngleAxis). Non-finite values are refused with a warning.
    Vector3 velocity() const { return velocity_; }
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const Vector3& w);
    // The velocity of the body at a world point, counting its rotation.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Centre of mass in the object's local space (scaled like a child's position). Computed from the
    // colliders (uniform density) until set; ResetCenterOfMass goes back to the computed one.
    Vector3 centerOfMass() const;
    void setCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // kg*m^2, the principal moments, and the rotation of the principal axes relative to the object.
    // Computed from the colliders about the centre of mass until set. A zero moment locks turning
    // about that axis.
    Vector3 inertiaTensor() const;
    void setInertiaTensor(const Vector3& diagonal);
    Quaternion inertiaTensorRotation() const;
    void setInertiaTensorRotation(const Quaternion& rotation);
    void ResetInertiaTensor();

    // The body's pose: that of its Transform. Setting it teleports the body at the next step.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    // For a kinematic body: moves there during the next step, pushing what is in the way. For a
    // dynamic body, the same as setting the position (rotation).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    // The force at a world point also turns the body: torque = Cross(point - worldCenterOfMass, force).
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    // World axes, and the object's local axes.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsWorld;

    struct Pending {
        // Accumulated until the next step; see ForceMode.
        Vector3 force, acceleration, impulse, velocityChange;
        Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
        bool moveTarget = false;
        bool rotateTarget = false;
        Vector3 targetPosition;
        Quaternion targetRotation;
    };
    bool CheckFinite(const Vector3& v, const char* what) const;
    void MassPropertiesChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vector3 velocity_;
    Vector3 angularVelocity_;

    bool explicitCenterOfMass_ = false;
    bool explicitInertia_ = false;
    Vector3 centerOfMass_;            // explicit, or last computed
    Vector3 inertiaTensor_{1.0f, 1.0f, 1.0f};
    Quaternion inertiaTensorRotation_;
    uint32_t massVersion_ = 0;        // bumped whenever mass, centre of mass or inertia change
    Pending pending_;
};

}  // namespace engine
