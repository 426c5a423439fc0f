// Picking a point on the drawn trajectory: the time the map gives the point where the player taps
// is the time of flight a textbook computation (perifocal frame, Kepler's equation from the true
// anomaly) gives for that point, on inclined elliptic orbits started at several anomalies and on
// a hyperbola; a tap beside the line is no pick; a point just behind the vehicle lies almost a
// whole revolution ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/map/Trajectory.h"
#include "game/map/TrajectoryPicking.h"
#include "game/orbits/KeplerMath.h"
#include "tests/game/orbits/OrbitTestSupport.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::Vector2;
using engine::Vector3;

constexpr double kMu = 3.9816e12;  // m^3/s^2, about the home planet's
constexpr double kPi = std::numbers::pi;

// The textbook description of an orbit from a state: perifocal axes P (to periapsis) and Q (a
// quarter turn ahead in the direction of motion), eccentricity, semi-latus rectum, the true
// anomaly of the state.
struct Textbook {
    DoubleVector3 P, Q;
    double e = 0.0, p = 0.0, nu0 = 0.0;

    Textbook(const DoubleVector3& r, const DoubleVector3& v) {
        const DoubleVector3 h = DoubleVector3::Cross(r, v);
        const DoubleVector3 ev = (r * (v.sqrMagnitude() - kMu / r.magnitude()) - v * DoubleVector3::Dot(r, v)) / kMu;
        e = ev.magnitude();
        p = h.sqrMagnitude() / kMu;
        P = ev / e;
        Q = DoubleVector3::Cross(h, P).normalized();
        nu0 = std::atan2(DoubleVector3::Dot(r, Q), DoubleVector3::Dot(r, P));
    }
    DoubleVector3 At(double nu) const { return (P * std::cos(nu) + Q * std::sin(nu)) * (p / (1.0 + e * std::cos(nu))); }
    // Mean anomaly (textbook sense, growing with time) and mean motion.
    double Mean(double nu) const {
        if (e < 1.0) {
            const double E = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan(nu / 2.0));
            return E - e * std::sin(E);
        }
        const double H = 2.0 * std::atanh(std::sqrt((e - 1.0) / (e + 1.0)) * std::tan(nu / 2.0));
        return e * std::sinh(H) - H;
    }
    double MeanMotion() const {
        const double a = std::fabs(p / (1.0 - e * e));
        return std::sqrt(kMu / (a * a * a));
    }
    // Seconds from the state to the true anomaly nu, forward (a whole revolution at most).
    double SecondsTo(double nu) const {
        double dM = Mean(nu) - Mean(nu0);
        if (e < 1.0) dM -= 2.0 * kPi * std::floor(dM / (2.0 * kPi));
        return dM / MeanMotion();
    }
};

// An oblique orthographic view of the orbit, 400 pixels across its largest distance.
ScreenProjection Oblique(double reach) {
    const DoubleVector3 right = DoubleVector3{1.0, 0.2, -0.3}.normalized();
    const DoubleVector3 up = DoubleVector3::Cross(DoubleVector3{0.3, 0.1, 1.0}.normalized(), right).normalized();
    const double scale = 400.0 / reach;
    return [=](const DoubleVector3& p) {
        return Vector3{static_cast<float>(640.0 + DoubleVector3::Dot(p, right) * scale),
                       static_cast<float>(360.0 + DoubleVector3::Dot(p, up) * scale), 10.0f};
    };
}

std::vector<TrajectoryBody> OneBody() {
    TrajectoryBody b;
    b.name = "Earth";
    b.soi = 1e12f;
    b.mu = static_cast<float>(kMu);
    b.radius = 600000.0;
    return {b};
}

// A state of an inclined orbit with periapsis rp and eccentricity e at true anomaly nu0.
void State(double rp, double e, double nu0, DoubleVector3& r, DoubleVector3& v) {
    const DoubleVector3 P = DoubleVector3{0.8, 0.36, 0.48}.normalized();
    const DoubleVector3 Q = DoubleVector3::Cross(DoubleVector3{-0.2, 0.9, 0.1}, P).normalized();
    const double p = rp * (1.0 + e);
    r = (P * std::cos(nu0) + Q * std::sin(nu0)) * (p / (1.0 + e * std::cos(nu0)));
    v = (P * -std::sin(nu0) + Q * (e + std::cos(nu0))) * std::sqrt(kMu / p);
}

