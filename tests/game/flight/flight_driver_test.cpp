// The flight driver: time warp and its selector, the two regimes and their hand-overs, the
// 200 m/s frame velocity, the 7000 m re-basing, landed neighbours, spheres of influence, the
// adaptive step, empty vehicles and the end of a flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;
using Regime = RocketManagement::PhysicsRegimeTypes;
using test::CircularSpeed;

using test::Design;
SavedRocket OneProbe() { return Design({test::Record("Probe", 1)}); }

class Flight : public ::testing::Test {
protected:
    test::FlightScene f{test::MakeTestCatalogue()};
    // The order of these members matters: f is built first, earth is a reference into it and
    // lowOrbit reads earth, so moving f below them would use a scene that does not exist yet.
    CelestialBody& earth = f.Body("Earth");
    const double lowOrbit = earth.OceanRadius + 80000.0;  // m from the centre

    // A probe around Earth in the equatorial plane (y up), moving towards +z at the given speed.
    GameObject& Orbiting(int32_t id, double r, double speed, bool focused, const std::string& state = "Orbit") {
        return f.Vehicle(OneProbe(), f.Record(id, "Earth", state, {r, 0.0, 0.0}, {0.0, 0.0, speed}), focused);
    }
    // Dereferences the component without a check, so it may be used just on objects that carry a
    // PartGravity, as those made by Orbiting do.
    PartGravity& Body(GameObject& vehicle) { return *vehicle.GetComponent<PartGravity>(); }
    RocketManagement& driver() { return *f.objects.driver; }
};

TEST_F(Flight, NothingRunsUntilTwoSecondsThenTheRigidRegimeTakesOver) {
    GameObject& v = Orbiting(1, lowOrbit, CircularSpeed(earth, lowOrbit), true);
    const DoubleVector3 start = Body(v).position;
    // At 0.02 s a step, 99 steps make 1.98 s, one short of the two seconds; the three steps
    // further down end at 2.04 s, past the limit.
    f.Step(99);
    EXPECT_FALSE(RocketManagement::safeForPhysics);
    EXPECT_EQ(RocketManagement::SimulationTime, 0.0f);
    // Exact equality is meant: with the time factor at zero, not even a rounding error may reach
    // the position.
    EXPECT_EQ(Body(v).position, start);
    f.Step(3);
    EXPECT_TRUE(RocketManagement::safeForPhysics);
    EXPECT_EQ(RocketManagement::PhysicsRegime, Regime::Rigid);
    EXPECT_FALSE(Body(v).rb->isKinematic());
    EXPECT_GT(DoubleVector3::Distance(Body(v).position, start), 1.0);
}

TEST_F(Flight, WarpSelectorWrapsUpwardsAndStopsAtTheBottom) {
    Orbiting(1, lowOrbit, CircularSpeed(earth, lowOrbit), true);
    f.Start();
    struct Case {
        int from, add, to;
        float factor;
    };
    // Each case gives the selector before, the change, the selector after and the factor asked
    // for. Going up from the last position, 6, wraps to 0 and factor 1, while going down from 0
    // stays there. A change of 0 keeps the position and still sets its factor, 10 at position 3.
    for (const Case& c : {Case{0, 1, 1, 3.0f}, Case{5, 1, 6, 10000.0f}, Case{6, 1, 0, 1.0f}, Case{0, -1, 0, 1.0f},
                          Case{4, -1, 3, 10.0f}, Case{3, 0, 3, 10.0f}}) {
        driver().smD.value = c.from;
        driver().ChangeSimulationTime(c.add);
        EXPECT_EQ(driver().smD.value, c.to) << c.from << " " << c.add;
        // actualSimulationTime is the factor asked for, SimulationTime the one in force.
        // ChangeSimulationTime is checked by the first; DecreaseSimulationTime further down must
        // change the second without a step in between.
        EXPECT_EQ(RocketManagement::actualSimulationTime, c.factor) << c.from << " " << c.add;
    }
    driver().smD.value = 0;
    driver().DecreaseSimulationTime();
    EXPECT_EQ(driver().smD.value, 0);
    EXPECT_EQ(RocketManagement::SimulationTime, 1.0f);
    // One down from 5 is position 4, whose factor is 100.
    driver().smD.value = 5;
    driver().DecreaseSimulationTime();
    EXPECT_EQ(RocketManagement::SimulationTime, 100.0f) << "in force at once";
}

