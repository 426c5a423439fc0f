/*
 * Turns a planned burn into the orbit it leads to. The vehicle's elements are copied and advanced
 * to the node, the state there fixes the burn's axes, the burn is added to the velocity, and new
 * elements are made from that velocity at the unchanged position. RemainingBurn measures a planned
 * velocity against the vehicle's present orbit.
 */
#include "game/orbits/ManeuverNode.h"

#include <cmath>

#include "game/orbits/KeplerMath.h"

namespace orvanta {

using engine::DoubleVector3;

namespace {

// The unit vector square to `axis` nearest to +y, or to +x when `axis` is vertical.
DoubleVector3 SquareTo(const DoubleVector3& axis) {
    // Takes from each wanted direction its part along the axis and normalises the rest. For the
    // axis (0.6, 0.8, 0), +y leaves (-0.48, 0.36, 0), giving (-0.8, 0.6, 0); for a vertical axis
    // nothing is left of +y and +x is taken.
    for (const DoubleVector3& wanted : {DoubleVector3(0.0, 1.0, 0.0), DoubleVector3(1.0, 0.0, 0.0)}) {
        const DoubleVector3 across = wanted - axis * DoubleVector3::Dot(wanted, axis);
        if (across.magnitude() > 1e-9) return across.normalized();
    }
    return {0.0, 0.0, 1.0};
}

}  // namespace

double ManeuverNode::DeltaV() const { return std::sqrt(prograde * prograde + normal * normal + radial * radial); }

BurnFrame BurnFrameAt(const DoubleVector3& position, const DoubleVector3& velocity) {
    const DoubleVector3 up = position.normalized();
    DoubleVector3 prograde = velocity.normalized();
    if (prograde == DoubleVector3::zero()) prograde = SquareTo(up);
    // The pole: r x v in the state-vector order is v x r in the scene order.
    DoubleVector3 normal = DoubleVector3::Cross(prograde, up);
    // With unit inputs this is the sine of the angle between them; near zero the direction of the
    // cross product is only rounding noise.
    const double length = normal.magnitude();
    normal = length > 1e-12 ? normal / length : SquareTo(prograde);
    return {prograde, normal, DoubleVector3::Cross(normal, prograde)};
}

NodeState StateAfter(const OrbitalElements& vehicle, float mu, double seconds) {
    OrbitalElements advanced = vehicle;
    KeplerMath::OrbitalElementsAfterTime(advanced, mu, static_cast<float>(seconds));
    NodeState state;
    state.position = KeplerMath::PositionFromOrbitalElements(advanced);
    state.velocity = KeplerMath::VelocityFromOE(state.position, advanced, mu);
    return state;
}

NodeState StateAtNode(const OrbitalElements& vehicle, float mu, const ManeuverNode& node) {
    return StateAfter(vehicle, mu, node.secondsToNode);
}

DoubleVector3 BurnVector(const NodeState& atNode, const ManeuverNode& node) {
    const BurnFrame frame = BurnFrameAt(atNode.position, atNode.velocity);
    return frame.prograde * node.prograde + frame.normal * node.normal + frame.radial * node.radial;
}

DoubleVector3 PlannedVelocityAtNode(const OrbitalElements& vehicle, float mu, const ManeuverNode& node) {
    const NodeState at = StateAtNode(vehicle, mu, node);
    return at.velocity + BurnVector(at, node);
}

OrbitalElements PlannedOrbitFrom(const OrbitalElements& vehicle, float mu, double secondsToNode,
                                 const DoubleVector3& plannedVelocityAtNode) {
    const NodeState at = StateAfter(vehicle, mu, secondsToNode);
    // The new elements carry the anomaly of the node's moment, so a span of time applied to them
    // counts from the node, not from now.
    return KeplerMath::FindKeplarianOrbitalElements(SwapYZ(at.position), SwapYZ(plannedVelocityAtNode), mu,
                                                    vehicle.ReferencePlanet);
}

OrbitalElements PlannedOrbit(const OrbitalElements& vehicle, float mu, const ManeuverNode& node) {
    return PlannedOrbitFrom(vehicle, mu, node.secondsToNode, PlannedVelocityAtNode(vehicle, mu, node));
}

DoubleVector3 RemainingBurn(const OrbitalElements& vehicleNow, float mu, double secondsToNode,
                            const DoubleVector3& plannedVelocityAtNode) {
    // Comparing both velocities at the node's time leaves out what gravity changes until then:
    // 7900 m/s planned against 7800 m/s along the same line leaves 100 m/s.
    return plannedVelocityAtNode - StateAfter(vehicleNow, mu, secondsToNode).velocity;
}

}  // namespace orvanta
