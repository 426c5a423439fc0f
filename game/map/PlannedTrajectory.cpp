/*
 * Predicts the path after a planned burn by moving the bodies to the node's moment and running the
 * ordinary prediction on the new orbit.
 */
#include "game/map/PlannedTrajectory.h"

#include "game/orbits/KeplerMath.h"
#include "game/orbits/ManeuverNode.h"

namespace orvanta {

std::vector<TrajectoryBody> BodiesAfter(std::vector<TrajectoryBody> bodies, double seconds) {
    if (seconds == 0.0) return bodies;
    // Elements are advanced in the by-value copy, leaving the caller's bodies as they were. A body
    // without a parent has no orbit to advance.
    for (TrajectoryBody& b : bodies)
        if (!b.parent.empty() && b.parentMu > 0.0f)
            KeplerMath::OrbitalElementsAfterTime(b.OE, b.parentMu, static_cast<float>(seconds));
    return bodies;
}

PlannedTrajectory PredictPlannedTrajectory(const OrbitalElements& vehicle, float mu, double secondsToNode,
                                           const engine::DoubleVector3& plannedVelocity,
                                           const std::vector<TrajectoryBody>& bodies) {
    PlannedTrajectory out;
    out.elements = PlannedOrbitFrom(vehicle, mu, secondsToNode, plannedVelocity);
    out.prediction = PredictTrajectory(out.elements, plannedVelocity.magnitude(), BodiesAfter(bodies, secondsToNode));
    return out;
}

}  // namespace orvanta