TEST_F(Flight, WarpIsRefusedInsideTheAtmosphereBandAndAllowedLandedOrAbove) {
    // 10 km up, climbing slowly: inside the band and not landed.
    GameObject& v = Orbiting(1, earth.OceanRadius + 10000.0, 50.0, true, "Suborbit");
    f.Start();
    EXPECT_FALSE(driver().AllowChangeInSimulationTime());
    driver().smD.value = 2;
    driver().ChangeSimulationTime(1);
    EXPECT_EQ(driver().smD.value, 2) << "the selector does not move";
    // Sets the request directly, past the selector that has just refused it, to show that the step
    // itself also enforces the ban: it puts the selector back to 0, hides it and keeps the factor
    // at 1.
    RocketManagement::actualSimulationTime = 1000.0f;
    driver().smD.value = 5;
    f.Step();
    EXPECT_EQ(driver().smD.value, 0);
    EXPECT_FALSE(driver().smD.shown);
    EXPECT_EQ(RocketManagement::SimulationTime, 1.0f);
    EXPECT_EQ(RocketManagement::PhysicsRegime, Regime::Rigid);

    // The vehicle is still about 10 km up; the state string alone turns the answer. Going back to
    // Suborbit below takes this permission away again, so the next check rests on the height
    // alone.
    Body(v).state = "Landed";
    EXPECT_TRUE(driver().AllowChangeInSimulationTime());
    Body(v).state = "Suborbit";
    // One metre above the top of the band is already enough.
    Body(v).position = {earth.OceanRadius + earth.AtmosphereHeight + 1.0, 0.0, 0.0};
    EXPECT_TRUE(driver().AllowChangeInSimulationTime());
}

TEST(FlightFrames, AboveTheAirTheRigidBodyCarriesWhatIsLeftOverWholeStepsOf200) {
    // The split rounds towards zero: 250 becomes 200 + 50 and -250 becomes -200 - 50, where
    // rounding down would give -400 + 150. The two parts must add up to totalVelocity. The vehicle
    // sits on the x axis, so gravity acts along x and leaves the z values compared here almost
    // untouched.
    for (const double speed : {250.0, -250.0}) {
        test::FlightScene g{test::MakeTestCatalogue()};
        const double r = g.Body("Earth").OceanRadius + 100000.0;
        GameObject& v = g.Vehicle(OneProbe(), g.Record(1, "Earth", "Suborbit", {r, 0.0, 0.0}, {0.0, 0.0, speed}), true);
        g.Start();
        const PartGravity& body = *v.GetComponent<PartGravity>();
        ASSERT_EQ(RocketManagement::PhysicsRegime, Regime::Rigid);
        EXPECT_NEAR(body.fixVelocity.z, std::copysign(200.0, speed), 1e-3);
        EXPECT_NEAR(body.rb->velocity().z, std::copysign(50.0f, speed), 1e-3f);
        EXPECT_NEAR(body.physicsVelocity.z, std::copysign(50.0, speed), 1e-3);
        EXPECT_NEAR(body.totalVelocity.z, speed, 1e-3);
    }
    // Inside the air the frame velocity is zero and the rigid body carries everything.
    test::FlightScene g{test::MakeTestCatalogue()};
    g.Body("Earth").groundLevelAirDensity = 0.0f;  // an air that does not brake it
    const double r = g.Body("Earth").OceanRadius + 10000.0;
    GameObject& v = g.Vehicle(OneProbe(), g.Record(1, "Earth", "Suborbit", {r, 0.0, 0.0}, {0.0, 0.0, 250.0}), true);
    g.Start();
    // 250 m/s is more than one step of 200, so a zero here shows that the height decides and not
    // the speed.
    EXPECT_EQ(v.GetComponent<PartGravity>()->fixVelocity.z, 0.0);
    EXPECT_NEAR(v.GetComponent<PartGravity>()->rb->velocity().z, 250.0f, 1e-3f);
}

