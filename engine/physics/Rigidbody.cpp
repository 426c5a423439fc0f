/*
 * Checks and stores what game code asks of a rigid body, and tells the current physics world, if
 * there is one, when its records may be out of date. Poses go straight to the Transform, while
 * forces, torques and kinematic move targets gather in pending_ for the next step. Changes of
 * mass, centre of mass or inertia also raise massVersion_. Reading a computed centre of mass or
 * inertia first calls SyncTransforms, so even a const getter, and whatever builds on it, can set
 * off a sync.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/math/MathText.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

bool Finite(float f) { return std::isfinite(f); }

}  // namespace

// ComponentChanged does not say which body changed; the counter does. It rises even without a
// current world. A new BodyRecord starts at ~0u and this counter at 0, so the two differ from the
// outset.
void Rigidbody::MassPropertiesChanged() {
    ++massVersion_;
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->ComponentChanged();
}

// Velocities and pending moves stay as they are, and massVersion_ is not raised.
void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->ComponentChanged();
}

bool Rigidbody::CheckFinite(const Vector3& v, const char* what) const {
    if (v.isFinite()) return true;
    Log::Warning("Rigidbody on '" + gameObject().name() + "': " + what + " " + ToString(v) +
                 " ignored: not a finite value");
    return false;
}

void Rigidbody::setMass(float kg) {
    // NaN compares false with everything, so the range test alone would let it through.
    if (!Finite(kg) || kg <= 0.0f) {
        Log::Warning("Rigidbody on '" + gameObject().name() + "': mass " + std::to_string(kg) +
                     " ignored: must be positive and finite");
        return;
    }
    if (kg == mass_) return;
    mass_ = kg;
    MassPropertiesChanged();
}

// The world is not notified, as drag is no mass property. Refusing negative values keeps the
// damping divisor 1 + c * dt at 1 or more: drag 2 with a step of 0.02 s divides the velocity by
// 1.04.
void Rigidbody::setDrag(float perSecond) {
    if (!Finite(perSecond) || perSecond < 0.0f) {
        Log::Warning("Rigidbody on '" + gameObject().name() + "': drag " + std::to_string(perSecond) +
                     " ignored: must be 0 or more");
        return;
    }
    drag_ = perSecond;
}

void Rigidbody::setAngularDrag(float perSecond) {
    if (!Finite(perSecond) || perSecond < 0.0f) {
        Log::Warning("Rigidbody on '" + gameObject().name() + "': angular drag " + std::to_string(perSecond) +
                     " ignored: must be 0 or more");
        return;
    }
    angularDrag_ = perSecond;
}

void Rigidbody::setVelocity(const Vector3& v) {
    if (CheckFinite(v, "velocity")) velocity_ = v;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (CheckFinite(w, "angular velocity")) angularVelocity_ = w;
}

// With no linear velocity and an angular velocity of (0, 2, 0), a point 3 m along +x from the
// centre of mass moves at (0, 0, -6).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::centerOfMass() const {
    // An explicit value needs no sync. Without a current world the last stored value is returned.
    if (!explicitCenterOfMass_)
        if (PhysicsWorld* physics = PhysicsWorld::current())
            physics->SyncTransforms();
    return centerOfMass_;
}

void Rigidbody::setCenterOfMass(const Vector3& local) {
    if (!CheckFinite(local, "centre of mass")) return;
    // Equal numbers are a no-op only when already explicit: setting exactly the computed centre
    // must still pin it, so that it stops following the colliders.
    if (explicitCenterOfMass_ && local.x == centerOfMass_.x && local.y == centerOfMass_.y &&
        local.z == centerOfMass_.z)
        return;
    explicitCenterOfMass_ = true;
    centerOfMass_ = local;
    MassPropertiesChanged();
}

// Only the flag drops here; centerOfMass_ holds the old explicit value until it is computed again.
void Rigidbody::ResetCenterOfMass() {
    if (!explicitCenterOfMass_) return;
    explicitCenterOfMass_ = false;
    MassPropertiesChanged();
}

Vector3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass()); }

Vector3 Rigidbody::inertiaTensor() const {
    if (!explicitInertia_)
        if (PhysicsWorld* physics = PhysicsWorld::current())
            physics->SyncTransforms();
    return inertiaTensor_;
}

void Rigidbody::setInertiaTensor(const Vector3& diagonal) {
    if (!diagonal.isFinite() || diagonal.x < 0.0f || diagonal.y < 0.0f || diagonal.z < 0.0f) {
        Log::Warning("Rigidbody on '" + gameObject().name() + "': inertia tensor " + ToString(diagonal) +
                     " ignored: moments must be finite and 0 or more");
        return;
    }
    // One flag covers both the moments and the rotation, so setting either makes both explicit.
    // The getter has to run before the flag is raised, because it syncs only while the flag is
    // false; the other order could freeze an outdated rotation.
    if (!explicitInertia_) {
        // The rotation stays the computed one until set as well.
        inertiaTensorRotation();
        explicitInertia_ = true;
    } else if (diagonal.x == inertiaTensor_.x && diagonal.y == inertiaTensor_.y && diagonal.z == inertiaTensor_.z) {
        return;
    }
    inertiaTensor_ = diagonal;
    MassPropertiesChanged();
}

Quaternion Rigidbody::inertiaTensorRotation() const {
    if (!explicitInertia_)
        if (PhysicsWorld* physics = PhysicsWorld::current())
            physics->SyncTransforms();
    return inertiaTensorRotation_;
}

void Rigidbody::setInertiaTensorRotation(const Quaternion& rotation) {
    if (!rotation.isFinite()) {
        Log::Warning("Rigidbody on '" + gameObject().name() + "': inertia tensor rotation ignored: not finite");
        return;
    }
    // The stored rotation is normalized, so the comparison below needs a normalized one too: (0,
    // 0, 0, 2) matches a stored (0, 0, 0, 1). q and -q count as different.
    const Quaternion q = rotation.normalized();
    if (!explicitInertia_) {
        inertiaTensor();  // the moments stay the computed ones until set as well
        explicitInertia_ = true;
    } else if (q.x == inertiaTensorRotation_.x && q.y == inertiaTensorRotation_.y &&
               q.z == inertiaTensorRotation_.z && q.w == inertiaTensorRotation_.w) {
        return;
    }
    inertiaTensorRotation_ = q;
    MassPropertiesChanged();
}

// Releases the moments and the rotation together, as they share the flag.
void Rigidbody::ResetInertiaTensor() {
    if (!explicitInertia_) return;
    explicitInertia_ = false;
    MassPropertiesChanged();
}

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::setPosition(const Vector3& p) {
    if (CheckFinite(p, "position")) transform().setPosition(p);
}
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::setRotation(const Quaternion& q) {
    if (q.isFinite()) transform().setRotation(q);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!CheckFinite(p, "move target")) return;
    if (!isKinematic_) {
        transform().setPosition(p);
        return;
    }
    // There is a single target, not a sum: the last call before the step wins.
    pending_.moveTarget = true;
    pending_.targetPosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!q.isFinite()) return;
    if (!isKinematic_) {
        transform().setRotation(q);
        return;
    }
    pending_.rotateTarget = true;
    pending_.targetRotation = q.normalized();
}

// Each mode has its own sum of raw values, and mass is not read here. For a 2 kg body and a 0.02 s
// step, 10 along an axis adds 0.1 m/s as Force, 0.2 as Acceleration, 5 as Impulse and 10 as
// VelocityChange.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!CheckFinite(force, "force")) return;
    switch (mode) {
        case ForceMode::Force: pending_.force += force; break;
        case ForceMode::Acceleration: pending_.acceleration += force; break;
        case ForceMode::Impulse: pending_.impulse += force; break;
        case ForceMode::VelocityChange: pending_.velocityChange += force; break;
    }
}

// The direction is turned to world axes at the time of the call; turning the object afterwards
// does not turn the force already added.
void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    // Both are checked before anything is added, so a bad point cannot leave the force applied
    // without its torque.
    if (!CheckFinite(force, "force") || !CheckFinite(worldPoint, "force position")) return;
    AddForce(force, mode);
    // A force of (0, 0, 10) applied 2 m along +x from the centre of mass gives a torque of (0,
    // -20, 0).
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!CheckFinite(torque, "torque")) return;
    switch (mode) {
        case ForceMode::Force: pending_.torque += torque; break;
        case ForceMode::Acceleration: pending_.angularAcceleration += torque; break;
        case ForceMode::Impulse: pending_.angularImpulse += torque; break;
        case ForceMode::VelocityChange: pending_.angularVelocityChange += torque; break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(transform().TransformDirection(localTorque), mode);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->BodyChanged(*this, true);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->BodyChanged(*this, false);
}

// A disabled body can be re-parented too, so its actual state is passed rather than true.
void Rigidbody::OnTransformParentChanged() {
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->BodyChanged(*this, isActiveAndEnabled());
}

}  // namespace engine
