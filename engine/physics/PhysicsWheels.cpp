// Wheel colliders: a suspension ray per wheel and the spring and friction forces on the body (the
// model is described in WheelCollider.h).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/PhysicsState.h"

namespace engine {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::FromBt;

namespace {

float Sign(float f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }

Vector3 CentreOf(const BodyRecord& body) { return FromBt(body.body->getWorldTransform().getOrigin()); }

// The mass the body shows to a push along a unit direction at a world point, counting its turning:
// 1 / (1/m + (r x d) . I^-1 (r x d)).
float EffectiveMass(const BodyRecord& body, const Vector3& point, const Vector3& direction) {
    if (body.kinematic || body.mass <= 0.0f) return 0.0f;
    const btMatrix3x3& basis = body.body->getWorldTransform().getBasis();
    const btVector3 arm = physics::ToBt(Vector3::Cross(point - CentreOf(body), direction));
    const btVector3 local = basis.transpose() * arm;
    const btVector3 turned = local * physics::ToBt(body.inverseInertia);
    const float k = 1.0f / body.mass + local.dot(turned);
    return k > 0.0f ? 1.0f / k : 0.0f;
}

Vector3 PointVelocity(const BodyRecord& body, const Vector3& point) {
    const Rigidbody& rb = *body.rigidbody;
    return rb.velocity() + Vector3::Cross(rb.angularVelocity(), point - CentreOf(body));
}

}  // namespace

void PhysicsWorld::Impl::StepWheels(BodyRecord& body, float dt) {
    // A force at a world point, added to what a body feels in this step.
    const auto push = [](BodyRecord& target, const Vector3& force, const Vector3& point) {
        Rigidbody& rb = *target.rigidbody;
        rb.pending_.force += force;
        rb.pending_.torque += Vector3::Cross(point - CentreOf(target), force);
    };
    struct Probe {
        WheelCollider* wheel;
        Vector3 mount, up;
        RayResult ray;
    };
    std::vector<Probe> probes;
    probes.reserve(body.wheels.size());
    int grounded = 0;
    for (ColliderRecord* record : body.wheels) {
        auto* wheel = static_cast<WheelCollider*>(record->collider.get());
        if (!wheel || !wheel->isActiveAndEnabled()) continue;
        const Transform& t = wheel->transform();
        Probe probe{wheel, t.TransformPoint(wheel->center()), t.up(), {}};
        const float reach = wheel->suspensionDistance() + wheel->radius();
        if (reach > 0.0f)
            probe.ray = CastRay(probe.mount, probe.mount - probe.up * reach,
                                owner.CollisionMask(wheel->gameObject().layer()), body.body.get());
        if (probe.ray.hit) ++grounded;
        probes.push_back(probe);
    }

    for (Probe& probe : probes) {
        WheelCollider& wheel = *probe.wheel;
        const float radius = wheel.radius();
        const float circumference = 2.0f * Mathf::PI * radius;
        wheel.grounded_ = probe.ray.hit;
        if (!probe.ray.hit) {
            wheel.extension_ = wheel.suspensionDistance();
            if (wheel.brakeTorque() > 0.0f) wheel.rpm_ = 0.0f;
            wheel.rollDegrees_ = Mathf::Repeat(wheel.rollDegrees_ + wheel.rpm_ * 6.0f * dt, 360.0f);
            continue;
        }
        const float reach = wheel.suspensionDistance() + radius;
        const float travel = wheel.suspensionDistance();
        const float extension = std::clamp(probe.ray.fraction * reach - radius, 0.0f, travel);
        wheel.extension_ = extension;

        const Vector3 point = probe.ray.point;
        const Vector3 normal = probe.ray.normal;
        BodyRecord* groundBody = probe.ray.collider->body;
        const bool groundMoves = groundBody && !groundBody->kinematic;
        Vector3 relative = PointVelocity(body, point);
        if (groundBody) relative -= PointVelocity(*groundBody, point);

        // Explicit forces on a body that turns as well as moves: none may do more in one step than
        // stop the motion it opposes, at the contact point, shared between the grounded wheels
        // (otherwise a stiff damper or a grippy tyre makes the body shake itself apart).
        const float wheels = static_cast<float>(std::max(grounded, 1));
        const auto stopping = [&](const Vector3& direction, float speed) {
            return EffectiveMass(body, point, direction) * std::fabs(speed) / dt / wheels;
        };

        // Suspension: the spring as given, the damper within what stops the closing motion.
        const JointSpring spring = wheel.suspensionSpring();
        const float closing = -Vector3::Dot(relative, probe.up);
        const float damping = Sign(closing) * std::min(spring.damper * std::fabs(closing), stopping(probe.up, closing));
        const float load = std::max(0.0f, spring.spring * (spring.targetPosition * travel - extension) + damping);

        // Grip, in the ground plane.
        const Quaternion steering =
            wheel.transform().rotation() * Quaternion::AngleAxis(wheel.steerAngle(), Vector3::up());
        const Vector3 forward = Vector3::ProjectOnPlane(steering * Vector3::forward(), normal).normalized();
        const Vector3 sideways = Vector3::Cross(normal, forward).normalized();
        const float rolling = Vector3::Dot(relative, forward);
        const float sliding = Vector3::Dot(relative, sideways);

        const WheelFrictionCurve side = wheel.sidewaysFriction();
        const float sideForce =
            -Sign(sliding) * std::min(load * side.stiffness * side.Evaluate(sliding), stopping(sideways, sliding));

        const WheelFrictionCurve front = wheel.forwardFriction();
        float drive = radius > 0.0f ? wheel.motorTorque() / radius : 0.0f;
        if (radius > 0.0f) drive -= Sign(rolling) * std::min(wheel.brakeTorque() / radius, stopping(forward, rolling));
        const float grip = load * front.stiffness * front.extremumValue;
        float forwardSlip = 0.0f;
        if (std::fabs(drive) <= grip) {
            forwardSlip = grip > 0.0f ? Sign(drive) * front.extremumSlip * std::fabs(drive) / grip : 0.0f;
        } else {
            drive = Sign(drive) * load * front.stiffness * front.asymptoteValue;
            forwardSlip = Sign(drive) * front.asymptoteSlip;
        }
        if (forward.sqrMagnitude() == 0.0f) drive = 0.0f;

        const Vector3 force = probe.up * load + forward * drive + sideways * sideForce;
        if (!body.kinematic) push(body, force, point);
        if (groundMoves) push(*groundBody, -force, point);

        wheel.rpm_ = circumference > 0.0f ? (rolling + forwardSlip) / circumference * 60.0f : 0.0f;
        wheel.rollDegrees_ = Mathf::Repeat(wheel.rollDegrees_ + wheel.rpm_ * 6.0f * dt, 360.0f);
        wheel.hit_ = WheelHit{point,       normal, forward, sideways, load, forwardSlip, sliding,
                              probe.ray.collider->collider};
    }
}

}  // namespace engine
