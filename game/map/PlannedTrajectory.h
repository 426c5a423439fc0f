#pragma once
// The trajectory a manoeuvre node leads to, as the map draws it after the node and
// `orvanta-tool predict` reports it: the orbit after the instant burn (PlannedOrbitFrom), sampled
// by PredictTrajectory from the node on against the bodies where they will be at the node's
// moment, so that a change of sphere of influence after the burn meets the moon where it will
// then be. Times in the prediction count from the node. Pure.
#include <vector>

#include "engine/math/DoubleVector.h"
#include "game/map/Trajectory.h"
#include "game/orbits/OrbitalElements.h"

namespace orvanta {

struct PlannedTrajectory {
    OrbitalElements elements;        // around the vehicle's reference body, at the node
    TrajectoryPrediction prediction; // from the node on
};

// The bodies as they will be `seconds` from now (each advanced along its orbit around its parent).
std::vector<TrajectoryBody> BodiesAfter(std::vector<TrajectoryBody> bodies, double seconds);

// vehicle: the vehicle's elements now around its reference body (parameter mu); the node's time
// and the velocity planned at it (scene frame, m/s).
PlannedTrajectory PredictPlannedTrajectory(const OrbitalElements& vehicle, float mu, double secondsToNode,
                                           const engine::DoubleVector3& plannedVelocity,
                                           const std::vector<TrajectoryBody>& bodies);

}  // namespace orvanta
