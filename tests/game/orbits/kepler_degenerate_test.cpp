// Orbits without a proper ellipse or hyperbola: an exact parabola, a vehicle standing still, radial
// falls and climbs (no angular momentum), and states from which no orbit can be made. Positions
// and velocities from their records are checked against closed forms and a numerical integration.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "game/orbits/KeplerMath.h"
#include "tests/game/orbits/OrbitTestSupport.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using test::Swap;
using test::TwoBodyState;

const float kEarthMu = KeplerMath::GravitationalParameter(5.9661e22f);  // m^3/s^2, the game's Earth

// Position and velocity after t seconds, as the game moves a body on rails. Scene frame.
TwoBodyState OnRails(const TwoBodyState& start, float mu, float t) {
    OrbitalElements oe = KeplerMath::FindKeplarianOrbitalElements(Swap(start.position), Swap(start.velocity), mu, "Earth");
    KeplerMath::OrbitalElementsAfterTime(oe, mu, t);
    const DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(oe);
    return {position, KeplerMath::VelocityFromOE(position, oe, mu)};
}

// Falling from rest at r0: t = sqrt(r0^3 / (2 mu)) (sqrt(x (1 - x)) + acos(sqrt(x))), x = r / r0,
// solved for x by bisection (t grows as x falls from 1 to 0). The vehicle rises again the same way
// before t = 0.
TwoBodyState FallFromRest(const DoubleVector3& r0, double mu, double t) {
    const double top = r0.magnitude();
    const double scale = std::sqrt(top * top * top / (2.0 * mu));
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double x = 0.5 * (lo + hi);
        (scale * (std::sqrt(x * (1.0 - x)) + std::acos(std::sqrt(x))) > std::fabs(t) ? lo : hi) = x;
    }
    const double x = 0.5 * (lo + hi);
    const double speed = std::sqrt(2.0 * mu * (1.0 / (x * top) - 1.0 / top));
    return {r0 * x, r0.normalized() * (t > 0.0 ? -speed : speed)};
}

// Escaping radially at exactly the escape speed: r^(3/2) = r0^(3/2) + (3/2) sqrt(2 mu) t.
TwoBodyState RadialParabola(const DoubleVector3& r0, double mu, double t) {
    const double top = r0.magnitude();
    const double r = std::pow(std::pow(top, 1.5) + 1.5 * std::sqrt(2.0 * mu) * t, 2.0 / 3.0);
    return {r0.normalized() * r, r0.normalized() * std::sqrt(2.0 * mu / r)};
}

// A parabola from periapsis (r0 the periapsis, v0 perpendicular to it): Barker's equation
// D + D^3/3 = sqrt(mu / (2 q^3)) t with D = tan(nu / 2), solved as D = 2 sinh(asinh(3 W / 2) / 3).
TwoBodyState ParabolaFromPeriapsis(const DoubleVector3& r0, const DoubleVector3& v0, double mu, double t) {
    const double q = r0.magnitude();
    const double w = std::sqrt(mu / (2.0 * q * q * q)) * t;
    const double d = 2.0 * std::sinh(std::asinh(1.5 * w) / 3.0);
    const double nu = 2.0 * std::atan(d);
    const double r = q * (1.0 + d * d);
    const DoubleVector3 x = r0.normalized(), y = v0.normalized();
    const double speed = std::sqrt(mu / (2.0 * q));  // sqrt(mu / p)
    return {(x * std::cos(nu) + y * std::sin(nu)) * r, (x * -std::sin(nu) + y * (1.0 + std::cos(nu))) * speed};
}

enum class Reference { FallFromRest, RadialParabola, ParabolaFromPeriapsis, Integration };

struct DegenerateCase {
    const char* name;
    DoubleVector3 r;  // scene frame, m
    DoubleVector3 v;  // scene frame, m/s
    float mu;         // m^3/s^2
    float t;          // s
    Reference reference;
};

