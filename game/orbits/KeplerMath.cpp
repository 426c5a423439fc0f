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
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An angle from atan2 (-pi..pi) brought into [0, 2pi).
double WrapPositive(double angle) {
    return angle < 0.0 ? angle + kTwoPi : angle + 0.0;  // + 0.0 turns -0 into +0
}

double Sign(double value) { return value >= 0.0 ? 1.0 : -1.0; }

// The one real root of x^3 + p x = q for p >= 0, as q / (u^2 + u v + v^2) with u - v the root and
// u^3 - v^3 = q, so that nothing cancels; u^3 = |q|/2 + hypot(|q|/2, (p/3)^(3/2)) is scaled by the
// larger of its two terms so that neither overflows.
double RealRootOfCubic(double p, double q) {
    if (q == 0.0) return 0.0;
    const double half = std::fabs(q) / 2.0;
    const double third = p / 3.0;
    const double cube = third * std::sqrt(third);
    const double scale = std::fmax(half, cube);
    const double u = std::cbrt(scale) * std::cbrt(half / scale + std::hypot(half / scale, cube / scale));
    const double v = third / u;
    return std::copysign(std::fabs(q) / (u * u + u * v + v * v), q);
}

// Which formulas a record takes. Eccentricity exactly 1 is either a parabola (no finite semi-major
// axis) or a radial orbit (no angular momentum, periapsis 0), which is the elliptic or the
// hyperbolic formula with e = 1 by the sign of its apoapsis (2a with a signed).
enum class Conic { Elliptic, Parabolic, Hyperbolic };

Conic ConicOf(const OrbitalElements& elements) {
    if (elements.Eccentricity < 1.0) return Conic::Elliptic;
    if (elements.Eccentricity == 1.0) {
        if (std::isinf(elements.SemiMajorAxis)) return Conic::Parabolic;
        if (elements.Apoapsis > 0.0) return Conic::Elliptic;
    }
    return Conic::Hyperbolic;
}

// A straight fall or climb through the centre: the elliptic, parabolic or hyperbolic motion of e = 1
// along the positive X axis, where r = X.
bool IsRadial(const OrbitalElements& elements) { return elements.Eccentricity == 1.0 && elements.Periapsis == 0.0; }

// The record of a state from which no orbit can be made has no semi-major axis (nor has a default
// record): it gives no position, so that the caller keeps the vehicle's last finite state
// (safeReplaceVector3 with its previous position and velocity) instead of moving it to the centre.
bool HasOrbit(const OrbitalElements& elements) { return elements.SemiMajorAxis > 0.0; }

const DoubleVector3 kNoPosition{kNaN, kNaN, kNaN};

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

// A parabola with periapsis q at the universal anomaly E (the textbook one negated, m^(1/2)):
// r = q + E^2/2, and X^2 + Y^2 = r^2.
DoubleVector2 ParabolicOrbitPoint(const OrbitalElements& elements, double anomaly) {
    const double q = elements.Periapsis;
    return {anomaly * anomaly / 2.0 - q, std::sqrt(2.0 * q) * anomaly};
}

