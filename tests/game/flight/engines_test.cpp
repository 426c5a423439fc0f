// Engines in flight: lighting and shutting down with the part state, the draw from the tanks they
// are attached to, the push, solid rockets, the wrong propellant, time warp, and the conservation
// of propellant over a long burn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/flight/ControlState.h"
#include "game/flight/EngineParts.h"
#include "game/orbits/KeplerMath.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"
#include "game/vehicle/Utility.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;

// A vehicle of catalogue parts far out on a circular orbit (gravity a few hundredths of a g),
// focused, at the normal rate of time.
struct Flight {
    test::FlightScene f;
    engine::Ref<GameObject> vehicle;

    explicit Flight(std::vector<Parts> parts) {
        RocketControllerState::SetThrottle(0.0f, true);
        const CelestialBody& earth = f.Body("Earth");
        const double r = 20.0 * earth.OceanRadius;
        vehicle = &f.Vehicle(test::Design(std::move(parts)), f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0},
                                                                       {0.0, 0.0, test::CircularSpeed(earth, r)}),
                             true);
        f.Start();
    }
    GameObject& PartObject(int32_t id) const {
        GameObject* o = Utility::idFindInsideSC(id, vehicle->transform());
        if (!o) throw std::runtime_error("no part " + std::to_string(id));
        return *o;
    }
    template <class T>
    T& Get(int32_t id) const {
        T* c = PartObject(id).GetComponent<T>();
        if (!c) throw std::runtime_error("part " + std::to_string(id) + " lacks the component");
        return *c;
    }
    PartGravity& body() const { return *vehicle->GetComponent<PartGravity>(); }
    // The velocity after the latest step: the moving frame's plus the rigid body's.
    DoubleVector3 Velocity() const { return body().fixVelocity + DoubleVector3(body().rb->velocity()); }
    // Fills a tank to a fraction of its capacity and rebuilds every node's sharing lists.
    void Fill(int32_t id, float fraction) {
        pipeManager& node = Get<pipeManager>(id);
        node.fluidContent.volume = fraction * Get<Part>(id).actualVolume;
        Relink();
    }
    void Relink() const {
        for (engine::Transform* child : vehicle->transform().children())
            if (pipeManager* node = child->gameObject().GetComponent<pipeManager>()) node->UpdateConnectedPipeManagers();
    }
    float Propellant(const std::vector<int32_t>& tanks) const {
        float kg = 0.0f;
        for (int32_t id : tanks) kg += Get<pipeManager>(id).fluidContent.fluidMass();
        return kg;
    }
    bool Saw(const std::string& text) const { return std::ranges::find(f.texts, text) != f.texts.end(); }
};

// An engine between two tanks (attached to both), a probe on top.
std::vector<Parts> EngineBetweenTanks(const char* engine = "Engine Medium", const char* tank = "Fuel Tank") {
    return {test::Record("Probe", 1, {2}, {0.0f, 4.0f, 0.0f}), test::Record(tank, 2, {1, 3}, {0.0f, 2.0f, 0.0f}),
            test::Record(engine, 3, {2, 4}, {0.0f, 0.0f, 0.0f}), test::Record(tank, 4, {3}, {0.0f, -2.0f, 0.0f})};
}

TEST(RocketEngines, FullThrottleAsksEachTankForTheDemandAndPushesWithTenTimesTheThrust) {
    Flight t(EngineBetweenTanks());
    RocketEngine& engine = t.Get<RocketEngine>(3);
    engine.Thrust = 1000.0f;
    engine.Efficiency = 250.0f;
    engine.gimbalFactor = 0.0f;
    t.Fill(2, 0.5f);
    t.Fill(4, 0.5f);
    RocketControllerState::SetThrottle(100.0f, true);
    t.Get<Part>(3).AdvanceState();
    t.f.Step();  // lit in this frame's update
    ASSERT_TRUE(engine.EngineOn);
    EXPECT_TRUE(t.Saw(engine.gameObject().name() + " fadetext.engineignited"));

    // Each of the two tanks gives 4 kg/s.
    const double frames = 25;
    const float before = t.Propellant({2, 4});
    const DoubleVector3 v0 = t.Velocity();
    double expected = 0.0;  // m/s: the push over the vehicle's mass, step by step
    DoubleVector3 gravity;
    for (int i = 0; i < frames; ++i) {
        expected += 10000.0 * 0.02 / t.body().rb->mass();
        gravity += KeplerMath::GravitationalAcceleration(t.body().position, t.f.Body("Earth").M) * 0.02;
        t.f.Step();
    }
    EXPECT_FLOAT_EQ(engine.Power, 10.0f);
    EXPECT_FLOAT_EQ(engine.totalPower, 10.0f);
    EXPECT_NEAR(before - t.Propellant({2, 4}), 2.0 * 4.0 * 0.02 * frames, 0.01);
    const DoubleVector3 push = t.Velocity() - v0 - gravity;
    const DoubleVector3 axis(t.PartObject(3).transform().up());
    EXPECT_NEAR(DoubleVector3::Dot(push, axis), expected, 0.01 * expected);
    EXPECT_NEAR((push - axis * DoubleVector3::Dot(push, axis)).magnitude(), 0.0, 0.01 * expected);
}

