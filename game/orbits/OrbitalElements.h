#pragma once
// One two-body Kepler orbit: a planet around its parent, or a spacecraft around the body whose
// sphere of influence it is in. A plain record; the operations on it are in KeplerMath.h.
//
// Frames: positions and velocities given back by the orbit maths are in the scene's axis order
// (y normal to the reference plane of inclinations and nodes). Elements computed from a state take
// the state in the state-vector order (x, z, y): the scene order with y and z exchanged, so the
// pole is the third component.
//
// The anomaly decreases as the body moves forward along its orbit: `EccentricAnomaly` is the
// negative of the textbook eccentric (or hyperbolic) anomaly, and it is never wrapped.
#include <string>

#include "engine/math/DoubleVector.h"

namespace orvanta {

struct OrbitalElements {
    std::string ReferencePlanet;           // object name of the body orbited ("Earth")
    double Eccentricity = 0.0;             // below 1 elliptic, above 1 hyperbolic; 1 a parabola or radial
    double SemiMajorAxis = 0.0;            // m, |a|: never negative, also for hyperbolas
    double SemiMinorAxis = 0.0;            // m, sqrt|a^2 - (a e)^2|
    double FocalDistance = 0.0;            // m, |a| e: centre of the conic to the focus
    double Periapsis = 0.0;                // m, a (1 - e) with a signed: positive for both kinds
    double Apoapsis = 0.0;                 // m, a (1 + e) with a signed: negative for hyperbolas
    double Inclination = 0.0;              // rad, 0..pi
    double LongitudeOfAscendingNode = 0.0; // rad, 0..2pi
    double ArgumentOfPeriapsis = 0.0;      // rad, 0..2pi
    double EccentricAnomaly = 0.0;         // rad (m^(1/2) on a parabola), decreasing with time, not wrapped
    double TrueAnomaly = 0.0;              // rad, 0..2pi when the elements were computed; informative
    double OrbitalPeriod = 0.0;            // s, 2 pi sqrt(a^3 / mu) with a signed: NaN for hyperbolas
    double MeanMotion = 0.0;               // rad/s, sqrt(mu / |a^3|)
    engine::DoubleVector3 OrbitX;          // unit vector in the orbit plane, perpendicular to OrbitZ
    engine::DoubleVector3 OrbitZ;          // unit vector along the line of nodes, to the ascending node

    // Every number and vector zero, no reference body.
    OrbitalElements() = default;
    // Callers copy a record before advancing it when the original must stay as it is.
    OrbitalElements(const OrbitalElements& other) = default;
    OrbitalElements& operator=(const OrbitalElements& other) = default;

    template <class V>
    void Fields(V& v) {
        v("ReferencePlanet", ReferencePlanet);
        v("Eccentricity", Eccentricity);
        v("SemiMajorAxis", SemiMajorAxis);
        v("SemiMinorAxis", SemiMinorAxis);
        v("FocalDistance", FocalDistance);
        v("Periapsis", Periapsis);
        v("Apoapsis", Apoapsis);
        v("Inclination", Inclination);
        v("LongitudeOfAscendingNode", LongitudeOfAscendingNode);
        v("ArgumentOfPeriapsis", ArgumentOfPeriapsis);
        v("EccentricAnomaly", EccentricAnomaly);
        v("TrueAnomaly", TrueAnomaly);
        v("OrbitalPeriod", OrbitalPeriod);
        v("MeanMotion", MeanMotion);
        v("OrbitX", OrbitX);
        v("OrbitZ", OrbitZ);
    }
};

}  // namespace orvanta
