// The part side of staging: the state-change rule, stage separators splitting and pushing,
// fairings opening together and drifting apart, and the command part's steering torque.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/flight/ControlState.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;

TEST(StateChange, StepsForwardAndCyclesOnlyWhenThePartAllowsIt) {
    struct Case {
        int32_t states;
        bool allowReturn;
        std::vector<int32_t> sequence;  // the states after each change, from 0
    };
    const Case cases[] = {
        {3, true, {1, 2, 0, 1}},
        {3, false, {1, 2, 2, 2}},
        {2, true, {1, 0, 1}},
        {1, false, {0, 0}},
    };
    for (const Case& c : cases) {
        engine::World world;
        Part& part = world.CreateGameObject("Part").AddComponent<Part>();
        part.numberOfStates = c.states;
        part.allowReturnStates = c.allowReturn;
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.sequence.size(); ++i) seen.push_back(part.AdvanceState());
        EXPECT_EQ(seen, c.sequence) << c.states << " states, return " << c.allowReturn;
        EXPECT_EQ(part.neverActivated, c.states == 1) << c.states << " states";
    }
}

// A focused vehicle far out on a circular orbit.
struct Orbiting {
    test::FlightScene f;
    engine::Ref<GameObject> vehicle;

    explicit Orbiting(std::vector<Parts> parts) {
        const CelestialBody& earth = f.Body("Earth");
        const double r = 20.0 * earth.OceanRadius;
        vehicle = &f.Vehicle(test::Design(std::move(parts)),
                             f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, test::CircularSpeed(earth, r)}, "Craft"),
                             true);
        f.Start();
    }
    // The part of this id in any vehicle of the scene.
    static GameObject& PartObject(int32_t id) {
        GameObject* o = Utility::idFind(id);
        if (!o) throw std::runtime_error("no part " + std::to_string(id));
        return *o;
    }
    static GameObject& VehicleOf(int32_t id) { return PartObject(id).transform().parent()->gameObject(); }
    // A vehicle's velocity after the latest step: the moving frame's plus the rigid body's.
    static DoubleVector3 Velocity(const GameObject& vehicle) {
        const PartGravity& body = *vehicle.GetComponent<PartGravity>();
        return body.fixVelocity + DoubleVector3(body.rb->velocity());
    }
};

TEST(StageSeparators, TheStageAboveFliesOffAsItsOwnVehicleAndTheSeparatorsSideIsPushedBack) {
    // Probe and tank above the separator, a tank below it.
    Orbiting o({test::Record("Probe", 1, {2}, {0.0f, 4.0f, 0.0f}), test::Record("Fuel Tank", 2, {1, 3}, {0.0f, 2.0f, 0.0f}),
                test::Record("Separator", 3, {2, 4}, {0.0f, 0.8f, 0.0f}), test::Record("Fuel Tank", 4, {3}, {0.0f, -0.5f, 0.0f})});
    GameObject& original = *o.vehicle;
    const DoubleVector3 up(Orbiting::PartObject(3).transform().up());
    Part& separator = *Orbiting::PartObject(3).GetComponent<Part>();
    separator.AdvanceState();
    o.f.Step();

    GameObject& upper = Orbiting::VehicleOf(1);
    GameObject& lower = Orbiting::VehicleOf(3);
    ASSERT_NE(&upper, &lower);
    EXPECT_EQ(&upper, &original);  // the command part keeps the vehicle
    EXPECT_EQ(&Orbiting::VehicleOf(2), &upper);
    EXPECT_EQ(&Orbiting::VehicleOf(4), &lower);
    EXPECT_EQ(lower.name(), original.name() + " (Stage)");
    EXPECT_TRUE(std::ranges::find(o.f.texts, "fadetext.stageseparated") != o.f.texts.end());
    EXPECT_FALSE(Orbiting::PartObject(3).GetComponent<StageSeparator>()->enabled());

    // The push went to the separator's side: down, by the impulse over its mass plus 1000 kg. The
    // upper part's vehicle drifts with the orbit only.
    const PartGravity& pushed = *lower.GetComponent<PartGravity>();
    const DoubleVector3 apart = Orbiting::Velocity(lower) - Orbiting::Velocity(upper);
    const double expected = 10000.0 / (pushed.totalMass + 1000.0);
    EXPECT_NEAR(DoubleVector3::Dot(apart, up), -expected, 0.02 * expected);
    EXPECT_NEAR((apart - up * DoubleVector3::Dot(apart, up)).magnitude(), 0.0, 0.02 * expected);

    // Separated once: setting the state again changes nothing.
    const size_t vehicles = o.f.world.Find(kSpacecraftsName)->transform().childCount();
    o.f.Step(5);
    EXPECT_EQ(o.f.world.Find(kSpacecraftsName)->transform().childCount(), vehicles);
}