TEST_F(Flight, DriftingPast7000MetresMovesTheWholeSceneBackByWholeSteps) {
    const double speed = CircularSpeed(earth, lowOrbit);
    GameObject& focused = Orbiting(1, lowOrbit, speed, true);
    GameObject& other = Orbiting(2, lowOrbit + 50.0, speed, false);
    f.Start();
    // The parent of Earth's transform carries the scenery, so its shift shows how far the world
    // was moved around the vehicles.
    engine::Transform& universe = *f.Planet("Earth").transform().parent();
    // Both vehicles are pushed by the same 7500 m, so their offset is unchanged and a difference
    // after the step can come only from the step.
    focused.transform().setPosition(focused.transform().position() + engine::Vector3(7500.0f, 0.0f, 0.0f));
    other.transform().setPosition(other.transform().position() + engine::Vector3(7500.0f, 0.0f, 0.0f));
    const engine::Vector3 offset = other.transform().position() - focused.transform().position();
    const engine::Vector3 universeBefore = universe.position();
    const double frameX = Body(focused).fixVelocity.x;  // the frame velocity does not change this step
    f.Step();
    EXPECT_NEAR(focused.transform().position().x, 500.0f, 1.0f);
    // Two movements add up in this step: the re-basing by 7000 m, which brings the vehicle from
    // 7500 to 500, and the scenery sliding back against the frame velocity. A frame velocity of
    // 200 m/s along x would add another 4 m in 0.02 s.
    EXPECT_NEAR(universe.position().x - universeBefore.x, -7000.0 - frameX * 0.02, 0.05);
    const engine::Vector3 offsetAfter = other.transform().position() - focused.transform().position();
    EXPECT_LT((offsetAfter - offset).magnitude(), 0.05f) << "the other vehicle moved with them";
}

TEST(FlightFrames, ALandedNeighbourFartherThan100MetresIsHeldWhereItIs) {
    struct Case {
        double distance;
        bool held;
    };
    // The cases lie on both sides of the 100 m limit. The distance runs along z, across the pull
    // of gravity along x, so a fall hardly changes it.
    for (const Case c : {Case{150.0, true}, Case{80.0, false}}) {
        test::FlightScene g{test::MakeTestCatalogue()};
        const double r = g.Body("Earth").OceanRadius + 100000.0;  // resting in space, for the driver alone
        g.Vehicle(OneProbe(), g.Record(1, "Earth", "Landed", {r, 0.0, 0.0}, {}), true);
        GameObject& neighbour = g.Vehicle(OneProbe(), g.Record(2, "Earth", "Landed", {r, 0.0, c.distance}, {}), false);
        g.Start();
        g.Step(10);
        const PartGravity& body = *neighbour.GetComponent<PartGravity>();
        EXPECT_EQ(body.rb->isKinematic(), c.held) << c.distance;
        if (c.held) {
            // Held means not integrated at all, so position and velocity must equal the record
            // exactly, without a tolerance.
            EXPECT_EQ(body.position, DoubleVector3(r, 0.0, c.distance));
            EXPECT_EQ(body.totalVelocity, DoubleVector3::zero());
            const engine::Vector3 offset =
                neighbour.transform().position() - RocketManagement::RocketFocused->transform().position();
            EXPECT_NEAR(offset.z, c.distance, 0.01) << "placed at its recorded offset";
        } else {
            // The neighbour starts slightly farther out than r, since it is 80 m to the side: by
            // about 80 * 80 / (2 r), under 4 cm for r above 100 km. It has to fall by more than
            // that within the steps run.
            EXPECT_LT(body.position.magnitude(), r) << "it falls under gravity";
        }
    }
}

