#pragma once
// A planned burn (manoeuvre node) and the orbit maths behind it: the burn's frame at a state, the
// vehicle's state at the node, the burn as a velocity change, the orbit it leads to, and what is
// left to burn while the vehicle burns. Pure functions over OrbitalElements (KeplerMath.h).
//
// Frames: positions and velocities are in the scene frame (y up), relative to the body orbited.
// The burn frame at a state, all unit vectors:
//   prograde  along the velocity;
//   normal    along the orbit's pole, the direction whose angle with +y is the orbit's
//             Inclination (an equatorial orbit that KeplerMath gives inclination 0 has normal +y);
//             it is r x v taken in the orbit maths' state-vector order (x, z, y), which is
//             v x r in the scene order (exchanging y and z is a reflection);
//   radial    outward from the body, square to the velocity: prograde x normal in the state-vector
//             order, normal x prograde in the scene order.
#include "engine/math/DoubleVector.h"
#include "game/orbits/OrbitalElements.h"

namespace orvanta {

// One planned burn: when, and how much along the vehicle's own axes at that moment.
struct ManeuverNode {
    double secondsToNode = 0.0;  // s of simulated time from now (counts down with the flight clock; negative: passed)
    double prograde = 0.0;       // m/s along the velocity at the node
    double normal = 0.0;         // m/s along the orbit's pole
    double radial = 0.0;         // m/s outward

    double DeltaV() const;       // m/s, the size of the burn
};

struct BurnFrame {
    engine::DoubleVector3 prograde, normal, radial;
};
// The frame at a scene-frame state. Without angular momentum (a vertical climb or fall) the
// normal is the one square to the velocity nearest to +y (+x for a vertical velocity), so the
// frame stays a frame; without velocity the prograde is the radial turned by the same rule.
BurnFrame BurnFrameAt(const engine::DoubleVector3& position, const engine::DoubleVector3& velocity);

struct NodeState {
    engine::DoubleVector3 position, velocity;
};
// The vehicle's state on its orbit at the node: the elements copied and advanced by secondsToNode
// (backwards for a node passed). Not numbers when the elements hold no orbit (KeplerMath.h).
NodeState StateAtNode(const OrbitalElements& vehicle, float mu, const ManeuverNode& node);
NodeState StateAfter(const OrbitalElements& vehicle, float mu, double seconds);

// The burn as a scene-frame velocity change at the node's state.
engine::DoubleVector3 BurnVector(const NodeState& atNode, const ManeuverNode& node);
// The velocity the vehicle is to have at the node once it has burned (scene frame).
engine::DoubleVector3 PlannedVelocityAtNode(const OrbitalElements& vehicle, float mu, const ManeuverNode& node);

// The orbit after an instant burn at the node: elements at the node's moment, reference body kept;
// what PredictTrajectory (game/map) draws as the planned trajectory.
OrbitalElements PlannedOrbit(const OrbitalElements& vehicle, float mu, const ManeuverNode& node);
// The same orbit from the velocity planned at the node (ManeuverPlan keeps that one frozen).
OrbitalElements PlannedOrbitFrom(const OrbitalElements& vehicle, float mu, double secondsToNode,
                                 const engine::DoubleVector3& plannedVelocityAtNode);

// What is left to burn: the planned velocity at the node minus the velocity the vehicle's present
// orbit has at the same moment (both at the node's time), scene frame. Burning along it shrinks it
// to zero, before, at or after the node.
engine::DoubleVector3 RemainingBurn(const OrbitalElements& vehicleNow, float mu, double secondsToNode,
                                    const engine::DoubleVector3& plannedVelocityAtNode);

// Scene order <-> the orbit maths' state-vector order (y and z exchanged; its own inverse).
inline engine::DoubleVector3 SwapYZ(const engine::DoubleVector3& v) { return {v.x, v.z, v.y}; }

}  // namespace orvanta
