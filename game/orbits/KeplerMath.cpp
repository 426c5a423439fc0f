#include "game/orbits/KeplerMath.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace orvanta {

using engine::DoubleVector2;
using engine::DoubleVector3;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// An angle from atan2 (-pi..pi) brought into [0, 2pi).
double WrapPositive(double angle) {
    return angle < 0.0 ? angle + kTwoPi : angle + 0.0;  // + 0.0 turns -0 into +0
}

double Sign(double value) { return value >= 0.0 ? 1.0 : -1.0; }

// The turn of the orbit plane: theta = omega - pi/2, so cos theta = sin omega, sin theta = -cos omega.
struct PlaneTurn {
    double cosTheta;
    double sinTheta;
};

PlaneTurn TurnOf(const OrbitalElements& elements) {
    const double theta = elements.ArgumentOfPeriapsis - kPi / 2.0;
    return {std::cos(theta), std::sin(theta)};
}

DoubleVector3 ToWorld(const DoubleVector2& p, const OrbitalElements& elements, const PlaneTurn& turn) {
    const double x = p.x * turn.cosTheta - p.y * turn.sinTheta;
    const double y = p.y * turn.cosTheta + p.x * turn.sinTheta;
    return elements.OrbitX * x + elements.OrbitZ * y;
}

DoubleVector2 ToOrbit(const DoubleVector3& p, const OrbitalElements& elements, const PlaneTurn& turn) {
    const double x = DoubleVector3::Dot(p, elements.OrbitX);
    const double y = DoubleVector3::Dot(p, elements.OrbitZ);
    // The turn through -theta.
    return {x * turn.cosTheta + y * turn.sinTheta, y * turn.cosTheta - x * turn.sinTheta};
}

DoubleVector2 EllipticOrbitPoint(const OrbitalElements& elements, double anomaly) {
    const double a = elements.SemiMajorAxis;
    return {std::fabs(a - elements.Periapsis) - a * std::cos(anomaly), elements.SemiMinorAxis * std::sin(anomaly)};
}

DoubleVector2 HyperbolicOrbitPoint(const OrbitalElements& elements, double anomaly) {
    const double a = elements.SemiMajorAxis;
    const double e = elements.Eccentricity;
    return {a * (std::cosh(anomaly) - e), a * std::sqrt(e * e - 1.0) * std::sinh(anomaly)};
}

}  // namespace

void KeplerMath::SetOrbitBasis(OrbitalElements& elements) {
    const double i = elements.Inclination;
    const double node = elements.LongitudeOfAscendingNode;
    double k = std::fabs(std::cos(i));
    if (i > kPi / 2.0 || i < -kPi / 2.0) k = -k;
    elements.OrbitX = {k * std::sin(node), -std::sin(i), -k * std::cos(node)};
    elements.OrbitZ = {std::cos(node), 0.0, std::sin(node)};
}