TEST_F(Flight, PausingStopsEverythingInTheInternalRegimeAndResumingHandsBackToTheRigidBodies) {
    GameObject& v = f.Vehicle(OneProbe(), f.Record(1, "Earth", "Orbit", {earth.OceanRadius + 100000.0, 0.0, 0.0},
                                                   {0.0, 0.0, 2450.0}), true);
    f.Start();
    // A pause is a time factor of zero, and a factor of zero belongs to the internal regime. The
    // rigid bodies therefore turn kinematic, and the physics engine cannot move them while the
    // game is paused.
    CallScene::GamePaused = true;
    f.Step(2);
    EXPECT_EQ(RocketManagement::SimulationTime, 0.0f);
    EXPECT_EQ(RocketManagement::PhysicsRegime, Regime::Internal);
    EXPECT_TRUE(Body(v).rb->isKinematic());
    const DoubleVector3 held = Body(v).position;
    f.Step(5);
    EXPECT_EQ(Body(v).position, held);
    CallScene::GamePaused = false;
    f.Step(2);
    EXPECT_EQ(RocketManagement::PhysicsRegime, Regime::Rigid);
    EXPECT_FALSE(Body(v).rb->isKinematic());
    // On the way back the velocity is split anew: 2450 is twelve whole steps of 200, or 2400, for
    // the frame and 50 for the rigid body.
    EXPECT_NEAR(Body(v).rb->velocity().z, 2450.0f - 2400.0f, 0.01f);
}

TEST_F(Flight, AtTheHighestWarpTheStepShrinksInsteadOfJumpingIntoTheAir) {
    // Falling from 2000 km up towards the top of the air at 25 km.
    const double r = earth.OceanRadius + 2.0e6;
    GameObject& v = f.Vehicle(OneProbe(), f.Record(1, "Earth", "Suborbit", {r, 0.0, 0.0}, {-500.0, 0.0, 300.0}), true);
    f.Start();
    driver().smD.value = 5;
    driver().ChangeSimulationTime(1);
    ASSERT_EQ(RocketManagement::actualSimulationTime, 10000.0f);
    // The request is not in force at once; the steps take it over, and the check below makes sure
    // of it before the fall is measured.
    f.Step(2);
    ASSERT_EQ(RocketManagement::SimulationTime, 10000.0f);
    const double limit = earth.OceanRadius + earth.AtmosphereHeight - 10.0;
    double lowest = 1e30;
    int shortened = 0;
    // The cap on the rounds ends the loop even if warp never stops; the checks after it then fail
    // instead of the test hanging.
    for (int i = 0; i < 2000 && RocketManagement::SimulationTime != 1.0f; ++i) {
        f.Step();
        // Only warp steps count for the lowest point. Once the rigid regime has taken over, the
        // vehicle may go on falling into the air.
        if (RocketManagement::PhysicsRegime == Regime::Internal) {
            lowest = std::min(lowest, Body(v).position.magnitude());
            // A full step at 10000 is 10000 * 0.02 = 200 s. At 500 m/s that is 100 km, four times
            // the 25 km of air, so near the top a full step would jump far into it. Anything below
            // 200 s was shortened.
            if (RocketManagement::LastStepSeconds() < 200.0f) ++shortened;
        }
    }
    EXPECT_GT(shortened, 0);
    EXPECT_GE(lowest, limit) << "no warp step ended below the air's top";
    EXPECT_EQ(RocketManagement::SimulationTime, 1.0f) << "warp ends at the top of the air";
    EXPECT_LT(Body(v).position.magnitude(), earth.OceanRadius + earth.AtmosphereHeight + 1.0);
}

