// The delta-v the stage plan promises is the delta-v the flight delivers: a stage fired far out in
// space, where gravity is a few hundredths of a g, changes the vehicle's velocity (beyond what the
// same vehicle coasting alongside does) by the planned amount.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/flight/ControlState.h"
#include "game/flight/StagePlan.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;

struct Case {
    const char* engine;
    const char* tank;
    float fill;  // of the tank's capacity
};

class StagePlanInFlight : public ::testing::TestWithParam<Case> {};

// The velocity after `seconds` of flight of a probe on a tank on an engine, far out on a circular
// orbit round Earth; the engine is staged at the start when `burn`. `plan` gets the stage plan of
// the vehicle as it stands before staging.
DoubleVector3 Fly(const Case& c, bool burn, double seconds, StagePlan* plan = nullptr) {
    test::FlightScene f;
    RocketControllerState::SetThrottle(100.0f, true);
    const CelestialBody& earth = f.Body("Earth");
    const double r = 20.0 * earth.OceanRadius;
    engine::GameObject& vehicle =
        f.Vehicle(test::Design({test::Record("Probe", 1, {2}, {0.0f, 4.0f, 0.0f}), test::Record(c.tank, 2, {1, 3}, {0.0f, 2.0f, 0.0f}),
                                test::Record(c.engine, 3, {2}, {0.0f, 0.0f, 0.0f})}),
                  f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, test::CircularSpeed(earth, r)}), true);
    f.Start();
    engine::GameObject& tank = *Utility::idFindInsideSC(2, vehicle.transform());
    tank.GetComponent<pipeManager>()->fluidContent.volume = c.fill * tank.GetComponent<Part>()->actualVolume;
    tank.GetComponent<pipeManager>()->updateMass();
    if (plan) *plan = PlanVehicleStages(vehicle.transform(), kStandardGravity);
    if (burn) Utility::idFindInsideSC(3, vehicle.transform())->GetComponent<Part>()->AdvanceState();
    f.RunFor(seconds);
    const PartGravity& body = *vehicle.GetComponent<PartGravity>();
    return body.fixVelocity + DoubleVector3(body.rb->velocity());
}

TEST_P(StagePlanInFlight, TheStageDeliversThePlannedDeltaV) {
    const Case& c = GetParam();
    StagePlan plan;
    Fly(c, false, 0.0, &plan);
    ASSERT_EQ(plan.stages.size(), 1u);
    const PlannedStage& stage = plan.stages.front();
    ASSERT_GT(stage.deltaV, 100.0);
    // The burn, and the last second's trickle of a nearly empty tank.
    const double seconds = stage.burnTime + 12.0;
    const double delivered = (Fly(c, true, seconds) - Fly(c, false, seconds)).magnitude();
    RecordProperty("delivered_over_planned", std::to_string(delivered / stage.deltaV));
    EXPECT_NEAR(delivered / stage.deltaV, 1.0, 0.01) << "planned " << stage.deltaV << " m/s, delivered " << delivered;
}

INSTANTIATE_TEST_SUITE_P(Engines, StagePlanInFlight,
                         ::testing::Values(Case{"Engine Medium", "Fuel Tank", 0.2f}, Case{"Engine Small", "Fuel Tank", 0.05f},
                                           Case{"SRB", "Solid Fuel Tank", 0.2f}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = std::string(param.param.engine) + param.param.tank;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace orvanta
