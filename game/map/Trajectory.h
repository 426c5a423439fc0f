#pragma once
// The predicted trajectory of a vehicle on its Kepler orbit, as the map draws it and the tool
// reports it: up to 129 samples forward in time, pi/64 of anomaly apart, stopping at the first change of sphere of influence (leaving the reference body, or
// entering one of its children whose radial band the orbit reaches), the crossing found to a
// fraction of a metre by halving the step 32 times, the orbit after the crossing (a patched conic)
// sampled around its new body, and the apsides of the current orbit.
//
// Pure: it reads the bodies as given (their elements at the current moment) and copies every
// record it advances, so neither the vehicle's nor the bodies' elements change.
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/DoubleVector.h"
#include "game/orbits/OrbitalElements.h"

namespace orvanta {

class CelestialBody;

// One body as the prediction needs it.
struct TrajectoryBody {
    std::string name;
    std::string parent;       // empty for the root
    float soi = 0.0f;         // m, radius of the sphere of influence
    float mu = 0.0f;          // m^3/s^2
    float parentMu = 0.0f;    // m^3/s^2 of the parent; 0 for the root
    double radius = 0.0;      // m, the solid body
    OrbitalElements OE;       // the orbit around the parent, at the current anomaly
};

// The bodies of a scene, from their components, in the order given.
std::vector<TrajectoryBody> TrajectoryBodiesOf(const std::vector<const CelestialBody*>& bodies);

// One candidate body during one computation.
struct CelestialBodyData {
    std::string name;
    float SOIRadius = 0.0f;          // m
    double initialMeanAnomaly = 0.0; // rad, at the start of the computation
    OrbitalElements OE;              // a working copy of the body's elements
    double lastDistance1 = 0.0, lastDistance2 = 0.0;
    const TrajectoryBody* planet = nullptr;

    CelestialBodyData(std::string bodyName, float soi, double meanAnomaly, OrbitalElements elements, double distance1,
                      double distance2, const TrajectoryBody* body)
        : name(std::move(bodyName)), SOIRadius(soi), initialMeanAnomaly(meanAnomaly), OE(std::move(elements)),
          lastDistance1(distance1), lastDistance2(distance2), planet(body) {}
};

struct TrajectoryPrediction {
    enum class Event { None, Enter, Leave };

    std::string reference;             // the body the vehicle's elements are around
    bool shown = false;                // false: near-parabolic or slower than kMinimumSpeed
    std::vector<std::string> candidates;  // the bodies tested, the reference first
    std::vector<engine::DoubleVector3> line0;  // m, relative to the reference body

    Event event = Event::None;
    std::string eventBody;             // the body entered or left
    double eventTime = 0.0;            // s from now to the crossing (refined when patched)
    engine::DoubleVector3 eventPosition;  // m, relative to the reference body

    bool patched = false;              // the crossing was refined and the orbit after it built
    std::string patchedBody;           // the body the orbit after the crossing is around
    OrbitalElements patchedElements;
    engine::DoubleVector3 patchedPosition, patchedVelocity;  // just after the crossing, around patchedBody
    std::vector<engine::DoubleVector3> line1;  // m, relative to patchedBody

    // The apsides of the current orbit, relative to the reference body (scene frame).
    bool apsides = false;              // the markers are placed at all
    bool periapsisShown = false, apoapsisShown = false;
    engine::DoubleVector3 periapsisPosition, apoapsisPosition;
};

inline constexpr double kTrajectoryMinimumSpeed = 20.0;  // m/s: slower, no trajectory is shown
inline constexpr double kApsisMinimumSpeed = 50.0;       // m/s: slower, no apsis markers
inline constexpr int kTrajectorySamples = 129;
inline constexpr double kTrajectoryAnomalyStep = std::numbers::pi / 64.0;  // rad of anomaly between samples
inline constexpr int kTrajectoryRefinements = 32;

// speed: the vehicle's speed relative to its reference body (m/s).
TrajectoryPrediction PredictTrajectory(const OrbitalElements& vehicle, double speed,
                                       const std::vector<TrajectoryBody>& bodies);

}  // namespace orvanta