TEST_F(Flight, TheFullStepIsUsedWhereTheAdaptiveStepHasNothingToFear) {
    GameObject& v = Orbiting(1, lowOrbit, CircularSpeed(earth, lowOrbit), true);
    f.Start();
    // The factor is set by hand and AdaptiveStep called directly, without a step of the scene, so
    // the vehicle stays where it is put.
    RocketManagement::SimulationTime = 10000.0f;
    EXPECT_EQ(RocketManagement::AdaptiveStep(Body(v), earth, 200.0f), 200.0f);
    RocketManagement::SimulationTime = 10.0f;
    // Only 5 km above the air, and with the speed of the higher orbit, which is too slow for a
    // circle here, so the path leads downwards. The step still comes back whole because of the
    // factor.
    Body(v).position = {earth.OceanRadius + 30000.0, 0.0, 0.0};
    EXPECT_EQ(RocketManagement::AdaptiveStep(Body(v), earth, 200.0f), 200.0f) << "at 10 and below: never shortened";
}

TEST_F(Flight, AnEmptyFocusedVehicleIsRemovedWithTheWorldSavedAndThePlannerOpens) {
    GameObject& v = Orbiting(7, lowOrbit, CircularSpeed(earth, lowOrbit), true);
    f.Start();
    // Destroy takes effect at the end of the frame, so the list of children can be walked while
    // its parts are marked. It also means that the next step still finds the parts, and only the
    // one after it sees an empty vehicle.
    for (engine::Transform* part : v.transform().children()) f.world.Destroy(part->gameObject());
    f.Step();  // the parts go at the end of this frame
    EXPECT_EQ(f.saves, 0);
    f.Step();
    EXPECT_EQ(f.saves, 1);
    EXPECT_EQ(f.removed, std::vector<int32_t>{7});
    f.Step();
    EXPECT_EQ(RocketManagement::RocketFocused.get(), nullptr);
    EXPECT_GE(f.plannerOpened, 1);
}

TEST_F(Flight, EndingTheFlightSavesTheWorldWithoutTheVehicleAndShowsTheReport) {
    GameObject& v = Orbiting(3, lowOrbit, CircularSpeed(earth, lowOrbit), true);
    f.Start();
    driver().EndMissionSuccessfully();
    EXPECT_EQ(f.reports, 1);
    EXPECT_EQ(f.saves, 1);
    EXPECT_EQ(f.removed, std::vector<int32_t>{3});
    // The saving and the removal of the record are done within the call, while the vehicle itself
    // is only marked and goes later.
    EXPECT_TRUE(v.isBeingDestroyed());
    EXPECT_FALSE(RocketManagement::safeForPhysics);
    // Without a focused vehicle these steps could open the planner, as they do for an emptied one;
    // the pending report has to hold it back.
    f.Step(3);
    EXPECT_EQ(f.plannerOpened, 0) << "the report is pending";
}

TEST_F(Flight, ControlGoesToAVehicleWithACommandPartOrElseToAnyVehicle) {
    GameObject& a = Orbiting(1, lowOrbit, CircularSpeed(earth, lowOrbit), true);
    GameObject& b = f.Vehicle(Design({test::Record("Tank", 1)}),
                              f.Record(2, "Earth", "Orbit", {lowOrbit, 0.0, 20.0}, {0.0, 0.0, 2000.0}), false);
    f.Start();
    // Clearing the focus first makes sure that the vehicle found afterwards was chosen by
    // TryTransferControl.
    RocketManagement::RocketFocused = nullptr;
    driver().TryTransferControl();
    EXPECT_EQ(RocketManagement::RocketFocused.get(), &a);
    EXPECT_EQ(f.texts.back(), "fadetext.transferredcontrol");
    f.world.Destroy(a);
    // The step lets the destruction finish, so that only the tank, which has no command part, is
    // left to choose.
    f.Step();
    RocketManagement::RocketFocused = nullptr;
    driver().TryTransferControl();
    EXPECT_EQ(RocketManagement::RocketFocused.get(), &b);
}

