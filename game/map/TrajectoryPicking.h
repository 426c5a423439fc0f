#pragma once
// Where on the drawn trajectory the player points, and when the vehicle gets there: the drawn
// segment nearest the pointer on the screen, the point of the orbit between its two samples whose
// screen point is nearest the pointer (found by golden-section search over the anomaly), and the
// time to it by Kepler's equation, forward from now on the current orbit. Pure: the screen
// projection is given as a function, so the map's camera and the tests' own projections both fit.
#include <functional>
#include <vector>

#include "engine/math/DoubleVector.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/orbits/OrbitalElements.h"

namespace orvanta {

// A point relative to the reference body (m, scene frame) to its screen point (pixels from the
// lower-left corner; z > 0 in front of the camera).
using ScreenProjection = std::function<engine::Vector3(const engine::DoubleVector3&)>;

struct TrajectoryPick {
    bool hit = false;
    double eccentricAnomaly = 0.0;  // the record's anomaly there (it decreases with time)
    double seconds = 0.0;           // from now to there
    engine::DoubleVector3 position; // m, relative to the reference body, on the orbit
    float pixels = 0.0f;            // screen distance from the pointer to that point
};

// The record's anomaly of the orbit point seen from the focus in the direction of `point`: on a
// closed orbit the one in the revolution ahead, in (E - 2 pi, E] for the record's anomaly E; on a
// hyperbola the one on its branch (the direction clamped inside its asymptotes). A parabola or a
// radial orbit has no such point: the record's own anomaly.
double AnomalyTowards(const OrbitalElements& elements, const engine::DoubleVector3& point);

// Seconds from the record's anomaly to `anomaly` by Kepler's equation (positive ahead: the anomaly
// decreases with time).
double SecondsToAnomaly(const OrbitalElements& elements, double anomaly);

// The point of `line` (the trajectory as PredictTrajectory samples it from these elements) that
// the pointer designates; no hit when the drawn line passes farther than tolerancePixels from it
// or lies behind the camera. An infinite tolerance always finds the nearest point (a node slid
// along the trajectory).
TrajectoryPick PickTrajectory(const OrbitalElements& elements, const std::vector<engine::DoubleVector3>& line,
                              const ScreenProjection& toScreen, engine::Vector2 pointer, float tolerancePixels);

}  // namespace orvanta
