#pragma once
// The focused vehicle's planned burn while a flight scene runs: the map places and edits it, the
// flight display shows it, the controller's Maneuver pointing mode holds its direction, the world
// keeps it in the vehicle's record. One per flight, process-wide like the controller's state.
//
// The velocity the vehicle is to have at the node is frozen when the node is placed or edited, so
// that what is left to burn (RemainingBurn, game/orbits/ManeuverNode.h) shrinks to zero as the
// vehicle burns, before, at or after the node. The node's time counts down with the flight clock:
// RocketManagement's every step takes its span off (Advance).
#include <cstdint>
#include <optional>

#include "engine/core/ProcessState.h"
#include "engine/math/DoubleVector.h"
#include "game/orbits/ManeuverNode.h"
#include "game/orbits/OrbitalElements.h"

namespace orvanta {

class ManeuverPlan {
public:
    static inline std::optional<ManeuverNode> node;       // none: no node
    static inline engine::DoubleVector3 plannedVelocity;  // m/s, scene frame, at the node, frozen on Set
    static inline int32_t vehicleId = -1;                 // the spacecraft the node belongs to

    // The focused vehicle's orbit around the nearest body now, with the body's mu.
    struct Orbit {
        OrbitalElements elements;
        float mu = 0.0f;
        int32_t id = 0;  // the focused vehicle's spacecraft id
    };
    static std::optional<Orbit> FocusedOrbit();

    // Places or edits the node on the focused vehicle's present orbit. False, and nothing
    // changed, without a focused vehicle on an orbit (landed, or no nearest body).
    static bool Set(const ManeuverNode& n);
    // The same on a given orbit.
    static void SetOn(const ManeuverNode& n, const Orbit& orbit);
    // A node as the world kept it: the velocity planned then, not recomputed.
    static void Restore(const ManeuverNode& n, const engine::DoubleVector3& planned, int32_t id);
    static void Clear();
    // The flight clock moved on by `seconds` (RocketManagement::Advance, once per physics step).
    static void Advance(double seconds);

    // What is left to burn on the focused vehicle's orbit now (scene frame), or nothing without a
    // node or an orbit.
    static std::optional<engine::DoubleVector3> Remaining();
    // The orbit the node leads to from the focused vehicle's orbit now, or nothing.
    static std::optional<OrbitalElements> Planned();

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(node, plannedVelocity, vehicleId);
};

}  // namespace orvanta