TEST_F(Flight, TheEndOfFlightButtonShowsOnlyWhenRestingOnEarthAfterHalfAMinute) {
    GameObject& button = f.world.CreateGameObject("MissionSuccessful");
    driver().MissionSuccessfulButton = &button;
    GameObject& v = Orbiting(1, lowOrbit, CircularSpeed(earth, lowOrbit), true);
    f.Start();
    struct Case {
        float playTime;
        bool landed;
        bool shown;
    };
    // The first case meets both conditions and each of the others breaks one. They share one
    // button, so the second case also shows that a visible button is hidden again.
    for (const Case c : {Case{31.0f, true, true}, Case{29.0f, true, false}, Case{31.0f, false, false}}) {
        CallScene::playTime = c.playTime;
        Body(v).hasLanded = c.landed;
        // Update is called alone, since a whole step could overwrite the play time and the landed
        // flag set by hand.
        driver().Update();
        EXPECT_EQ(button.activeSelf(), c.shown) << c.playTime << " " << c.landed;
    }
    // playTime is static and outlives this scene, so it is put back to zero.
    CallScene::playTime = 0.0f;
}

}  // namespace
}  // namespace orvanta

namespace orvanta {
namespace {

TEST(FlightClock, PlanetsVehiclesAndBackgroundSpacecraftAdvanceByTheSameTime) {
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& earth = f.Body("Earth");
    CelestialBody& moon = f.Body("Moon");
    // Falling towards the air under the highest warp, where the steps shorten.
    GameObject& v = f.Vehicle(OneProbe(), f.Record(1, "Earth", "Suborbit", {earth.OceanRadius + 2.0e6, 0.0, 0.0},
                                                   {-500.0, 0.0, 300.0}), true);
    SpaceCrafts far = f.Record(2, "Mars", "Orbit", {400000.0, 0.0, 0.0}, {0.0, 0.0, 1500.0});
    // This record goes to the background list and never becomes a vehicle in the scene. It is the
    // only one added, hence index 0 for its timer below.
    f.objects.hidden->Add(far, false);
    f.Start();
    RocketManagement::actualSimulationTime = 10000.0f;
    f.Step(2);
    ASSERT_EQ(RocketManagement::SimulationTime, 10000.0f);
    const double moonMean = KeplerMath::MeanAnomalyFromEccentricAnomaly(moon.OE);
    const float timerBefore = f.objects.hidden->AllSpacecraftsPhysicsTimer[0];
    double vehicles = 0.0;
    int shortened = 0;
    while (RocketManagement::SimulationTime == 10000.0f && v.GetComponent<PartGravity>()->position.magnitude() > 0.0) {
        f.Step();
        // Adds up the time each step really covered, including the step in which warp ends. This
        // sum is the measure for the other two clocks.
        vehicles += RocketManagement::LastStepSeconds();
        if (RocketManagement::LastStepSeconds() < 200.0f) ++shortened;
    }
    // The comparison means something only if steps were cut. With a step cut to 150 s, a planet
    // still moved by the full 200 s would be 50 s ahead.
    ASSERT_GT(shortened, 3);
    const double moonMotion = std::sqrt(earth.mu() / std::pow(moon.OE.SemiMajorAxis, 3.0));
    // Time from the change of the mean anomaly divided by the mean motion, sqrt(mu / a^3). The
    // earlier value comes first because the Moon's anomaly falls as time passes. The formula holds
    // only while the anomaly does not wrap around during the run.
    const double moonTime = (moonMean - KeplerMath::MeanAnomalyFromEccentricAnomaly(moon.OE)) / moonMotion;
    EXPECT_NEAR(moonTime, vehicles, 1e-6 * vehicles) << "the Moon moved by the vehicles' time";
    // The timer is a float and gets a wider tolerance than the Moon's anomaly: over 4000 s, 4 s
    // here against 0.004 s there.
    EXPECT_NEAR(f.objects.hidden->AllSpacecraftsPhysicsTimer[0] - timerBefore, vehicles, 1e-3 * vehicles)
        << "so did the waiting record's timer";
}

}  // namespace
}  // namespace orvanta

