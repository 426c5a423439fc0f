// The planned burn in flight: placed on the focused vehicle's orbit, its time counts down with the
// flight clock, at the normal rate and under time warp, so that the node stays where it was put
// on the orbit while the vehicle coasts towards it, and what is left to burn stays the burn. The
// burn time the stages take for a delta-v, against the rocket equation worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/flight/ManeuverPlan.h"
#include "game/flight/StagePlan.h"
#include "game/orbits/ManeuverNode.h"
#include "game/world/SpaceCraftRecord.h"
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

TEST(ManeuverPlanInFlight, TakingControlOfAnotherVehicleLeavesTheNodeWithTheOldOneAndTakesTheNewOnes) {
    test::FlightScene f;
    const CelestialBody& earth = f.Body("Earth");
    const double r = earth.OceanRadius + 200000.0, v = test::CircularSpeed(earth, r);
    SpaceCrafts first = f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, v});
    SpaceCrafts second = f.Record(2, "Earth", "Orbit", {r, 0.0, 200.0}, {0.0, 0.0, v});
    second.maneuver = SavedManeuver{800.0, 0.0, 30.0, 0.0, {1.0, 2.0, 3.0}};
    engine::GameObject& one = f.Vehicle(test::Design({test::Record("Probe", 1, {}, {})}), first, true);
    engine::GameObject& two = f.Vehicle(test::Design({test::Record("Probe", 1, {}, {})}), second, false);
    f.objects.hidden->Add(first, true);
    f.objects.hidden->Add(second, true);
    f.Start();
    f.Step(10);
    EXPECT_FALSE(ManeuverPlan::node.has_value()) << "the focused vehicle's record has none";
    ASSERT_TRUE(ManeuverPlan::Set(ManeuverNode{500.0, 75.0, 0.0, 0.0}));
    f.Step(10);

    RocketManagement::RocketFocused = &two;
    f.Step();
    ASSERT_TRUE(ManeuverPlan::node.has_value());
    EXPECT_EQ(ManeuverPlan::vehicleId, 2);
    EXPECT_EQ(ManeuverPlan::node->normal, 30.0);
    EXPECT_LT(ManeuverPlan::node->secondsToNode, 800.0) << "counted down meanwhile";
    EXPECT_GT(ManeuverPlan::node->secondsToNode, 799.0);
    EXPECT_EQ(ManeuverPlan::plannedVelocity, DoubleVector3(1.0, 2.0, 3.0));
    const SpaceCrafts& left = f.objects.hidden->AllSpacecrafts[0];
    ASSERT_TRUE(left.maneuver.has_value()) << "the node stays with the vehicle it was planned for";
    EXPECT_EQ(left.maneuver->prograde, 75.0);
    EXPECT_LT(left.maneuver->seconds_to_node, 500.0);
    EXPECT_GT(left.maneuver->seconds_to_node, 499.0);

    RocketManagement::RocketFocused = &one;
    f.Step();
    EXPECT_EQ(ManeuverPlan::vehicleId, 1);
    EXPECT_EQ(ManeuverPlan::node->prograde, 75.0);
}

TEST(BurnTime, WholeStagesThenThePartOfTheNextByItsMassFlow) {
    // Two stages of steady thrust: the mass flow is F / ve, the stage burns (m0 - m1) / flow.
    struct Stage {
        double m0, m1, thrust, isp;
    };
    const Stage stages[] = {{1000.0, 600.0, 20000.0, 300.0}, {400.0, 250.0, 8000.0, 350.0}};
    StagePlan plan;
    double total = 0.0;
    for (const Stage& s : stages) {
        PlannedStage p;
        const double ve = s.isp * kStandardGravity;
        p.ignitionMass = s.m0;
        p.burnoutMass = s.m1;
        p.thrust = s.thrust;
        p.isp = s.isp;
        p.deltaV = ve * std::log(s.m0 / s.m1);
        p.burnTime = (s.m0 - s.m1) / (s.thrust / ve);
        total += p.burnTime;
        plan.stages.push_back(p);
    }
    const double dv1 = plan.stages[0].deltaV, dv2 = plan.stages[1].deltaV;
    // Burning x m/s of the second stage leaves m0 e^(-x/ve) of its mass.
    const double ve2 = 350.0 * kStandardGravity;
    const double part = 0.4 * dv2;
    const double partSeconds = 400.0 * (1.0 - std::exp(-part / ve2)) / (8000.0 / ve2);
    struct Case {
        double deltaV, seconds;
        bool enough;
    };
    const Case cases[] = {{0.0, 0.0, true}, {dv1, plan.stages[0].burnTime, true},
                          {dv1 + part, plan.stages[0].burnTime + partSeconds, true},
                          {dv1 + dv2 + 50.0, total, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deltaV);
        const BurnTimeEstimate estimate = PlanBurnTime(plan, c.deltaV);
        EXPECT_NEAR(estimate.seconds, c.seconds, 1e-9 * (1.0 + c.seconds));
        EXPECT_EQ(estimate.enough, c.enough);
    }
    EXPECT_FALSE(PlanBurnTime(StagePlan{}, 1.0).enough) << "no engine";
}

}  // namespace
}  // namespace orvanta
