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

        // Suspension.
        const JointSpring spring = wheel.suspensionSpring();
        const float closing = -Vector3::Dot(relative, probe.up);
        const float load =
            std::max(0.0f, spring.spring * (spring.targetPosition * travel - extension) + spring.damper * closing);

        // Grip, in the ground plane.
        const Quaternion steering =
            wheel.transform().rotation() * Quaternion::AngleAxis(wheel.steerAngle(), Vector3::up());
        const Vector3 forward = Vector3::ProjectOnPlane(steering * Vector3::forward(), normal).normalized();
        const Vector3 sideways = Vector3::Cross(normal, forward).normalized();
        const float rolling = Vector3::Dot(relative, forward);
        const float sliding = Vector3::Dot(relative, sideways);
        const float share = body.mass / static_cast<float>(std::max(grounded, 1));
        const float stopRolling = share * std::fabs(rolling) / dt;

        const WheelFrictionCurve side = wheel.sidewaysFriction();
        const float sideForce =
            -Sign(sliding) * std::min(load * side.stiffness * side.Evaluate(sliding), share * std::fabs(sliding) / dt);

        const WheelFrictionCurve front = wheel.forwardFriction();
        float drive = radius > 0.0f ? wheel.motorTorque() / radius : 0.0f;
        if (radius > 0.0f) drive -= Sign(rolling) * std::min(wheel.brakeTorque() / radius, stopRolling);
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