namespace orvanta {
namespace {

TEST(SphereOfInfluence, CrossingIntoTheMoonRebasesEveryVehicleWithoutMovingItInSpace) {
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& moon = f.Body("Moon");
    f.Step();  // the bodies take their places
    // Two vehicles just inside the Moon's sphere of influence, told from Earth.
    const DoubleVector3 towardsEarth = (-moon.localPosition).normalized();
    // Measured from the Moon, this point lies on the line to Earth, 1000 m inside the edge of the
    // sphere.
    const DoubleVector3 first = moon.localPosition + towardsEarth * (moon.GravityInfluenceDistance - 1000.0);
    const DoubleVector3 second = first + DoubleVector3(0.0, 40.0, 0.0);
    // The Moon's own velocity plus 300 m/s away from Earth, so seen from the Moon the vehicles
    // come straight in at 300 m/s.
    const DoubleVector3 velocity = moon.localVelocity + towardsEarth * -300.0;
    GameObject& a = f.Vehicle(OneProbe(), f.Record(1, "Earth", "Escape", first, velocity), true);
    GameObject& b = f.Vehicle(OneProbe(), f.Record(2, "Earth", "Escape", second, velocity), false);
    f.Start();
    RocketManagement::actualSimulationTime = 100.0f;
    for (int i = 0; i < 200 && RocketManagement::NearestPlanet->name() == "Earth"; ++i) {
        const DoubleVector3 pa = a.GetComponent<PartGravity>()->position, pb = b.GetComponent<PartGravity>()->position;
        f.Step();
        // The checks below run once, after the step that made the crossing; the loop condition
        // then ends the loop.
        if (RocketManagement::NearestPlanet->name() != "Moon") continue;
        // The step moved both by the same span, the crossing only re-based them: told from Earth
        // again, each is where the step left it.
        for (const auto& [vehicle, before] : {std::pair{&a, pa}, std::pair{&b, pb}}) {
            const PartGravity& body = *vehicle->GetComponent<PartGravity>();
            // Adding the Moon's position undoes the re-basing. A vehicle left in Earth's
            // coordinates would be off by the Moon's whole distance, far beyond the limit of 1000
            // m.
            const DoubleVector3 fromEarth = body.position + moon.localPosition;
            EXPECT_LT(DoubleVector3::Distance(fromEarth, before), 1000.0) << "one step of at most 2 s at 300 m/s";
            EXPECT_EQ(body.OE.ReferencePlanet, "Moon");
            // A lastVelocity still told from Earth would differ from totalVelocity by the velocity
            // of the Moon, although nothing has accelerated the vehicle.
            EXPECT_EQ(body.lastVelocity, body.totalVelocity);
        }
        // Both positions lose the same vector in the crossing, so it cancels in the difference and
        // the tolerance can be tight.
        const DoubleVector3 offset = b.GetComponent<PartGravity>()->position - a.GetComponent<PartGravity>()->position;
        EXPECT_NEAR(offset.y, 40.0, 1e-6) << "the two keep their places relative to each other";
    }
    // The loop may run out of rounds without a crossing, and then none of its checks has run; this
    // one catches that.
    ASSERT_EQ(RocketManagement::NearestPlanet->name(), "Moon");
    EXPECT_NE(std::find(f.texts.begin(), f.texts.end(), "fadetext.enteredsphereofinfluence planets.Moon.displayname"),
              f.texts.end());
    EXPECT_EQ(RocketManagement::PhysicsRegime, RocketManagement::PhysicsRegimeTypes::Internal);
}

}  // namespace
}  // namespace orvanta