OrbitalElements KeplerMath::FindKeplarianOrbitalElements(const DoubleVector3& r, const DoubleVector3& v, double mu,
                                                         const std::string& referenceBody) {
    OrbitalElements elements;
    elements.ReferencePlanet = referenceBody;
    const double rMag = r.magnitude();
    // No orbit can be made of a state at the body's centre, of a state that is not finite, or
    // without gravity: the record keeps its zeros (and the basis of an equatorial orbit).
    if (!(rMag > 0.0) || !std::isfinite(rMag) || !v.isFinite() || !(mu > 0.0) || !std::isfinite(mu)) {
        SetOrbitBasis(elements);
        return elements;
    }

    const DoubleVector3 h = DoubleVector3::Cross(r, v);
    const double h2 = h.sqrMagnitude();
    const DoubleVector3 hHat = h.normalized();

    // Node vector (0, 0, 1) x h. In the reference plane it has no direction: the node is then
    // taken on the x axis, so Omega = 0 and omega is measured from there.
    const DoubleVector3 n = DoubleVector3(-h.y, h.x, 0.0).normalized();
    const DoubleVector3 node = n == DoubleVector3::zero() ? DoubleVector3(1.0, 0.0, 0.0) : n;

    const DoubleVector3 eVector = DoubleVector3::Cross(v, h) / mu - r / rMag;
    const double eVectorLength = eVector.magnitude();
    // A circular orbit has no periapsis: it is then taken at the node, so omega = 0 and the true
    // anomaly is measured from the node.
    const DoubleVector3 periapsisDirection = eVectorLength > 0.0 ? eVector / eVectorLength : node;

    // Signed semi-major axis; without orbital energy (or |e| exactly 1) the orbit is a parabola.
    double a = kInfinity;
    if (eVectorLength != 1.0) a = -mu / (2.0 * (v.sqrMagnitude() / 2.0 - mu / rMag));
    const bool parabola = !std::isfinite(a);
    if (parabola) a = kInfinity;

    // The angles, from atan2 of sine and cosine: equal to the arccosine forms with their quadrant
    // tests, but exact near 0 and pi, where rounding would push an arccosine argument out of range.
    const double inclination = std::atan2(std::sqrt(h.x * h.x + h.y * h.y), h.z);
    const double ascendingNode = WrapPositive(std::atan2(node.y, node.x));
    const double argumentOfPeriapsis = WrapPositive(std::atan2(
        DoubleVector3::Dot(DoubleVector3::Cross(node, periapsisDirection), hHat), DoubleVector3::Dot(node, periapsisDirection)));
    const DoubleVector3 eCrossR = DoubleVector3::Cross(periapsisDirection, r);
    const double eDotR = DoubleVector3::Dot(periapsisDirection, r);
    // The recorded true anomaly turns with the pole (third component of e x r), so it runs the
    // other way round on retrograde orbits.
    const double trueAnomaly = WrapPositive(std::atan2(eCrossR.z < 0.0 ? -eCrossR.magnitude() : eCrossR.magnitude(), eDotR));
    // The true anomaly in the direction of motion, from which the anomaly is derived.
    const double nu = std::atan2(DoubleVector3::Dot(eCrossR, hHat), eDotR);

    // Eccentricity from h and a; rounding can leave the radicand just below zero on a circle.
    const double e = std::sqrt(std::fmax(0.0, 1.0 - h2 / (a * mu)));

    double anomaly = 0.0;
    if (e < 1.0) {
        // Textbook eccentric anomaly from the true anomaly (same value as the arccosine of
        // 1/e - r/(a e), and consistent with omega however round the orbit is), stored negated
        // as 2 pi minus it.
        const double textbook = WrapPositive(std::atan2(std::sqrt(1.0 - e * e) * std::sin(nu), e + std::cos(nu)));
        anomaly = kTwoPi - textbook;
    } else if (e > 1.0) {
        // Textbook hyperbolic anomaly, negated. Its sign follows the direction of motion, so polar
        // orbits are no special case. Rounding near an asymptote must not reach atanh(+-1).
        double x = std::sqrt((e - 1.0) / (e + 1.0)) * std::tan(nu / 2.0);
        const double limit = std::nextafter(1.0, 0.0);
        x = std::fmax(-limit, std::fmin(limit, x));
        anomaly = -2.0 * std::atanh(x);
    }

    elements.Eccentricity = e;
    elements.SemiMajorAxis = std::fabs(a);
    elements.Inclination = inclination;
    elements.LongitudeOfAscendingNode = ascendingNode;
    elements.ArgumentOfPeriapsis = argumentOfPeriapsis;
    elements.EccentricAnomaly = anomaly;
    elements.TrueAnomaly = trueAnomaly;
    if (parabola) {
        elements.SemiMinorAxis = kInfinity;
        elements.FocalDistance = kInfinity;
        elements.Periapsis = h2 / (2.0 * mu);  // the parabola's own periapsis, p / 2
        elements.Apoapsis = kInfinity;
        elements.OrbitalPeriod = kInfinity;
        elements.MeanMotion = 0.0;
    } else {
        elements.SemiMinorAxis = std::fabs(a) * std::sqrt(std::fabs((1.0 - e) * (1.0 + e)));
        elements.FocalDistance = std::fabs(a) * e;
        elements.Periapsis = a - a * e;
        elements.Apoapsis = a * (1.0 + e);
        elements.OrbitalPeriod = kTwoPi * std::sqrt(a * a * a / mu);  // not a number for a < 0
        elements.MeanMotion = std::sqrt(mu / std::fabs(a * a * a));
    }
    SetOrbitBasis(elements);
    return elements;
}

OrbitalElements& KeplerMath::OrbitalElementsAfterTime(OrbitalElements& elements, float mu, float t) {
    // No time, no motion: a paused game keeps its anomalies to the bit (the solver would give them
    // back only to within its tolerance).
    if (t == 0.0f) return elements;
    const double a = elements.SemiMajorAxis;
    const double meanMotion = std::sqrt(static_cast<double>(mu) / std::fabs(a * a * a));
    const double mean = MeanAnomalyFromEccentricAnomaly(elements) - meanMotion * static_cast<double>(t);
    const double anomaly = EccentricAnomalyFromMeanAnomaly(elements, mean);
    if (std::isfinite(anomaly)) elements.EccentricAnomaly = anomaly;
    return elements;
}

DoubleVector3 KeplerMath::PositionFromOrbitalElements(const OrbitalElements& elements) {
    const DoubleVector2 p = elements.Eccentricity < 1.0 ? EllipticOrbitPoint(elements, elements.EccentricAnomaly)
                                                        : HyperbolicOrbitPoint(elements, elements.EccentricAnomaly);
    return ToWorld(p, elements, TurnOf(elements));
}

DoubleVector3 KeplerMath::PositionFromEllipticalOrbitalElementsEA(const OrbitalElements& elements,
                                                                   double eccentricAnomaly) {
    return ToWorld(EllipticOrbitPoint(elements, eccentricAnomaly), elements, TurnOf(elements));
}

