// How well flight keeps orbits, checked against a two-body integration by Boost.Odeint
// (Dormand-Prince 5, tolerances 1e-14) with the body's own mu:
//   - an eccentric low orbit under the highest warp for 10 game days: apsides within 1 m,
//     position within 100 m (also against the closed form, Lagrange's f and g);
//   - 100 switches between warp and normal time: apsides within 5 m;
//   - from low orbit into the Moon's sphere of influence and out again under warp: at each
//     crossing, the position in space continuous within 1 m;
//   - one orbit coasted at normal time in the rigid regime: the apsis drift is recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/orbits/SolarSystemBuilder.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/orbits/OrbitTestSupport.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;
// The two-body reference: the state after t seconds around a body of this mu.
DoubleVector3 Propagate(DoubleVector3& p, DoubleVector3& v, double mu, double t) {
    const test::TwoBodyState after = test::IntegrateTwoBody({p, v}, mu, t);
    p = after.position;
    v = after.velocity;
    return p;
}

// The closed form for a bound orbit: Lagrange's f and g with the change of eccentric anomaly.
DoubleVector3 KeplerClosedForm(const DoubleVector3& p, const DoubleVector3& v, double mu, double t) {
    const double r0 = p.magnitude();
    const double a = 1.0 / (2.0 / r0 - v.sqrMagnitude() / mu);
    const double n = std::sqrt(mu / (a * a * a));
    const double sigma = DoubleVector3::Dot(p, v) / std::sqrt(mu * a);  // e sin E0
    const double c = 1.0 - r0 / a;                                     // e cos E0
    const double m = std::fmod(n * t, 2.0 * std::numbers::pi);
    double x = m;  // the change of eccentric anomaly: x - c sin x + sigma (1 - cos x) = n t
    for (int i = 0; i < 50; ++i) {
        const double fx = x - c * std::sin(x) + sigma * (1.0 - std::cos(x)) - m;
        x -= fx / (1.0 - c * std::cos(x) + sigma * std::sin(x));
    }
    const double f = 1.0 - a / r0 * (1.0 - std::cos(x));
    const double g = t - (x + 2.0 * std::numbers::pi * std::floor(n * t / (2.0 * std::numbers::pi)) - std::sin(x)) / n;
    return p * f + v * g;
}

using test::Apsides;
using test::ApsidesOf;

SavedRocket Probe() { return test::Design({test::Record("Probe", 1)}); }

class Accuracy : public ::testing::Test {
protected:
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& earth = f.Body("Earth");
    const double mu = earth.mu();
    PartGravity* body = nullptr;

    void Fly(const DoubleVector3& p, const DoubleVector3& v) {
        body = f.Vehicle(Probe(), f.Record(1, "Earth", "Orbit", p, v), true).GetComponent<PartGravity>();
        f.Start();
    }
    // Warp at the factor until it is in force.
    void Warp(float factor) {
        RocketManagement::actualSimulationTime = factor;
        for (int i = 0; i < 5 && RocketManagement::SimulationTime != factor; ++i) f.Step();
        ASSERT_EQ(RocketManagement::SimulationTime, factor);
    }
    CelestialBody* Nearest() const { return RocketManagement::NearestBody(); }
};

TEST_F(Accuracy, AnEccentricLowOrbitUnderWarpForTenDays) {
    // Periapsis 80 km, apoapsis 400 km above sea level, inclined 30 degrees.
    const double rp = earth.OceanRadius + 80000.0, ra = earth.OceanRadius + 400000.0;
    const double vp = std::sqrt(mu * 2.0 * ra / (rp * (rp + ra)));
    const double tilt = 30.0 * std::numbers::pi / 180.0;
    Fly({rp, 0.0, 0.0}, {0.0, vp * std::sin(tilt), vp * std::cos(tilt)});
    // Into warp now, to take the state the orbit is made from.
    RocketManagement::SimulationTime = RocketManagement::actualSimulationTime = 10000.0f;
    f.objects.driver->TransitionToInternalPhysics();
    DoubleVector3 p = body->position, v = body->totalVelocity;
    const Apsides before = ApsidesOf(p, v, mu);
    double elapsed = 0.0;
    while (elapsed < 10.0 * 86400.0) {
        f.Step();
        elapsed += RocketManagement::LastStepSeconds();
    }
    ASSERT_EQ(RocketManagement::SimulationTime, 10000.0f);
    const Apsides after = ApsidesOf(body->position, body->totalVelocity, mu);
    EXPECT_NEAR(after.periapsis, before.periapsis, 1.0);
    EXPECT_NEAR(after.apoapsis, before.apoapsis, 1.0);
    const DoubleVector3 closed = KeplerClosedForm(p, v, mu, elapsed);
    const DoubleVector3 reference = Propagate(p, v, mu, elapsed);
    EXPECT_LT(DoubleVector3::Distance(closed, reference), 1.0) << "the two references agree";
    const double error = DoubleVector3::Distance(body->position, reference);
    RecordProperty("position_error_m", std::to_string(error));
    EXPECT_LT(error, 100.0) << "after " << elapsed << " s";
}

