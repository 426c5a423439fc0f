// Kepler's equation near a parabola: the elliptic solver up to e = 0.9999, the hyperbolic solver
// just above e = 1, each against a bisection written here and against the residual of the
// equation, and a propagation through periapsis checked against a numerical integration.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/orbits/KeplerMath.h"
#include "tests/game/orbits/OrbitTestSupport.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using test::RelativeError;
using test::Swap;

constexpr double kPi = std::numbers::pi;
const float kEarthMu = KeplerMath::GravitationalParameter(5.9661e22f);  // m^3/s^2, the game's Earth

double Solve(double (*solver)(double, double, int, double), double m, double e) {
    return solver(m, e, KeplerMath::kSolverIterations, KeplerMath::kSolverTolerance);
}

// E - e sin E = M by bisection on the turn that holds M (the left side grows with E).
double BisectElliptic(double m, double e) {
    const double turns = std::round(m / (2.0 * kPi));
    const double reduced = m - 2.0 * kPi * turns;
    double lo = -kPi, hi = kPi;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (mid - e * std::sin(mid) < reduced ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi) + 2.0 * kPi * turns;
}

// e sinh H - H = M by bisection: the left side is odd and grows with H.
double BisectHyperbolic(double m, double e) {
    const double target = std::fabs(m);
    double lo = 0.0, hi = 1.0;
    while (e * std::sinh(hi) - hi < target) hi *= 2.0;
    for (int i = 0; i < 300; ++i) {
        const double mid = 0.5 * (lo + hi);
        (e * std::sinh(mid) - mid < target ? lo : hi) = mid;
    }
    return std::copysign(0.5 * (lo + hi), m);
}

TEST(KeplerSolverNearParabola, EllipticSolverConvergesUpToE0_9999) {
    const double eccentricities[] = {0.0, 0.3, 0.9, 0.97, 0.975, 0.98, 0.99, 0.995, 0.999, 0.9999};
    // Near periapsis (M near 0), on the way out and back, near apoapsis (pi), and whole turns on.
    const double near[] = {0.0, 1e-9, 1e-6, 1e-4, 1e-3, 0.01, 0.05, 0.18356, 0.5, 1.5,
                           kPi - 0.01, kPi - 1e-6, kPi, kPi + 1e-3};
    for (double e : eccentricities)
        for (double base : near)
            for (double m : {base, -base, base + 2.0 * kPi * 3.0, base - 2.0 * kPi * 5.0}) {
                const double anomaly = Solve(KeplerMath::SolveKeplerEquationForOrvanta, m, e);
                const double reference = BisectElliptic(m, e);
                // The root is ill-conditioned near periapsis at high e (dE/dM = 1/(1 - e cos E)),
                // so rounding of M alone moves it by up to 1e-16 |M| / (1 - e).
                EXPECT_NEAR(anomaly, reference, 1e-9) << "e " << e << ", M " << m;
                EXPECT_NEAR(anomaly - e * std::sin(anomaly) - m, 0.0, 1e-12 * std::fmax(1.0, std::fabs(m)))
                    << "e " << e << ", M " << m;
            }
}

TEST(KeplerSolverNearParabola, HyperbolicSolverConvergesJustAboveE1) {
    const double eccentricities[] = {1.0 + 1e-9, 1.000001, 1.000003, 1.00001, 1.001, 1.1, 2.0, 10.0};
    const double means[] = {0.0, 1e-12, 1e-9, 1e-6, 1e-4, 1e-2, 0.3, 1.0, 10.0, 1000.0, 1e5};
    for (double e : eccentricities)
        for (double base : means)
            for (double m : {base, -base}) {
                const double anomaly = Solve(KeplerMath::SolveKeplerEquationForHyperbola, m, e);
                const double reference = BisectHyperbolic(m, e);
                EXPECT_NEAR(anomaly, reference, 1e-9 * std::fmax(1.0, std::fabs(reference))) << "e " << e << ", M " << m;
                EXPECT_NEAR(e * std::sinh(anomaly) - anomaly - m, 0.0, 1e-12 * std::fmax(1.0, std::fabs(m)))
                    << "e " << e << ", M " << m;
            }
}

// Through periapsis on orbits close to a parabola, as the game moves a vehicle on rails.
TEST(KeplerSolverNearParabola, PropagationThroughPeriapsisMatchesNumericalIntegration) {
    struct Case {
        const char* name;
        double e;  // eccentricity of the orbit, started at a periapsis of 700 km
        float t;   // s
    };
    const Case cases[] = {
        {"e 0.975, 13631 s", 0.975, 13631.0f},     {"e 0.98, 12919 s", 0.98, 12919.0f},
        {"e 0.98, 14077 s", 0.98, 14077.0f},       {"e 0.98, back 15202 s", 0.98, -15202.0f},
        {"e 0.98, 19456 s", 0.98, 19456.0f},       {"e 0.98, 20805 s", 0.98, 20805.0f},
        {"e 0.9999, 3000 s", 0.9999, 3000.0f},
        {"e 1.000001, 1 s", 1.000001, 1.0f}, {"e 1.000001, 10 s", 1.000001, 10.0f},
        {"e 1.000001, 100 s", 1.000001, 100.0f}, {"e 1.000001, back 100 s", 1.000001, -100.0f},
        {"e 1.000003, 50 s", 1.000003, 50.0f},
    };
    const double periapsis = 7.0e5;  // m
    for (const Case& c : cases) {
        // At periapsis v^2 = mu (1 + e) / r_p; the orbit tilted out of the reference plane.
        const double speed = std::sqrt(kEarthMu * (1.0 + c.e) / periapsis);
        const DoubleVector3 r{periapsis, 0.0, 0.0};
        const DoubleVector3 v{0.0, speed * std::sin(0.4), speed * std::cos(0.4)};
        OrbitalElements oe = KeplerMath::FindKeplarianOrbitalElements(Swap(r), Swap(v), kEarthMu, "Earth");
        ASSERT_NEAR(oe.Eccentricity, c.e, 1e-9) << c.name;
        KeplerMath::OrbitalElementsAfterTime(oe, kEarthMu, c.t);
        const test::TwoBodyState reference = test::IntegrateTwoBody({r, v}, kEarthMu, c.t);
        const DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(oe);
        const DoubleVector3 velocity = KeplerMath::VelocityFromOE(position, oe, kEarthMu);
        EXPECT_LE(RelativeError(position, reference.position), 1e-7) << c.name << ": off by "
                                                                      << (position - reference.position).magnitude() << " m";
        EXPECT_LE(RelativeError(velocity, reference.velocity), 1e-7) << c.name;
    }
}

}  // namespace
}  // namespace orvanta
