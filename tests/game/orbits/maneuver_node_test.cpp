// Manoeuvre nodes: the burn frame on circular orbits against hand-worked vectors, the orbit a burn
// leads to against the closed forms (vis-viva for a prograde burn, the turn of the plane for a
// normal one, the eccentricity of a radial one), and what is left to burn along an ideal
// impulsive burn, with the coast after it integrated numerically.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/orbits/KeplerMath.h"
#include "game/orbits/ManeuverNode.h"
#include "tests/game/orbits/OrbitTestSupport.h"

namespace orvanta::test {
namespace {

using engine::DoubleVector3;

constexpr float kMu = 3.986e14f;  // m^3/s^2, an Earth-sized body
constexpr double kR = 7.0e6;      // m

double CircularSpeed(double r) { return std::sqrt(static_cast<double>(kMu) / r); }

OrbitalElements ElementsOf(const DoubleVector3& position, const DoubleVector3& velocity) {
    return KeplerMath::FindKeplarianOrbitalElements(Swap(position), Swap(velocity), kMu, "Earth");
}

void ExpectNear(const DoubleVector3& actual, const DoubleVector3& expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(BurnFrame, OnCircularOrbitsMatchesTheHandWorkedAxes) {
    const double v = CircularSpeed(kR);
    const double s = std::sin(0.5), c = std::cos(0.5);
    struct Case {
        const char* what;
        DoubleVector3 position, velocity;
        DoubleVector3 prograde, normal, radial;
    };
    // Seen from +y the equatorial orbit turns from +x to +z; its pole is +y (inclination 0). The
    // polar one climbs over +x towards +y: its pole lies along -z. Tilted by 0.5 rad, the pole
    // keeps cos 0.5 of +y. Radial is always r / |r| on a circle.
    const Case cases[] = {
        {"equatorial", {kR, 0, 0}, {0, 0, v}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {"equatorial, the other way", {kR, 0, 0}, {0, 0, -v}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
        {"polar", {kR, 0, 0}, {0, v, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
        {"tilted, at the node", {kR, 0, 0}, {0, v * s, v * c}, {0, s, c}, {0, c, -s}, {1, 0, 0}},
        {"equatorial, a quarter on", {0, 0, kR}, {-v, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const BurnFrame frame = BurnFrameAt(k.position, k.velocity);
        ExpectNear(frame.prograde, k.prograde, 1e-12, "prograde");
        ExpectNear(frame.normal, k.normal, 1e-12, "normal");
        ExpectNear(frame.radial, k.radial, 1e-12, "radial");
        // The normal is the pole the orbit maths measures the inclination from.
        EXPECT_NEAR(frame.normal.y, std::cos(ElementsOf(k.position, k.velocity).Inclination), 1e-12);
        // Right-handed in the orbit maths' order: prograde x normal = radial there.
        ExpectNear(DoubleVector3::Cross(Swap(frame.prograde), Swap(frame.normal)), Swap(frame.radial), 1e-12,
                   "right-handed in the state-vector order");
    }
}

TEST(BurnFrame, AVerticalClimbStillHasAFrame) {
    const BurnFrame frame = BurnFrameAt({kR, 0, 0}, {100.0, 0, 0});
    ExpectNear(frame.prograde, {1, 0, 0}, 1e-12, "prograde");
    EXPECT_NEAR(frame.normal.magnitude(), 1.0, 1e-12);
    EXPECT_NEAR(DoubleVector3::Dot(frame.normal, frame.prograde), 0.0, 1e-12);
    EXPECT_NEAR(frame.radial.magnitude(), 1.0, 1e-12);
}

TEST(PlannedOrbit, AProgradeBurnRaisesTheApoapsisAsVisVivaSays) {
    const double v = CircularSpeed(kR);
    const OrbitalElements circle = ElementsOf({kR, 0, 0}, {0, 0, v});
    for (double dv : {10.0, 500.0, 3000.0}) {
        for (double seconds : {0.0, 1234.5, -600.0}) {
            SCOPED_TRACE(testing::Message() << dv << " m/s in " << seconds << " s");
            ManeuverNode node;
            node.secondsToNode = seconds;
            node.prograde = dv;
            const OrbitalElements planned = PlannedOrbit(circle, kMu, node);
            const double v1 = v + dv;
            const double a = 1.0 / (2.0 / kR - v1 * v1 / static_cast<double>(kMu));
            EXPECT_NEAR(planned.Apoapsis / (2.0 * a - kR), 1.0, 1e-9);
            EXPECT_NEAR(planned.Periapsis / kR, 1.0, 1e-9);
            EXPECT_NEAR(planned.Inclination, 0.0, 1e-9);
            // The apoapsis lies opposite the node.
            const NodeState at = StateAtNode(circle, kMu, node);
            OrbitalElements half = planned;
            KeplerMath::OrbitalElementsAfterTime(half, kMu, static_cast<float>(planned.OrbitalPeriod / 2.0));
            const DoubleVector3 apoapsis = KeplerMath::PositionFromOrbitalElements(half);
            EXPECT_NEAR(DoubleVector3::Dot(apoapsis.normalized(), at.position.normalized()), -1.0, 1e-6);
        }
    }
}

TEST(PlannedOrbit, NormalAndRadialBurnsTurnThePlaneAndStretchTheCircleTheirOwnWay) {
    const double v = CircularSpeed(kR);
    const OrbitalElements circle = ElementsOf({kR, 0, 0}, {0, 0, v});
    const double dv = 400.0;
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        ManeuverNode normal;
        normal.normal = sign * dv;
        const OrbitalElements tilted = PlannedOrbit(circle, kMu, normal);
        EXPECT_NEAR(tilted.Inclination, std::atan(dv / v), 1e-9);
        // Burning towards the pole (+y) lifts the vehicle over the plane here: it is at the
        // ascending node; burning away from it, at the descending one.
        ExpectNear(tilted.OrbitZ, DoubleVector3(sign, 0, 0), 1e-9, "the line of nodes");
        EXPECT_NEAR(tilted.SemiMajorAxis, 1.0 / (2.0 / kR - (v * v + dv * dv) / kMu), 1e-3);

        ManeuverNode radial;
        radial.radial = sign * dv;
        const OrbitalElements stretched = PlannedOrbit(circle, kMu, radial);
        EXPECT_NEAR(stretched.Eccentricity, dv / v, 1e-9);
        // Outward, the vehicle climbs from the node: the periapsis is a quarter turn behind it.
        // Inward it falls: the periapsis is a quarter turn ahead.
        OrbitalElements later = stretched;
        KeplerMath::OrbitalElementsAfterTime(later, kMu, 10.0f);
        EXPECT_EQ(KeplerMath::PositionFromOrbitalElements(later).magnitude() > kR, sign > 0.0);
    }
}

TEST(RemainingBurn, ShrinksToZeroAlongAnIdealImpulsiveBurnAndStaysThereOnTheCoast) {
    const double v = CircularSpeed(kR);
    const double s = std::sin(0.3), c = std::cos(0.3);
    const OrbitalElements now = ElementsOf({kR, 0, 0}, {0, v * s, v * c});
    ManeuverNode node;
    node.secondsToNode = 900.0;
    node.prograde = 700.0;
    node.normal = -120.0;
    node.radial = 45.0;
    const DoubleVector3 planned = PlannedVelocityAtNode(now, kMu, node);
    const NodeState at = StateAtNode(now, kMu, node);
    const DoubleVector3 burn = planned - at.velocity;
    EXPECT_NEAR(burn.magnitude(), node.DeltaV(), 1e-9);
    EXPECT_NEAR(BurnVector(at, node).magnitude(), node.DeltaV(), 1e-9);

    // Before the burn, all of it is left, in the same direction however far off the node is.
    for (double from : {0.0, 300.0, 899.0}) {
        OrbitalElements earlier = now;
        KeplerMath::OrbitalElementsAfterTime(earlier, kMu, static_cast<float>(from));
        ExpectNear(RemainingBurn(earlier, kMu, node.secondsToNode - from, planned), burn, 1e-2, "before the node");
    }
    // Along the burn, at the node: what is left shrinks with what was burned.
    for (double burned : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(burned);
        const OrbitalElements during = ElementsOf(at.position, at.velocity + burn * burned);
        const DoubleVector3 left = RemainingBurn(during, kMu, 0.0, planned);
        ExpectNear(left, burn * (1.0 - burned), 1e-3, "at the node");
    }
    // The coast after the whole burn, integrated numerically: nothing is left, seen from later.
    const TwoBodyState coast = IntegrateTwoBody({Swap(at.position), Swap(planned)}, kMu, 400.0);
    const OrbitalElements after = KeplerMath::FindKeplarianOrbitalElements(coast.position, coast.velocity, kMu, "Earth");
    EXPECT_LT(RemainingBurn(after, kMu, -400.0, planned).magnitude(), 1e-2);
}

}  // namespace
}  // namespace orvanta::test