DoubleVector2 OrbitPoint(const OrbitalElements& elements) {
    switch (ConicOf(elements)) {
        case Conic::Elliptic: return EllipticOrbitPoint(elements, elements.EccentricAnomaly);
        case Conic::Parabolic: return ParabolicOrbitPoint(elements, elements.EccentricAnomaly);
        case Conic::Hyperbolic: break;
    }
    return HyperbolicOrbitPoint(elements, elements.EccentricAnomaly);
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
    DoubleVector3 hHat = h.normalized();

    // Node vector (0, 0, 1) x h. In the reference plane it has no direction: the node is then
    // taken on the x axis, so Omega = 0 and omega is measured from there.
    DoubleVector3 n = DoubleVector3(-h.y, h.x, 0.0).normalized();
    // Without angular momentum (standing still, or falling or climbing straight) the vehicle moves
    // on the line through the centre, which lies in many planes: it is given the least inclined one,
    // whose normal is the pole made square to the line (a horizontal normal for a vertical line),
    // and whose node is found from that normal exactly, however little it is inclined.
    const bool radial = hHat == DoubleVector3::zero();
    if (radial) {
        const DoubleVector3 up = r / rMag;
        DoubleVector3 normal = DoubleVector3(0.0, 0.0, 1.0) - up * up.z;
        const double normalLength = normal.magnitude();
        normal = normalLength > 0.0 ? normal / normalLength : DoubleVector3(0.0, -1.0, 0.0);
        const double across = std::hypot(normal.x, normal.y);
        hHat = normal;
        n = across > 0.0 ? DoubleVector3(-normal.y / across, normal.x / across, 0.0) : DoubleVector3::zero();
    }
    const DoubleVector3 node = n == DoubleVector3::zero() ? DoubleVector3(1.0, 0.0, 0.0) : n;

    const DoubleVector3 eVector = DoubleVector3::Cross(v, h) / mu - r / rMag;
    const double eVectorLength = eVector.magnitude();
    // A circular orbit has no periapsis: it is then taken at the node, so omega = 0 and the true
    // anomaly is measured from the node.
    const DoubleVector3 periapsisDirection = eVectorLength > 0.0 ? eVector / eVectorLength : node;

    // Signed semi-major axis; without orbital energy (or |e| exactly 1) the orbit is a parabola. On
    // a radial orbit |e| is 1 whatever the energy, so there only the energy counts.
    double a = kInfinity;
    if (eVectorLength != 1.0 || radial) a = -mu / (2.0 * (v.sqrMagnitude() / 2.0 - mu / rMag));
    const bool parabola = !std::isfinite(a);
    if (parabola) a = kInfinity;

    // The angles, from atan2 of sine and cosine: equal to the arccosine forms with their quadrant
    // tests, but exact near 0 and pi, where rounding would push an arccosine argument out of range.
    const DoubleVector3& pole = radial ? hHat : h;
    const double inclination = std::atan2(std::sqrt(pole.x * pole.x + pole.y * pole.y), pole.z);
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
    } else if (parabola) {
        // The parabola's universal anomaly (m^(1/2)), r v / sqrt(mu), negated: r = q + E^2 / 2.
        anomaly = 0.0 - DoubleVector3::Dot(r, v) / std::sqrt(mu);
    } else {
        // e = 1 with a finite axis: a radial orbit, r = a (1 - cos E) bound, r = |a| (cosh H - 1)
        // unbound, with r v = sqrt(mu |a|) sin E (sinh H); the true anomaly says nothing here.
        const double rv = DoubleVector3::Dot(r, v);
        if (a > 0.0) {
            anomaly = kTwoPi - WrapPositive(std::atan2(rv / std::sqrt(mu * a), 1.0 - rMag / a));
        } else {
            anomaly = 0.0 - std::asinh(rv / std::sqrt(-mu * a));
        }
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
    // A parabola's mean anomaly q E + E^3/6 runs at sqrt(mu).
    const double meanMotion = ConicOf(elements) == Conic::Parabolic
                                  ? std::sqrt(static_cast<double>(mu))
                                  : std::sqrt(static_cast<double>(mu) / std::fabs(a * a * a));
    const double mean = MeanAnomalyFromEccentricAnomaly(elements) - meanMotion * static_cast<double>(t);
    const double anomaly = EccentricAnomalyFromMeanAnomaly(elements, mean);
    if (std::isfinite(anomaly)) elements.EccentricAnomaly = anomaly;
    return elements;
}

DoubleVector3 KeplerMath::PositionFromOrbitalElements(const OrbitalElements& elements) {
    if (!HasOrbit(elements)) return kNoPosition;
    return ToWorld(OrbitPoint(elements), elements, TurnOf(elements));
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
    if (!HasOrbit(elements)) return {kNaN, kNaN};
    const double s = VelocityMagnitudeFromOrbitalElements(elements, mu, p.magnitude());
    const Conic conic = ConicOf(elements);
    if (IsRadial(elements)) {
        // Along the line, outwards while the textbook anomaly grows from the centre: the record's
        // anomaly in (-pi, 0) (mod 2 pi) on a bound orbit, below 0 on the others. A position cannot
        // tell the way up from the way down.
        const double anomaly = elements.EccentricAnomaly;
        const bool outwards = conic == Conic::Elliptic ? std::sin(anomaly) < 0.0 : anomaly < 0.0;
        return {outwards ? s : -s, 0.0};
    }
    if (conic == Conic::Parabolic) {
        // Along -(E, sqrt(2q)), the anomaly falling with time, with E = Y / sqrt(2q) on the curve.
        const double twoQ = 2.0 * elements.Periapsis;
        const double length = std::hypot(p.y, twoQ);
        return {-s * p.y / length, -s * twoQ / length};
    }
    const double a = elements.SemiMajorAxis;
    const double b = elements.SemiMinorAxis;
    const bool elliptic = conic == Conic::Elliptic;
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
    if (ConicOf(elements) == Conic::Elliptic)
        return std::sqrt(std::fmax(0.0, static_cast<double>(mu) * (2.0 / r - 1.0 / a)));  // rounding at apoapsis
    return std::sqrt(static_cast<double>(mu) * (2.0 / r + 1.0 / a));  // 1/a = 0 on a parabola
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
    switch (ConicOf(elements)) {
        case Conic::Elliptic: return anomaly - e * std::sin(anomaly);
        case Conic::Parabolic: return elements.Periapsis * anomaly + anomaly * anomaly * anomaly / 6.0;
        case Conic::Hyperbolic: break;
    }
    return e * std::sinh(anomaly) - anomaly;
}