TEST(TrajectoryPicking, TheTimeToATappedPointIsTheTextbookTimeOfFlight) {
    const struct {
        const char* name;
        double e, nu0;
        std::vector<double> ahead;  // rad of true anomaly from the vehicle to the tapped point
    } cases[] = {
        {"circular-ish", 0.001, 0.4, {0.05, 1.0, 3.0, 5.5}},
        {"elliptic from periapsis", 0.35, 0.0, {0.3, 2.0, kPi, 4.0, 6.1}},
        {"elliptic near apoapsis", 0.6, 3.0, {0.2, 1.4, 3.3, 6.0}},
        {"hyperbola", 1.6, -0.6, {0.1, 0.9, 1.6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DoubleVector3 r, v;
        State(700000.0, c.e, c.nu0, r, v);
        const OrbitalElements elements = KeplerMath::FindKeplarianOrbitalElements(test::Swap(r), test::Swap(v), kMu, "Earth");
        const TrajectoryPrediction t = PredictTrajectory(elements, v.magnitude(), OneBody());
        ASSERT_GE(t.line0.size(), 2u);
        const Textbook book(r, v);
        ASSERT_NEAR(book.nu0, c.nu0, 1e-9);
        const double reach = c.e < 1.0 ? 700000.0 * (1.0 + c.e) / (1.0 - c.e) : 3.0e6;
        const ScreenProjection view = Oblique(reach);
        for (double ahead : c.ahead) {
            const Vector3 s = view(book.At(c.nu0 + ahead));
            const TrajectoryPick pick = PickTrajectory(elements, t.line0, view, {s.x, s.y}, 12.0f);
            ASSERT_TRUE(pick.hit) << ahead;
            const double expected = book.SecondsTo(c.nu0 + ahead);
            EXPECT_NEAR(pick.seconds, expected, 1e-4 * expected + 0.05) << ahead << " rad ahead";
            EXPECT_LT(DoubleVector3::Distance(pick.position, book.At(c.nu0 + ahead)), 1e-4 * reach) << ahead;
            EXPECT_LT(pick.pixels, 0.5f);
        }
    }
}

TEST(TrajectoryPicking, ATapBesideTheLineIsNoPickAndTheNearestPointIsFoundAtAnyDistance) {
    DoubleVector3 r, v;
    State(700000.0, 0.2, 1.0, r, v);
    const OrbitalElements elements = KeplerMath::FindKeplarianOrbitalElements(test::Swap(r), test::Swap(v), kMu, "Earth");
    const TrajectoryPrediction t = PredictTrajectory(elements, v.magnitude(), OneBody());
    const Textbook book(r, v);
    const ScreenProjection view = Oblique(700000.0 * 1.2 / 0.8);
    // 30 pixels across the drawn orbit from one of its points, on the side away from the planet.
    const Vector3 on = view(book.At(2.5)), centre = view(DoubleVector3::zero());
    const Vector3 a = view(book.At(2.49)), b = view(book.At(2.51));
    Vector2 out = Vector2{-(b.y - a.y), b.x - a.x}.normalized() * 30.0f;
    if (Vector2::Dot(out, Vector2{on.x - centre.x, on.y - centre.y}) < 0.0f) out = out * -1.0f;
    const Vector2 beside{on.x + out.x, on.y + out.y};
    EXPECT_FALSE(PickTrajectory(elements, t.line0, view, beside, 12.0f).hit);
    const TrajectoryPick nearest = PickTrajectory(elements, t.line0, view, beside, INFINITY);
    ASSERT_TRUE(nearest.hit);
    EXPECT_NEAR(nearest.pixels, 30.0f, 0.5f);
    EXPECT_NEAR(nearest.seconds, book.SecondsTo(2.5), 0.01 * book.SecondsTo(2.5));
    // Nothing drawn in front of the camera: no pick.
    const ScreenProjection behind = [&](const DoubleVector3& p) { return Vector3{view(p).x, view(p).y, -1.0f}; };
    EXPECT_FALSE(PickTrajectory(elements, t.line0, behind, {on.x, on.y}, 12.0f).hit);
}

TEST(TrajectoryPicking, APointJustBehindTheVehicleIsAlmostARevolutionAhead) {
    DoubleVector3 r, v;
    State(700000.0, 0.3, 2.0, r, v);
    const OrbitalElements elements = KeplerMath::FindKeplarianOrbitalElements(test::Swap(r), test::Swap(v), kMu, "Earth");
    const Textbook book(r, v);
    const double period = 2.0 * kPi / book.MeanMotion();
    const double behind = SecondsToAnomaly(elements, AnomalyTowards(elements, book.At(2.0 - 0.01)));
    EXPECT_NEAR(behind, book.SecondsTo(2.0 - 0.01), 1e-3);
    EXPECT_GT(behind, 0.99 * period);
    EXPECT_NEAR(SecondsToAnomaly(elements, AnomalyTowards(elements, r)), 0.0, 1e-6) << "the vehicle itself is now";
}

}  // namespace
}  // namespace orvanta
