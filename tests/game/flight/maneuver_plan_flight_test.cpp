// The planned burn in flight: placed on the focused vehicle's orbit, its time counts down with the
// flight clock, at the normal rate and under time warp, so that the node stays where it was put
// on the orbit while the vehicle coasts towards it, and what is left to burn stays the burn.
#include <gtest/gtest.h>

#include <optional>

#include "game/flight/ManeuverPlan.h"
#include "game/orbits/ManeuverNode.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;

TEST(ManeuverPlanInFlight, TheNodeStaysOnItsPlaceOfTheOrbitWhileTheClockRunsAtAnyRate) {
    test::FlightScene f;
    const CelestialBody& earth = f.Body("Earth");
    const double r = earth.OceanRadius + 200000.0;
    f.Vehicle(test::Design({test::Record("Probe", 1, {}, {0.0f, 0.0f, 0.0f})}),
              f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, test::CircularSpeed(earth, r)}), true);
    f.Start();
    EXPECT_FALSE(ManeuverPlan::Remaining().has_value()) << "no node yet";
    ASSERT_TRUE(ManeuverPlan::Set(ManeuverNode{1500.0, 250.0, 0.0, 0.0}));
    EXPECT_EQ(ManeuverPlan::vehicleId, 1);
    const auto nodePlace = [] {
        const std::optional<ManeuverPlan::Orbit> orbit = ManeuverPlan::FocusedOrbit();
        return StateAtNode(orbit->elements, orbit->mu, *ManeuverPlan::node);
    };
    const NodeState placed = nodePlace();
    const std::optional<DoubleVector3> burn = ManeuverPlan::Remaining();
    ASSERT_TRUE(burn.has_value());
    EXPECT_NEAR(burn->magnitude(), 250.0, 1e-3);
    EXPECT_NEAR(DoubleVector3::Dot(burn->normalized(), placed.velocity.normalized()), 1.0, 1e-9) << "prograde";

    RocketManagement& driver = *f.objects.driver;
    for (int warp : {0, 4, 0}) {
        SCOPED_TRACE(warp);
        driver.smD.value = warp;
        driver.ChangeSimulationTime(0);
        const double before = ManeuverPlan::node->secondsToNode;
        f.RunFor(4.0);
        const double passed = before - ManeuverPlan::node->secondsToNode;
        EXPECT_GT(passed, warp == 0 ? 3.9 : 100.0);
        // A clock a step off would move the node by kilometres. What it moves is the flight's own:
        // at the normal rate the rigid bodies' velocity stands half a step of gravity (0.1 m/s)
        // from the orbit's, which puts the node a hundred metres along a 1500 s coast.
        const NodeState now = nodePlace();
        EXPECT_LT((now.position - placed.position).magnitude(), 500.0) << "after " << passed << " s";
        EXPECT_NEAR(ManeuverPlan::Remaining()->magnitude(), 250.0, 0.5);
    }
    ManeuverPlan::Clear();
    EXPECT_FALSE(ManeuverPlan::Remaining().has_value());
}

}  // namespace
}  // namespace orvanta