double KeplerMath::EccentricAnomalyFromMeanAnomaly(const OrbitalElements& elements, double meanAnomaly) {
    switch (ConicOf(elements)) {
        case Conic::Elliptic:
            return SolveKeplerEquationForOrvanta(meanAnomaly, elements.Eccentricity, kSolverIterations, kSolverTolerance);
        case Conic::Parabolic:
            // Barker's equation in the universal anomaly, q E + E^3/6 = M: a cubic, solved exactly.
            return RealRootOfCubic(6.0 * elements.Periapsis, 6.0 * meanAnomaly);
        case Conic::Hyperbolic: break;
    }
    return SolveKeplerEquationForHyperbola(meanAnomaly, elements.Eccentricity, kSolverIterations, kSolverTolerance);
}

// The start, on the turn that holds M (m = M - 2 pi k in [-pi, pi], E = 2 pi k + sign(m) E0).
// E = M, and also the common M + 0.85 e sign(sin M), are so far off near periapsis once e passes
// about 0.97 (where the slope 1 - e cos E nearly vanishes) that 15 Newton steps do not reach the
// solution. Near periapsis at high e (e > 1/2, and |m| below the value at which the root below
// reaches 1.5 rad) E0 is the larger of |m| and the root of (1 - e) E + e E^3/6 = |m|, Kepler's
// equation with sin E cut after its cubic term: on (0, pi) E - e sin E lies below both E and that
// cubic, so both are on the near side of the solution, and the cubic one is close to it for every
// e up to 1. Elsewhere E0 = |m| + e sin|m|, with the sine from Bhaskara's rational approximation,
// which saves a call to sin. From this start Newton needs at most five steps for every e <= 1
// (about 2.9 on the orbits of play, against 3.7 from M).
double KeplerMath::SolveKeplerEquationForOrvanta(double meanAnomaly, double e, int iterationLimit, double tolerance) {
    const double turns = std::round(meanAnomaly / kTwoPi);
    const double m = meanAnomaly - kTwoPi * turns;
    const double size = std::fabs(m);
    double start;
    if (e > 0.5 && size < 1.5 - 0.9375 * e) {
        start = std::fmax(size, RealRootOfCubic(6.0 * (1.0 - e) / e, 6.0 * size / e));
    } else {
        const double w = size * (kPi - size);  // sin x ~ 16 x (pi - x) / (5 pi^2 - 4 x (pi - x)) on [0, pi]
        start = size + e * 16.0 * w / (5.0 * kPi * kPi - 4.0 * w);
    }
    double anomaly = kTwoPi * turns + std::copysign(start, m);
    for (int i = 0; i < iterationLimit; ++i) {
        const double slope = 1.0 - e * std::cos(anomaly);
        // No slope only where e = 1 at E = 0 (a radial orbit at the centre): the start is exact there.
        if (slope == 0.0) break;
        const double step = (anomaly - e * std::sin(anomaly) - meanAnomaly) / slope;
        anomaly -= step;
        if (std::fabs(step) < tolerance) break;
    }
    return anomaly;
}

// The start is sign(M) ln(2|M|/e + 1.8), close far from periapsis; for |M| < e/2 the smaller of that
// and the root of (e - 1) H + e H^3/6 = |M|, Kepler's equation with sinh H cut after its cubic term.
// As sinh H exceeds H + H^3/6 that root lies beyond the solution, where Newton closes in on it from
// one side, and it is close near periapsis, where ln 1.8 is not: for e within 3e-6 of 1 the
// logarithm alone left the solver 15 steps short. From here Newton needs at most five steps for
// any e >= 1.
double KeplerMath::SolveKeplerEquationForHyperbola(double meanAnomaly, double e, int iterationLimit,
                                                   double tolerance) {
    const double size = std::fabs(meanAnomaly);
    double start = std::log(2.0 * size / e + 1.8);
    // fmin passes over a cubic that is not a number (e below 1, which this solver does not serve).
    if (size < 0.5 * e) start = std::fmin(start, RealRootOfCubic(6.0 * (e - 1.0) / e, 6.0 * size / e));
    double anomaly = Sign(meanAnomaly) * start;
    for (int i = 0; i < iterationLimit; ++i) {
        const double slope = e * std::cosh(anomaly) - 1.0;
        // No slope only where e = 1 at H = 0 (a radial orbit at the centre): the start is exact there.
        if (slope == 0.0) break;
        const double step = (e * std::sinh(anomaly) - anomaly - meanAnomaly) / slope;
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