TEST_F(Accuracy, AHundredSwitchesBetweenWarpAndNormalTimeKeepTheApsides) {
    const double r = earth.OceanRadius + 100000.0;
    Fly({r, 0.0, 0.0}, {0.0, 0.0, std::sqrt(mu / r) * 1.02});
    const Apsides before = ApsidesOf(body->position, body->totalVelocity, mu);
    for (int i = 0; i < 100; ++i) {
        Warp(1000.0f);
        f.Step(3);
        Warp(1.0f);
        f.Step(3);
    }
    Warp(1000.0f);
    f.Step();  // in the internal regime the whole state is in position and totalVelocity
    const Apsides after = ApsidesOf(body->position, body->totalVelocity, mu);
    RecordProperty("periapsis_drift_m", std::to_string(after.periapsis - before.periapsis));
    RecordProperty("apoapsis_drift_m", std::to_string(after.apoapsis - before.apoapsis));
    EXPECT_NEAR(after.periapsis, before.periapsis, 5.0);
    EXPECT_NEAR(after.apoapsis, before.apoapsis, 5.0);
}

TEST_F(Accuracy, IntoTheMoonsSphereOfInfluenceAndOutAgainTheVehicleStaysWhereItIsInSpace) {
    CelestialBody& moon = f.Body("Moon");
    f.Step();  // the bodies take their places
    // A transfer from 80 km whose apoapsis lies half a sphere of influence short of where the Moon
    // will be when the vehicle gets there.
    const double r1 = earth.OceanRadius + 80000.0;
    OrbitalElements moonThen = moon.OE;
    const double guess = moon.localPosition.magnitude();
    const double r2 = guess - 0.5 * moon.GravityInfluenceDistance;
    const double a = (r1 + r2) / 2.0;
    const double flight = std::numbers::pi * std::sqrt(a * a * a / mu);
    KeplerMath::OrbitalElementsAfterTime(moonThen, earth.mu(), static_cast<float>(flight));
    const DoubleVector3 arrival = KeplerMath::PositionFromOrbitalElements(moonThen);
    const DoubleVector3 normal = DoubleVector3::Cross(moon.localPosition, moon.localVelocity).normalized();
    const DoubleVector3 u = (-arrival).normalized();
    const double arrivalDistance = arrival.magnitude() - 0.5 * moon.GravityInfluenceDistance;
    const double at = (r1 + arrivalDistance) / 2.0;
    const double vp = std::sqrt(mu * (2.0 / r1 - 1.0 / at));
    Fly(u * r1, DoubleVector3::Cross(normal, u) * vp);
    Warp(10000.0f);

    int crossings = 0;
    for (int frame = 0; frame < 20000 && crossings < 2; ++frame) {
        DoubleVector3 p = body->position, v = body->totalVelocity;
        CelestialBody* from = Nearest();
        f.Step();
        CelestialBody* to = Nearest();
        if (to == from) continue;
        ++crossings;
        const double step = RocketManagement::LastStepSeconds();
        const DoubleVector3 expected = Propagate(p, v, from->mu(), step);
        // The new position and velocity, told in the frame of the body it came from.
        DoubleVector3 position = body->position, velocity = body->totalVelocity;
        if (to->parent() == from) {
            position += to->localPosition;
            velocity += to->localVelocity;
        } else {
            ASSERT_EQ(from->parent(), to);
            position -= from->localPosition;
            velocity -= from->localVelocity;
        }
        EXPECT_LT(DoubleVector3::Distance(position, expected), 1.0)
            << "crossing " << crossings << " into " << to->gameObject().name() << " after a step of " << step << " s";
        EXPECT_LT(DoubleVector3::Distance(velocity, v), 1e-3) << "crossing " << crossings;
    }
    EXPECT_EQ(crossings, 2) << "in and out again";
    EXPECT_EQ(RocketManagement::NearestPlanet->name(), "Earth");
    EXPECT_NE(std::find(f.texts.begin(), f.texts.end(), "fadetext.enteredsphereofinfluence planets.Moon.displayname"),
              f.texts.end());
}

TEST_F(Accuracy, OneOrbitCoastedAtNormalTimeInTheRigidRegime) {
    const double r = earth.OceanRadius + 100000.0;
    Fly({r, 0.0, 0.0}, {0.0, 0.0, std::sqrt(mu / r)});
    ASSERT_EQ(RocketManagement::PhysicsRegime, RocketManagement::PhysicsRegimeTypes::Rigid);
    // The state as the internal regime would take it over now.
    f.objects.driver->TransitionToInternalPhysics();
    const Apsides before = ApsidesOf(body->position, body->totalVelocity, mu);
    f.objects.driver->TransitionToRigidPhysics();
    const double period = 2.0 * std::numbers::pi * std::sqrt(r * r * r / mu);
    f.RunFor(period);
    f.objects.driver->TransitionToInternalPhysics();
    const Apsides after = ApsidesOf(body->position, body->totalVelocity, mu);
    RecordProperty("periapsis_drift_m", std::to_string(after.periapsis - before.periapsis));
    RecordProperty("apoapsis_drift_m", std::to_string(after.apoapsis - before.apoapsis));
    std::printf("one rigid orbit of %.0f s: periapsis drift %.3f m, apoapsis drift %.3f m\n", period,
                after.periapsis - before.periapsis, after.apoapsis - before.apoapsis);
    EXPECT_NEAR(after.periapsis, before.periapsis, 100.0);
    EXPECT_NEAR(after.apoapsis, before.apoapsis, 100.0);
}

}  // namespace
}  // namespace orvanta
