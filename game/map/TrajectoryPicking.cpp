#include "game/map/TrajectoryPicking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "game/map/Trajectory.h"
#include "game/orbits/KeplerMath.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::Vector2;
using engine::Vector3;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool Closed(const OrbitalElements& e) { return e.Eccentricity < 1.0; }

// The screen distance from p to the segment a b (pixels).
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float length2 = ab.sqrMagnitude();
    const float t = length2 > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}

// The anomaly of a closed orbit brought within half a turn of `near`.
double Unwrapped(double anomaly, double near) { return anomaly - kTwoPi * std::round((anomaly - near) / kTwoPi); }

DoubleVector3 PositionAt(const OrbitalElements& elements, double anomaly) {
    OrbitalElements copy = elements;
    copy.EccentricAnomaly = anomaly;
    return KeplerMath::PositionFromOrbitalElements(copy);
}

}  // namespace

double AnomalyTowards(const OrbitalElements& elements, const DoubleVector3& point) {
    const double e = elements.Eccentricity;
    const double E0 = elements.EccentricAnomaly;
    if (!(elements.SemiMajorAxis > 0.0) || !std::isfinite(elements.SemiMajorAxis) || e == 1.0) return E0;
    // The orbit-plane axes point away from periapsis: the textbook true anomaly of (X, Y) is the
    // angle of (-X, -Y), and the record's anomaly is the negated textbook one.
    const engine::DoubleVector2 p = KeplerMath::WorldToOrbitPosition(point, elements);
    double nu = std::atan2(-p.y, -p.x);
    if (Closed(elements)) {
        const double textbook = std::atan2(std::sqrt(1.0 - e * e) * std::sin(nu), e + std::cos(nu));
        double E = -textbook;
        E -= kTwoPi * std::floor((E - E0) / kTwoPi);  // into [E0, E0 + 2 pi)
        // Into (E0 - 2 pi, E0]; the vehicle's own point (within rounding) is now, not a turn ahead.
        return E > E0 + 1e-9 ? E - kTwoPi : E0;
    }
    // Within the asymptotes, |nu| < acos(-1/e), by a hair.
    const double limit = std::acos(-1.0 / e) * (1.0 - 1e-9);
    nu = std::clamp(nu, -limit, limit);
    const double textbook = 2.0 * std::atanh(std::sqrt((e - 1.0) / (e + 1.0)) * std::tan(nu / 2.0));
    return -textbook;
}

double SecondsToAnomaly(const OrbitalElements& elements, double anomaly) {
    OrbitalElements there = elements;
    there.EccentricAnomaly = anomaly;
    return (KeplerMath::MeanAnomalyFromEccentricAnomaly(elements) - KeplerMath::MeanAnomalyFromEccentricAnomaly(there)) /
           elements.MeanMotion;
}

TrajectoryPick PickTrajectory(const OrbitalElements& elements, const std::vector<DoubleVector3>& line,
                              const ScreenProjection& toScreen, Vector2 pointer, float tolerancePixels) {
    TrajectoryPick pick;
    if (line.size() < 2 || !(elements.MeanMotion > 0.0) || elements.Eccentricity == 1.0) return pick;
    // The drawn segment nearest the pointer, among those wholly in front of the camera.
    std::size_t best = line.size();
    float bestPixels = std::numeric_limits<float>::infinity();
    Vector3 previous = toScreen(line[0]);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector3 next = toScreen(line[i + 1]);
        if (previous.z > 0.0f && next.z > 0.0f) {
            const float d = SegmentDistance(pointer, {previous.x, previous.y}, {next.x, next.y});
            if (d < bestPixels) {
                bestPixels = d;
                best = i;
            }
        }
        previous = next;
    }
    if (best == line.size() || !(bestPixels <= tolerancePixels)) return pick;

    // The anomalies of the segment's ends: the samples stand kTrajectoryAnomalyStep apart from
    // the record's anomaly on, the last one perhaps nearer (a change of sphere of influence).
    const double E0 = elements.EccentricAnomaly;
    auto anomalyOf = [&](std::size_t i) {
        const double towards = AnomalyTowards(elements, line[i]);
        return Closed(elements) ? Unwrapped(towards, E0 - static_cast<double>(i) * kTrajectoryAnomalyStep) : towards;
    };
    double hi = anomalyOf(best), lo = anomalyOf(best + 1);
    if (lo > hi) std::swap(lo, hi);
    auto pixelsAt = [&](double E) {
        const Vector3 s = toScreen(PositionAt(elements, E));
        return s.z > 0.0f ? (Vector2{s.x, s.y} - pointer).magnitude() : std::numeric_limits<float>::infinity();
    };
    // Golden-section search for the anomaly whose screen point is nearest the pointer.
    const double k = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = lo, b = hi;
    double c = b - k * (b - a), d = a + k * (b - a);
    float fc = pixelsAt(c), fd = pixelsAt(d);
    for (int i = 0; i < 48; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - k * (b - a);
            fc = pixelsAt(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + k * (b - a);
            fd = pixelsAt(d);
        }
    }
    const double E = (a + b) / 2.0;
    pick.hit = true;
    pick.eccentricAnomaly = E;
    pick.position = PositionAt(elements, E);
    pick.pixels = pixelsAt(E);
    pick.seconds = std::max(0.0, SecondsToAnomaly(elements, E));
    return pick;
}

}  // namespace orvanta
