#pragma once
// The orbit maths of the game: elements from a position and a velocity, elements advanced by a span
// of simulation time, elements back to a position and a velocity, and a body's gravity. Stateless;
// nothing here allocates except the record FindKeplarianOrbitalElements returns.
//
// SI units and radians throughout. Positions and velocities are relative to the centre of the
// reference body. The gravitational parameter mu of a body is its mass times G, multiplied in
// single precision (GravitationalParameter); only the acceleration multiplies in double.
//
// Orbit-plane coordinates (X, Y) have their origin at the focus, the positive X axis pointing away
// from periapsis. They reach the scene frame by a counter-clockwise turn through
// theta = ArgumentOfPeriapsis - pi/2, then X' OrbitX + Y' OrbitZ.
#include <string>

#include "engine/math/DoubleVector.h"
#include "game/orbits/OrbitalElements.h"

namespace orvanta {

class KeplerMath {
public:
    static constexpr float G = 6.67408e-11f;  // m^3 kg^-1 s^-2

    // Iteration limit and tolerance (rad) of both Kepler solvers as the game uses them.
    static constexpr int kSolverIterations = 15;
    static constexpr double kSolverTolerance = 1e-6;

    // mu (m^3/s^2) = mass (kg) * G in single precision, as every caller forms it.
    static float GravitationalParameter(float mass) { return mass * G; }

    // Elements from a state in the state-vector order (x, z, y). Degenerate geometry keeps every
    // field a number: an orbit in the reference plane takes its node on the x axis (Omega = 0), a
    // circular orbit takes its periapsis at the node (omega = 0), a parabola (|e| exactly 1, or no
    // orbital energy) has an infinite SemiMajorAxis, Periapsis h^2 / (2 mu) and as anomaly its
    // universal anomaly -r.v / sqrt(mu) (m^(1/2); 0 at periapsis). A radial orbit (no angular
    // momentum: standing still, falling or climbing straight) has e = 1, Periapsis 0, SemiMinorAxis
    // 0 and the least inclined plane through its line. The one value that is not a number by design
    // is the OrbitalPeriod of a hyperbola. A state from which no orbit can be made (at the centre,
    // not finite, mu not positive) gives a record with SemiMajorAxis 0, whose positions and
    // velocities are not numbers, so that callers keep the vehicle's last finite state.
    // position: m, velocity: m/s (state-vector order); mu: m^3/s^2.
    static OrbitalElements FindKeplarianOrbitalElements(const engine::DoubleVector3& position,
                                                        const engine::DoubleVector3& velocity, double mu,
                                                        const std::string& referenceBody);

    // Advances the anomaly by t (s) in place (the mean motion recomputed from mu, m^3/s^2); nothing else
    // changes. A span of 0 leaves the anomaly exactly as it is; an advance that would give an
    // anomaly that is not a number keeps the previous one.
    static OrbitalElements& OrbitalElementsAfterTime(OrbitalElements& elements, float mu, float t);

    // Scene-frame position (m) at the record's anomaly: the elliptic, parabolic or hyperbolic formula
    // (a radial orbit moves along the orbit plane's X axis).
    static engine::DoubleVector3 PositionFromOrbitalElements(const OrbitalElements& elements);
    // Scene-frame position at the anomaly E, always with the elliptic formula (closed orbits).
    static engine::DoubleVector3 PositionFromEllipticalOrbitalElementsEA(const OrbitalElements& elements,
                                                                         double eccentricAnomaly);
    // Scene-frame velocity (m/s) at a scene-frame position (m) on the orbit; mu in m^3/s^2. On a
    // radial orbit, whether the vehicle climbs or falls is read from the record's anomaly.
    static engine::DoubleVector3 VelocityFromOE(const engine::DoubleVector3& position,
                                                const OrbitalElements& elements, float mu);

    // -(M G / |r|^2) r / |r| in m/s^2 (position in m, mass in kg), with M G in double precision.
    static engine::DoubleVector3 GravitationalAcceleration(const engine::DoubleVector3& position, double mass);

    // Kepler's equation: M = E - e sin E (elliptic, and a bound radial orbit), M = q E + E^3/6 with q
    // the periapsis for a parabola (in m^(3/2), advancing at sqrt(mu)), M = e sinh E - E otherwise.
    static double MeanAnomalyFromEccentricAnomaly(const OrbitalElements& elements);
    static double EccentricAnomalyFromMeanAnomaly(const OrbitalElements& elements, double meanAnomaly);
    // Newton's method from a start near the solution for every e <= 1 (near periapsis at high e the
    // root of Kepler's equation cut after its cubic term, elsewhere M + e sin M); the last iterate is
    // returned when the limit is reached.
    static double SolveKeplerEquationForOrvanta(double meanAnomaly, double eccentricity, int iterationLimit,
                                                double tolerance);
    // Newton's method from sign(M) ln(2|M|/e + 1.8), or near periapsis from the root of Kepler's
    // equation cut after its cubic term where that is smaller, which stays close for e just above 1.
    static double SolveKeplerEquationForHyperbola(double meanAnomaly, double eccentricity, int iterationLimit,
                                                  double tolerance);

    // Scene frame <-> orbit-plane pair (X, Y).
    static engine::DoubleVector2 WorldToOrbitPosition(const engine::DoubleVector3& position,
                                                      const OrbitalElements& elements);
    static engine::DoubleVector3 OrbitToWorldPosition(const engine::DoubleVector2& orbitPosition,
                                                      const OrbitalElements& elements);
    // Orbit-plane velocity (m/s) at an orbit-plane position (m): the body moves counter-clockwise.
    static engine::DoubleVector2 VelocityTrajectoryPlane(const engine::DoubleVector2& orbitPosition,
                                                         const OrbitalElements& elements, float mu);
    // Vis-viva speed (m/s) at the distance r (m); mu in m^3/s^2.
    static double VelocityMagnitudeFromOrbitalElements(const OrbitalElements& elements, float mu, double r);
    // The pair turned counter-clockwise by angle radians.
    static engine::DoubleVector2 RotateRadians2(const engine::DoubleVector2& v, double angle);
    // The vector, or the fallback whole when any component is not a number (infinities pass).
    static engine::DoubleVector3 safeReplaceVector3(const engine::DoubleVector3& v,
                                                    const engine::DoubleVector3& fallback);

    // OrbitX and OrbitZ (scene frame) of an orbit with inclination i and ascending node Omega; used
    // for elements from a state and for planets whose elements are data.
    static void SetOrbitBasis(OrbitalElements& elements);
};

}  // namespace orvanta
