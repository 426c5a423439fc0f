#pragma once
// What the flight camera follows in each control mode: where the camera focus "Target" stands
// and how it (or its pivot, the first child) is turned. The camera rig applies the pose; the
// controller only chooses it.
#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class PartGravity;

struct CameraFocusPose {
    engine::Vector3 position;                         // scene position of "Target"
    std::optional<engine::Quaternion> rotation;       // of "Target", when the mode turns it
    std::optional<engine::Quaternion> pivotRotation;  // of its first child, when the mode turns it
};

// Normal flight: the vehicle's centre of mass, upright over the planet centre `planetCentre`
// (none when the centre of mass is not a number). Docking: the main docking port. Driving: the
// driving part (a cockpit's seat 1.5 m behind it), the pivot looking along the part's up axis.
// Nothing when the mode's part is missing.
std::optional<CameraFocusPose> CameraFocusFor(const engine::GameObject& vehicle, const PartGravity& body,
                                              const engine::Vector3& planetCentre);

}  // namespace orvanta