TEST(Fairings, OpeningOnePieceOpensEveryPieceJoinedToItAndTheHalvesDriftApart) {
    // A payload (probe) under two fairing pieces joined to each other and to it.
    Orbiting o({test::Record("Probe", 1, {2, 3}, {0.0f, 0.0f, 0.0f}), test::Record("Fairing", 2, {1, 3}, {0.0f, 1.5f, 0.0f}),
                test::Record("Fairing", 3, {1, 2}, {0.0f, 3.0f, 0.0f})});
    Part& opened = *Orbiting::PartObject(2).GetComponent<Part>();
    Part& joined = *Orbiting::PartObject(3).GetComponent<Part>();
    opened.AdvanceState();
    o.f.Step();

    EXPECT_EQ(joined.currentState, 1);
    EXPECT_TRUE(Orbiting::PartObject(3).GetComponent<Fairing>()->alreadySeparated);
    GameObject& shell = Orbiting::VehicleOf(2);
    EXPECT_EQ(&Orbiting::VehicleOf(3), &shell);  // the pieces stay joined to each other
    EXPECT_NE(&Orbiting::VehicleOf(1), &shell);
    EXPECT_TRUE(std::ranges::find(o.f.texts, "fadetext.fairingseparated") != o.f.texts.end());
    EXPECT_FLOAT_EQ(shell.GetComponent<engine::Rigidbody>()->angularDrag(), 1000.0f);
    EXPECT_LT(Orbiting::VehicleOf(1).GetComponent<engine::Rigidbody>()->angularDrag(), 1000.0f);

    // The halves of each piece move apart at 2 m/s along their local z.
    engine::Transform& halves = Orbiting::PartObject(2).transform().GetChild(1);
    const float a0 = halves.GetChild(0).localPosition().z, b0 = halves.GetChild(1).localPosition().z;
    o.f.RunFor(1.0);
    EXPECT_NEAR(halves.GetChild(0).localPosition().z - a0, 2.0f, 0.05f);
    EXPECT_NEAR(halves.GetChild(1).localPosition().z - b0, -2.0f, 0.05f);
}

TEST(CommandParts, AJoystickDeflectionRollsTheVehicleWithTheFullTorque) {
    // A 2000 kg vehicle: a 1000 kg probe on an empty tank made to weigh 1000 kg.
    Orbiting o({test::Record("Probe", 1, {2}, {0.0f, 2.0f, 0.0f}), test::Record("Fuel Tank", 2, {1}, {0.0f, -2.0f, 0.0f})});
    Part& probe = *Orbiting::PartObject(1).GetComponent<Part>();
    probe.Mass = probe.actualMass = 1000.0f;
    Part& tank = *Orbiting::PartObject(2).GetComponent<Part>();
    Orbiting::PartObject(2).GetComponent<pipeManager>()->fluidContent.volume = 0.0f;
    tank.Mass *= 1000.0f / tank.DryMass();
    Orbiting::PartObject(1).GetComponent<CommandPart>()->Torque = 25.0f;
    o.f.Step(2);  // the tank's mass follows in its update, the vehicle's in the next
    PartGravity& body = *o.vehicle->GetComponent<PartGravity>();
    ASSERT_NEAR(body.totalMass, 2000.0f, 0.01f);
    engine::Rigidbody& rb = *body.rb;

    rb.setAngularDrag(0.0f);
    // Full deflection from now on: each frame's torque acts in the next physics step, so from the
    // end of this frame on, 40 steps of -50000 N*m about the vehicle's own z axis.
    RocketControllerState::JoystickGyro = {0.1f, 0.0f};
    o.f.Step();
    const engine::Vector3 w0 = rb.angularVelocity();
    for (int frame = 0; frame < 40; ++frame) {
        RocketControllerState::JoystickGyro = {0.1f, 0.0f};
        o.f.Step();
    }
    RocketControllerState::JoystickGyro = {};
    const engine::Vector3 dw = engine::Quaternion::Inverse(o.vehicle->transform().rotation()) * (rb.angularVelocity() - w0);
    const float expected = -50000.0f * 0.02f * 40.0f / rb.inertiaTensor().z;
    EXPECT_NEAR(dw.z, expected, 0.01f * std::fabs(expected));
    EXPECT_NEAR(dw.x, 0.0f, 0.01f * std::fabs(expected));
    EXPECT_NEAR(dw.y, 0.0f, 0.01f * std::fabs(expected));
}

}  // namespace
}  // namespace orvanta
