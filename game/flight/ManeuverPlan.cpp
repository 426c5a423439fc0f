/*
 * Keeps one planned burn in static members and measures it against the focused vehicle's present
 * orbit. Set, SetOn and Restore form one chain, so node, planned velocity and vehicle id are
 * written together. Remaining and Planned work out the orbit anew on each call but use the stored
 * velocity.
 */
#include "game/flight/ManeuverPlan.h"

#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"

namespace orvanta {

std::optional<ManeuverPlan::Orbit> ManeuverPlan::FocusedOrbit() {
    const PartGravity* focused = RocketManagement::FocusedBody();
    const CelestialBody* body = RocketManagement::NearestBody();
    if (!focused || !body) return std::nullopt;
    Orbit orbit;
    orbit.elements = RocketManagement::ElementsAround(focused->position, focused->totalVelocity, *body);
    orbit.mu = body->mu();
    orbit.id = focused->id;
    // Written as a negation so that a NaN axis fails along with zero and negative ones.
    if (!(orbit.elements.SemiMajorAxis > 0.0)) return std::nullopt;
    return orbit;
}

bool ManeuverPlan::Set(const ManeuverNode& n) {
    const std::optional<Orbit> orbit = FocusedOrbit();
    if (!orbit) return false;
    SetOn(n, *orbit);
    return true;
}

void ManeuverPlan::SetOn(const ManeuverNode& n, const Orbit& orbit) {
    // The planned velocity is worked out only here, from the orbit at the time of the edit.
    Restore(n, PlannedVelocityAtNode(orbit.elements, orbit.mu, n), orbit.id);
}

void ManeuverPlan::Restore(const ManeuverNode& n, const engine::DoubleVector3& planned, int32_t id) {
    node = n;
    plannedVelocity = planned;
    vehicleId = id;
}

void ManeuverPlan::Clear() {
    node.reset();
    plannedVelocity = engine::DoubleVector3::zero();
    vehicleId = -1;
}

void ManeuverPlan::Advance(double seconds) {
    // Past the node the count goes on below zero: 0.01 s less a 0.02 s step leaves -0.01.
    if (node) node->secondsToNode -= seconds;
}

std::optional<engine::DoubleVector3> ManeuverPlan::Remaining() {
    if (!node) return std::nullopt;
    const std::optional<Orbit> orbit = FocusedOrbit();
    if (!orbit) return std::nullopt;
    const engine::DoubleVector3 left = RemainingBurn(orbit->elements, orbit->mu, node->secondsToNode, plannedVelocity);
    if (!left.isFinite()) return std::nullopt;
    return left;
}

std::optional<OrbitalElements> ManeuverPlan::Planned() {
    if (!node) return std::nullopt;
    const std::optional<Orbit> orbit = FocusedOrbit();
    if (!orbit) return std::nullopt;
    return PlannedOrbitFrom(orbit->elements, orbit->mu, node->secondsToNode, plannedVelocity);
}

}  // namespace orvanta