TEST(RocketEngines, ALiquidEngineShutDownByItsStateSaysSoAndCanBeLitAgain) {
    Flight t(EngineBetweenTanks());
    t.Fill(2, 0.5f);
    RocketControllerState::SetThrottle(50.0f, true);
    RocketEngine& engine = t.Get<RocketEngine>(3);
    Part& part = t.Get<Part>(3);
    const std::string name = engine.gameObject().name();
    part.AdvanceState();
    t.f.Step(2);
    ASSERT_TRUE(engine.EngineOn);
    EXPECT_FLOAT_EQ(engine.totalPower, 5.0f);
    EXPECT_TRUE(engine.flame->activeSelf());
    EXPECT_TRUE(engine.exhaust->isPlaying());
    ASSERT_TRUE(engine.sound);  // the roar of its engine sound number
    EXPECT_TRUE(engine.sound->isPlaying());
    EXPECT_GT(engine.sound->volume(), 0.0f);
    part.AdvanceState();  // two states that cycle: back to 0
    t.f.Step();
    EXPECT_FALSE(engine.EngineOn);
    EXPECT_FALSE(engine.flame->activeSelf());
    EXPECT_FALSE(engine.exhaust->isPlaying());
    t.f.Step(30);  // the roar dies away once no engine raises it
    EXPECT_FALSE(engine.sound->isPlaying());
    EXPECT_TRUE(t.Saw(name + " fadetext.engineshutdown"));
    part.AdvanceState();
    t.f.Step();
    EXPECT_TRUE(engine.EngineOn);
}

TEST(RocketEngines, ASolidRocketCannotBeShutDownAndGoesQuietWhenEmpty) {
    Flight t(EngineBetweenTanks("SRB", "Solid Fuel Tank"));
    t.Fill(2, 0.02f);
    t.Fill(4, 0.0f);
    RocketControllerState::SetThrottle(0.0f, true);  // a solid rocket does not follow the throttle
    RocketEngine& engine = t.Get<RocketEngine>(3);
    Part& part = t.Get<Part>(3);
    part.AdvanceState();
    t.f.Step();
    ASSERT_TRUE(engine.EngineOn);
    EXPECT_FLOAT_EQ(engine.Power, 1.0f);
    EXPECT_GT(engine.totalPower, 0.99f);

    part.currentState = 0;
    t.f.Step();
    EXPECT_TRUE(engine.EngineOn);

    t.f.RunFor(20.0);  // far longer than the propellant lasts
    EXPECT_LT(t.Propellant({2, 4}), 1e-3f);
    EXPECT_TRUE(engine.EngineOn);
    EXPECT_LT(engine.totalPower, 1e-4f);
    EXPECT_FALSE(engine.flame->activeSelf());
    EXPECT_FALSE(t.Saw("fadetext.notenoughfuelon " + engine.gameObject().name() + " fadetext.engine"));
}

TEST(RocketEngines, AnEngineOnTheWrongPropellantRunsDryAtOnceWithItsMessage) {
    Flight t(EngineBetweenTanks("Engine Medium", "Solid Fuel Tank"));
    t.Fill(2, 1.0f);
    t.Fill(4, 1.0f);
    RocketControllerState::SetThrottle(100.0f, true);
    Part& part = t.Get<Part>(3);
    part.AdvanceState();
    const float before = t.Propellant({2, 4});
    t.f.Step();
    const RocketEngine& engine = t.Get<RocketEngine>(3);
    EXPECT_FALSE(engine.EngineOn);
    EXPECT_EQ(part.currentState, 0);
    EXPECT_TRUE(t.Saw("fadetext.notenoughfuelon " + engine.gameObject().name() + " fadetext.engine"));
    EXPECT_FLOAT_EQ(t.Propellant({2, 4}), before);
}