DoubleVector3 KeplerMath::VelocityFromOE(const DoubleVector3& position, const OrbitalElements& elements, float mu) {
    const PlaneTurn turn = TurnOf(elements);
    return ToWorld(VelocityTrajectoryPlane(ToOrbit(position, elements, turn), elements, mu), elements, turn);
}

DoubleVector2 KeplerMath::VelocityTrajectoryPlane(const DoubleVector2& p, const OrbitalElements& elements, float mu) {
    const double s = VelocityMagnitudeFromOrbitalElements(elements, mu, p.magnitude());
    const double a = elements.SemiMajorAxis;
    const double b = elements.SemiMinorAxis;
    const bool elliptic = elements.Eccentricity < 1.0;
    // The point relative to the centre of the conic.
    const DoubleVector2 q = elliptic ? p - DoubleVector2(elements.FocalDistance, 0.0)
                                     : p + DoubleVector2(elements.FocalDistance, 0.0);
    if (q.y == 0.0) return {0.0, elliptic && q.x > 0.0 ? s : -s};
    if (elliptic && q.x == 0.0) return {q.y > 0.0 ? -s : s, 0.0};
    // The tangent's slope is k = b^2 Qx / (a^2 Qy); its components 1/sqrt(1+k^2) and |k|/sqrt(1+k^2)
    // are formed as parts of a hypotenuse, without dividing by Qy, so that a steep tangent near an
    // apsis cannot overflow.
    const double across = std::fabs(a * a * q.y);
    const double along = std::fabs(b * b * q.x);
    const double length = std::sqrt(across * across + along * along);
    const double vx = -Sign(q.y) * s * across / length;
    const double vy = elliptic ? Sign(q.x) * s * along / length : -s * along / length;
    return {vx, vy};
}

double KeplerMath::VelocityMagnitudeFromOrbitalElements(const OrbitalElements& elements, float mu, double r) {
    const double a = elements.SemiMajorAxis;
    if (elements.Eccentricity < 1.0)
        return std::sqrt(std::fmax(0.0, static_cast<double>(mu) * (2.0 / r - 1.0 / a)));  // rounding at apoapsis
    return std::sqrt(static_cast<double>(mu) * (2.0 / r + 1.0 / a));
}

DoubleVector3 KeplerMath::GravitationalAcceleration(const DoubleVector3& position, double mass) {
    const double r2 = position.sqrMagnitude();
    if (!(r2 > 0.0)) return DoubleVector3::zero();  // at the centre the pull has no direction
    const double mg = mass * static_cast<double>(G);
    return position * (-(mg / r2) / std::sqrt(r2));
}

double KeplerMath::MeanAnomalyFromEccentricAnomaly(const OrbitalElements& elements) {
    const double e = elements.Eccentricity;
    const double anomaly = elements.EccentricAnomaly;
    if (e < 1.0) return anomaly - e * std::sin(anomaly);
    return e * std::sinh(anomaly) - anomaly;
}

double KeplerMath::EccentricAnomalyFromMeanAnomaly(const OrbitalElements& elements, double meanAnomaly) {
    if (elements.Eccentricity < 1.0)
        return SolveKeplerEquationForOrvanta(meanAnomaly, elements.Eccentricity, kSolverIterations, kSolverTolerance);
    return SolveKeplerEquationForHyperbola(meanAnomaly, elements.Eccentricity, kSolverIterations, kSolverTolerance);
}

double KeplerMath::SolveKeplerEquationForOrvanta(double meanAnomaly, double e, int iterationLimit, double tolerance) {
    double anomaly = meanAnomaly;
    for (int i = 0; i < iterationLimit; ++i) {
        const double step = (anomaly - e * std::sin(anomaly) - meanAnomaly) / (1.0 - e * std::cos(anomaly));
        anomaly -= step;
        if (std::fabs(step) < tolerance) break;
    }
    return anomaly;
}

double KeplerMath::SolveKeplerEquationForHyperbola(double meanAnomaly, double e, int iterationLimit,
                                                   double tolerance) {
    double anomaly = Sign(meanAnomaly) * std::log(2.0 * std::fabs(meanAnomaly) / e + 1.8);
    for (int i = 0; i < iterationLimit; ++i) {
        const double step = (e * std::sinh(anomaly) - anomaly - meanAnomaly) / (e * std::cosh(anomaly) - 1.0);
        anomaly -= step;
        if (std::fabs(step) < tolerance) break;
    }
    return anomaly;
}

DoubleVector2 KeplerMath::WorldToOrbitPosition(const DoubleVector3& position, const OrbitalElements& elements) {
    return ToOrbit(position, elements, TurnOf(elements));
}

DoubleVector3 KeplerMath::OrbitToWorldPosition(const DoubleVector2& orbitPosition, const OrbitalElements& elements) {
    return ToWorld(orbitPosition, elements, TurnOf(elements));
}

DoubleVector2 KeplerMath::RotateRadians2(const DoubleVector2& v, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

DoubleVector3 KeplerMath::safeReplaceVector3(const DoubleVector3& v, const DoubleVector3& fallback) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z) ? fallback : v;
}

}  // namespace orvanta
