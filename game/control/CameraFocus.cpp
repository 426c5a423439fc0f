/*
 * Chooses the camera focus pose from the current control mode and the body's centre of mass,
 * docking port or driving part, and leaves it to the caller to apply.
 */
#include "game/control/CameraFocus.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartGravity.h"

namespace orvanta {

std::optional<CameraFocusPose> CameraFocusFor(const engine::GameObject& vehicle, const PartGravity& body,
                                              const engine::Vector3& planetCentre) {
    using Modes = RocketControllerState::ControlModes;
    CameraFocusPose pose;
    switch (RocketControllerState::ControlMode) {
    case Modes::Normal: {
        const engine::Rigidbody* rb = body.rb.get();
        pose.position = rb ? rb->worldCenterOfMass() : vehicle.transform().position();
        if (std::isnan(pose.position.x)) return std::nullopt;
        const engine::Vector3 down = planetCentre - vehicle.transform().position();
        // At the planet's centre there is no direction down, so the rotation stays unset.
        if (down.magnitude() > 1e-5f) {
            engine::Vector3 euler = engine::Quaternion::LookRotation(down, engine::Vector3::up()).eulerAngles();
            // LookRotation points the forward axis at the planet; taking off 90 degrees makes the
            // up axis point away from it instead. A planet straight below gives a pitch of 90,
            // which becomes 0.
            euler.x -= 90.0f;
            euler.z = 0.0f;
            pose.rotation = engine::Quaternion::Euler(euler);
        }
        return pose;
    }
    case Modes::RCS: {
        const engine::Transform* port = body.mainDockingPort.get();
        if (!port) return std::nullopt;
        pose.position = port->position();
        return pose;
    }
    case Modes::Driving: {
        const engine::Transform* part = body.mainDrivingPart.get();
        if (!part) return std::nullopt;
        pose.position = part->gameObject().name() == "Cockpit" ? part->TransformPoint({0.0f, 0.0f, -1.5f}) : part->position();
        // The part's backward axis serves as the view's up, so the view rolls with the part.
        pose.pivotRotation = engine::Quaternion::LookRotation(part->up(), -part->forward());
        return pose;
    }
    }
    return std::nullopt;
}

}  // namespace orvanta