void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }

// mu 2^40 with r 2^19 and v 2^11 has no orbital energy to the bit, nor has mu 2^24 * 109375 with
// |r| 5 * 2^18 and v^2 2.8e6: exact parabolas.
const float kExactMu = std::ldexp(1.0f, 40);
const float kExactMuInclined = std::ldexp(109375.0f, 24);

const DegenerateCase kCases[] = {
    {"standing still, 100 s", {7.0e5, 1.0e5, 3.0e5}, {0.0, 0.0, 0.0}, kEarthMu, 100.0f, Reference::FallFromRest},
    {"standing still, 300 s", {7.0e5, 1.0e5, 3.0e5}, {0.0, 0.0, 0.0}, kEarthMu, 300.0f, Reference::FallFromRest},
    {"standing still, back 200 s", {7.0e5, 1.0e5, 3.0e5}, {0.0, 0.0, 0.0}, kEarthMu, -200.0f, Reference::FallFromRest},
    {"standing still over the pole", {0.0, 8.0e5, 0.0}, {0.0, 0.0, 0.0}, kEarthMu, 250.0f, Reference::FallFromRest},
    {"standing still in the reference plane", {-6.0e5, 0.0, 4.0e5}, {0.0, 0.0, 0.0}, kEarthMu, 50.0f, Reference::FallFromRest},
    {"radial climb, bound", {7.0e5, 1.0e5, 0.0}, {70.0, 10.0, 0.0}, kEarthMu, 200.0f, Reference::Integration},
    {"radial climb over the top and down", {7.0e5, 1.0e5, 0.0}, {700.0, 100.0, 0.0}, kEarthMu, 300.0f, Reference::Integration},
    {"radial fall", {-2.0e5, 5.0e5, 6.0e5}, {20.0, -50.0, -60.0}, kEarthMu, 150.0f, Reference::Integration},
    {"radial escape", {3.0e5, -4.0e5, 6.0e5}, {3000.0, -4000.0, 6000.0}, kEarthMu, 500.0f, Reference::Integration},
    {"radial escape, back 50 s", {3.0e5, -4.0e5, 6.0e5}, {3000.0, -4000.0, 6000.0}, kEarthMu, -50.0f, Reference::Integration},
    {"radial escape at escape speed", {std::ldexp(1.0, 19), 0.0, 0.0}, {std::ldexp(1.0, 11), 0.0, 0.0}, kExactMu, 400.0f,
     Reference::RadialParabola},
    {"parabola from periapsis, 300 s", {std::ldexp(1.0, 19), 0.0, 0.0}, {0.0, 0.0, std::ldexp(1.0, 11)}, kExactMu, 300.0f,
     Reference::ParabolaFromPeriapsis},
    {"parabola from periapsis, back 2000 s", {std::ldexp(1.0, 19), 0.0, 0.0}, {0.0, 0.0, std::ldexp(1.0, 11)}, kExactMu,
     -2000.0f, Reference::ParabolaFromPeriapsis},
    {"parabola from periapsis, no time", {std::ldexp(1.0, 19), 0.0, 0.0}, {0.0, 0.0, std::ldexp(1.0, 11)}, kExactMu, 0.0f,
     Reference::ParabolaFromPeriapsis},
    {"parabola, inclined, outbound", {3.0 * std::ldexp(1.0, 18), 0.0, 4.0 * std::ldexp(1.0, 18)}, {-1000.0, 600.0, 1200.0},
     kExactMuInclined, 700.0f, Reference::Integration},
    {"parabola, inclined, through periapsis", {3.0 * std::ldexp(1.0, 18), 0.0, 4.0 * std::ldexp(1.0, 18)},
     {1000.0, 600.0, -1200.0}, kExactMuInclined, 900.0f, Reference::Integration},
};

class KeplerDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(KeplerDegenerate, PositionAndVelocityFollowTheMotion) {
    const DegenerateCase& c = GetParam();
    const TwoBodyState start{c.r, c.v};
    const double mu = c.mu;
    TwoBodyState expected;
    switch (c.reference) {
        case Reference::FallFromRest: expected = FallFromRest(c.r, mu, c.t); break;
        case Reference::RadialParabola: expected = RadialParabola(c.r, mu, c.t); break;
        case Reference::ParabolaFromPeriapsis: expected = ParabolaFromPeriapsis(c.r, c.v, mu, c.t); break;
        case Reference::Integration: expected = test::IntegrateTwoBody(start, mu, c.t); break;
    }
    const TwoBodyState actual = OnRails(start, c.mu, c.t);
    ASSERT_TRUE(actual.position.isFinite() && actual.velocity.isFinite())
        << "position " << actual.position.x << ", " << actual.position.y << ", " << actual.position.z << "; velocity "
        << actual.velocity.x << ", " << actual.velocity.y << ", " << actual.velocity.z;
    // Velocities near the top of a fall are small: they are measured against the circular speed.
    const double r = expected.position.magnitude();
    const double speedScale = std::fmax(expected.velocity.magnitude(), std::sqrt(mu / r));
    EXPECT_LE((actual.position - expected.position).magnitude() / r, 1e-9)
        << "position " << actual.position.x << ", " << actual.position.y << ", " << actual.position.z << " expected "
        << expected.position.x << ", " << expected.position.y << ", " << expected.position.z;
    EXPECT_LE((actual.velocity - expected.velocity).magnitude() / speedScale, 1e-9)
        << "velocity " << actual.velocity.x << ", " << actual.velocity.y << ", " << actual.velocity.z << " expected "
        << expected.velocity.x << ", " << expected.velocity.y << ", " << expected.velocity.z;
}

INSTANTIATE_TEST_SUITE_P(States, KeplerDegenerate, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DegenerateCase>& tested) { return test::CaseName(tested.param.name); });

// A state at the centre, one that is not finite, or no gravity make no orbit. Positions from such a
// record are not numbers, so the caller's guard keeps the vehicle's last finite state instead of
// moving it to the centre of the body.
TEST(KeplerNoOrbit, PositionsFromStatesWithoutAnOrbitLeaveTheLastFiniteState) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        DoubleVector3 r, v;
        double mu;
    } cases[] = {
        {"at the centre", {0.0, 0.0, 0.0}, {0.0, 2000.0, 0.0}, kEarthMu},
        {"position not finite", {inf, 0.0, 0.0}, {0.0, 0.0, 1.0}, kEarthMu},
        {"velocity not a number", {7.0e5, 0.0, 0.0}, {nan, 0.0, 1.0}, kEarthMu},
        {"no gravity", {7.0e5, 0.0, 0.0}, {0.0, 2000.0, 0.0}, 0.0},
        {"negative gravity", {7.0e5, 0.0, 0.0}, {0.0, 2000.0, 0.0}, -1.0},
    };
    const DoubleVector3 lastPosition{7.1e5, 2.0e4, -3.0e4}, lastVelocity{10.0, 2300.0, -5.0};
    for (const Case& c : cases) {
        OrbitalElements oe = KeplerMath::FindKeplarianOrbitalElements(c.r, c.v, c.mu, "Earth");
        KeplerMath::OrbitalElementsAfterTime(oe, kEarthMu, 10.0f);
        const DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(oe);
        const DoubleVector3 velocity = KeplerMath::VelocityFromOE(position, oe, kEarthMu);
        EXPECT_EQ(KeplerMath::safeReplaceVector3(position, lastPosition), lastPosition) << c.name;
        EXPECT_EQ(KeplerMath::safeReplaceVector3(velocity, lastVelocity), lastVelocity) << c.name;
        EXPECT_NE(position, DoubleVector3::zero()) << c.name;
    }
}

}  // namespace
}  // namespace orvanta