TEST(RocketEngines, UnderTimeWarpNothingBurnsWhileALitPropellerKeepsDrawing) {
    Flight t({test::Record("Probe", 1, {2}, {0.0f, 4.0f, 0.0f}), test::Record("Fuel Tank", 2, {1, 3, 4}, {0.0f, 2.0f, 0.0f}),
              test::Record("Engine Medium", 3, {2}, {0.0f, 0.0f, 0.0f}), test::Record("Propeller", 4, {2}, {1.5f, 2.0f, 0.0f})});
    t.Fill(2, 0.5f);
    RocketControllerState::SetThrottle(100.0f, true);
    t.Get<Part>(3).AdvanceState();
    t.Get<Part>(4).AdvanceState();
    t.f.Step();
    RocketEngine& engine = t.Get<RocketEngine>(3);
    PropellerEngine& propeller = t.Get<PropellerEngine>(4);
    ASSERT_TRUE(engine.EngineOn);
    ASSERT_TRUE(propeller.EngineOn);

    RocketManagement::actualSimulationTime = RocketManagement::SimulationTime = 10.0f;
    t.f.Step();
    ASSERT_EQ(RocketManagement::SimulationTime, 10.0f);
    const float before = t.Propellant({2});
    t.f.Step(10);
    EXPECT_TRUE(engine.EngineOn);
    EXPECT_FLOAT_EQ(engine.totalPower, 0.0f);
    EXPECT_FLOAT_EQ(engine.flowRate, 0.0f);
    EXPECT_FALSE(engine.flame->activeSelf());
    // The propeller alone, at its full-throttle demand, for ten physics steps.
    const float demand = propeller.Thrust / (propeller.Efficiency * 10.0f) * 10.0f;
    EXPECT_NEAR(before - t.Propellant({2}), demand * 0.02f * 10.0f, 0.01f * demand * 0.02f * 10.0f);
}

TEST(RocketEngines, TheGimbalTiltsTheNozzleByAboutSixDegreesAtTheDefaultFactor) {
    Flight t({test::Record("Probe", 1, {2}, {0.0f, 4.0f, 0.0f}), test::Record("Fuel Tank", 2, {1, 3}, {0.0f, 2.0f, 0.0f}),
              test::Record("Engine Medium", 3, {2}, {0.0f, -3.0f, 0.0f})});
    RocketEngine& engine = t.Get<RocketEngine>(3);
    engine.gimbalFactor = 9.0f;
    auto tilt = [&] {
        return engine::Vector3::Angle(engine.nozzleTransform->up(), engine.transform().up());
    };
    RocketControllerState::TorqueReferenceVector = {};
    t.f.Step();
    EXPECT_NEAR(tilt(), 0.0f, 0.05f);  // no steering: straight
    RocketControllerState::TorqueReferenceVector = {1.0f, 0.0f, 0.0f};  // a pitch across the engine's offset
    t.f.Step();
    EXPECT_NEAR(tilt(), std::atan(1.0f / 9.0f) * 180.0f / 3.14159265f, 0.05f);
    engine.gimbalFactor = 3.0f;  // lower factors steer harder
    t.f.Step();
    EXPECT_NEAR(tilt(), std::atan(1.0f / 3.0f) * 180.0f / 3.14159265f, 0.05f);
    RocketControllerState::TorqueReferenceVector = {};
}

TEST(Propellant, WhatLeftTheTanksOverABurnIsWhatTheEnginesWereGiven) {
    // Three tanks in a stack, two engines under the bottom one.
    Flight t({test::Record("Probe", 1, {2}, {0.0f, 8.0f, 0.0f}), test::Record("Fuel Tank", 2, {1, 3}, {0.0f, 6.0f, 0.0f}),
              test::Record("Fuel Tank", 3, {2, 4}, {0.0f, 4.0f, 0.0f}), test::Record("Fuel Tank", 4, {3, 5, 6}, {0.0f, 2.0f, 0.0f}),
              test::Record("Engine Medium", 5, {4}, {-0.6f, 0.0f, 0.0f}), test::Record("Engine Medium", 6, {4}, {0.6f, 0.0f, 0.0f})});
    const std::vector<int32_t> tanks = {2, 3, 4};
    t.Fill(2, 0.05f);
    t.Fill(3, 0.01f);
    t.Fill(4, 0.0f);
    RocketControllerState::SetThrottle(100.0f, true);
    t.Get<Part>(5).AdvanceState();
    t.Get<Part>(6).AdvanceState();
    const double before = t.Propellant(tanks);
    double given = 0.0;  // kg: the integral of the flow the engines got
    bool negative = false;
    int frames = 0;
    while ((t.Get<RocketEngine>(5).EngineOn || t.Get<RocketEngine>(6).EngineOn || frames == 0) && frames < 3000) {
        t.f.Step();
        ++frames;
        for (int32_t id : {5, 6}) given += static_cast<double>(t.Get<RocketEngine>(id).flowRate) * 0.02;
        for (int32_t id : tanks) negative = negative || t.Get<pipeManager>(id).fluidContent.volume < 0.0f;
    }
    EXPECT_GT(frames, 50);  // a burn of seconds, not a frame
    EXPECT_LT(frames, 3000);
    EXPECT_FALSE(negative);
    const double left = before - t.Propellant(tanks);
    EXPECT_NEAR(left, given, 0.001 * before);
    EXPECT_LT(t.Propellant(tanks), 0.001 * before);  // burnt to the end
}

}  // namespace
}  // namespace orvanta
