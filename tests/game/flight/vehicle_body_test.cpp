// The vehicle body: impacts on the ground and the parts they cost, the void below the surface,
// splits into re-centred vehicles, landing, and the mass properties handed to the rigid body.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/control/FlightEffects.h"
#include "game/flight/RocketSoundEffectManager.h"
#include "game/locale/GameAudio.h"
#include "game/vehicle/Part.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;

using test::Design;

// A probe alone, or a tank under a probe (the tank touches the ground first).
SavedRocket OneProbe() { return Design({test::Record("Probe", 1)}); }
// The records name each other's ids in their connection lists, and the probe comes first at y = 2.
// Tests below rely on that order when they take child 0 as the probe.
SavedRocket TankUnderProbe() {
    return Design({test::Record("Probe", 1, {2}, {0.0f, 2.0f, 0.0f}), test::Record("Tank", 2, {1}, {0.0f, 0.0f, 0.0f})});
}

// Earth's launch site, and a vehicle falling onto a pad there at a given speed.
struct Drop {
    // Declared first so that the scene is built before the constructor body uses it and is torn
    // down after the vehicle reference.
    test::FlightScene f{test::MakeTestCatalogue()};
    DoubleVector3 ground, up;
    // Held as a Ref because the vehicle may be destroyed in the middle of a test; destroyed() then
    // reads it as null.
    engine::Ref<GameObject> vehicle;

    // Stands the vehicle with its lowest point at the given height over the launch site, moving
    // straight down at the given speed. The order matters: parts must exist before LowestPoint can
    // measure them, and the planet is placed from the final position.
    Drop(const SavedRocket& design, double speed, double height = 0.3, std::function<void(GameObject&)> prepare = {}) {
        // The impacts are measured without the air's braking.
        f.Body("Earth").groundLevelAirDensity = 0.0f;
        for (const LaunchLocation& site : GameLaunchSites())
            if (site.name == kDefaultLaunchSite) ground = site.position;
        // The site's position is measured from the planet's centre, so its direction is the local
        // vertical.
        up = ground.normalized();
        // The 20 m here are provisional. The position is set again below, once the built vehicle
        // can be measured; the downward velocity stays.
        SpaceCrafts record = f.Record(1, "Earth", "Suborbit", ground + up * 20.0, -up * speed);
        record.rotation = engine::Quaternion::FromToRotation(engine::Vector3::up(), up.toVector3()).eulerAngles();
        vehicle = &f.Vehicle(design, record, true);
        GameObject& v = *vehicle;
        PartGravity& body = *vehicle->GetComponent<PartGravity>();
        // LowestPoint is the offset of the lowest point from the root along up, negative when it
        // lies below. With height 0.3 and an offset of -1.0, the root goes to 1.3 m and the lowest
        // point ends at 0.3 m.
        body.position = ground + up * (height - LowestPoint(v, up));
        // The planet is placed at minus the vehicle's position, so this has to follow the line
        // above; before it, the record's 20 m would be used.
        f.Planet("Earth").transform().parent()->setPosition((-body.position).toVector3());
        f.Pad("Earth", ground);
        // Runs before Start, so changes to the parts are in place for the first step.
        if (prepare) prepare(v);
    }
    // Dereferences the vehicle unchecked: call it only while destroyed() is false.
    PartGravity& body() const { return *vehicle->GetComponent<PartGravity>(); }
    // A vehicle marked for destruction can still be reachable through the Ref, so both states
    // count as destroyed.
    bool destroyed() const { return !vehicle.get() || vehicle->isBeingDestroyed(); }
    // Runs until the first contact has had its effect (a part lost, the vehicle destroyed, or
    // resting) or for at most a second.
    void UntilContact() {
        f.Start();
        // Counted after Start, so any change in the number is an effect of the steps that follow.
        const int parts = vehicle->transform().childCount();
        for (int i = 0; i < 50; ++i) {
            // destroyed() must be asked first: it short-circuits the two tests that go through the
            // vehicle. Without a contact the loop simply runs out, and the caller's checks decide.
            if (destroyed() || vehicle->transform().childCount() != parts || body().hasLanded) return;
            f.Step();
        }
    }
};

// The outcome for two parts does not simply grow with the speed: 30 m/s costs the tank, 90 m/s
// leaves both parts and 100 m/s destroys everything. A change to the impact rule has to keep all
// three bands.
TEST(GroundImpacts, SpeedsThatDestroyTheVehicleOrCostItsTouchingParts) {
    struct Case {
        const char* what;
        SavedRocket design;
        double speed;
        bool destroyed;
        // Compared only when the vehicle survives; the 0 in the destroyed rows is never read.
        int partsLeft;
    };
    const std::vector<Case> cases = {
        {"one part at 25 m/s", OneProbe(), 25.0, true, 0},
        {"one part at 15 m/s", OneProbe(), 15.0, false, 1},
        {"two parts at 30 m/s: the tank goes", TankUnderProbe(), 30.0, false, 1},
        {"two parts at 90 m/s: nothing happens", TankUnderProbe(), 90.0, false, 2},
        {"two parts at 100 m/s", TankUnderProbe(), 100.0, true, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own scene, so losses and removed hold the events of this drop alone.
        Drop d(c.design, c.speed);
        d.UntilContact();
        // An EXPECT lets the remaining speeds run after a mismatch. That is why the survivor
        // branch asks destroyed() again before it touches the vehicle.
        EXPECT_EQ(d.destroyed(), c.destroyed) << c.what;
        if (c.destroyed) {
            // Whole-vector comparisons also catch a loss that is reported twice.
            EXPECT_EQ(d.f.losses, std::vector<std::string>{"soil"}) << c.what;
            EXPECT_EQ(d.f.removed, std::vector<int32_t>{1}) << c.what;
            EXPECT_EQ(RocketManagement::RocketFocused.get(), nullptr) << c.what;
        } else if (!d.destroyed()) {
            EXPECT_TRUE(d.f.losses.empty()) << c.what;
            EXPECT_EQ(d.vehicle->transform().childCount(), c.partsLeft) << c.what;
        }
    }
}

// A crash is seen and heard: the vehicle's explosion or a lost part's small one, each with its
// sound from the flight's sound manager, and the effect gone again after its time.
TEST(GroundImpacts, ACrashIsSeenAndHeardAndItsEffectGoesAfterwards) {
    struct Case {
        const char* what;
        SavedRocket design;
        double speed;
        const char* effect;
    };
    const std::vector<Case> cases = {{"the vehicle destroyed", OneProbe(), 25.0, "MiniExplosion"},
                                     {"the tank lost", TankUnderProbe(), 30.0, "TinyExplosion"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drop d(c.design, c.speed);
        d.UntilContact();
        FlightEffects* effects = FlightEffects::Current();
        ASSERT_NE(effects, nullptr);
        engine::Transform& explosions = effects->Explosions();
        // Exactly one effect: losing the tank must not also set off the vehicle's own explosion.
        // It is an ASSERT because GetChild(0) follows.
        ASSERT_EQ(explosions.childCount(), 1);
        EXPECT_EQ(explosions.GetChild(0).gameObject().name(), c.effect);
        // Its one-shot sound plays where it is, through the effects' mixer.
        GameObject& effect = explosions.GetChild(0).gameObject();
        ASSERT_NE(effect.GetComponent<RandomSound>(), nullptr);
        const auto* source = effect.GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        // One more step gives the new effect's components a chance to run before the source is
        // asked whether it plays.
        d.f.Step();
        EXPECT_TRUE(source->isPlaying());
        const RocketSoundEffectManager* sounds = RocketSoundEffectManager::Current();
        ASSERT_NE(sounds, nullptr);
        EXPECT_EQ(source->outputAudioMixerGroup, sounds->ExplosionSound1->outputAudioMixerGroup);
        // The extra 0.1 s carries the run past the effect's end. The effect and source references
        // above must not be used after this line.
        d.f.RunFor(FlightEffects::kEffectSeconds + 0.1);
        EXPECT_EQ(explosions.childCount(), 0);
    }
}

// The same 30 m/s drop costs an unprepared vehicle its tank, so the raised resistance is the only
// difference that can keep both parts.
TEST(GroundImpacts, APartSturdierThanTheImpactIsKept) {
    Drop d(TankUnderProbe(), 30.0, 0.3, [](GameObject& v) {
        for (engine::Transform* child : v.transform().children()) child->gameObject().GetComponent<Part>()->collisionResistance = 2.0f;
    });
    d.UntilContact();
    ASSERT_FALSE(d.destroyed());
    EXPECT_EQ(d.vehicle->transform().childCount(), 2);
}

TEST(GroundImpacts, ALostPartIsAnnouncedAndTheVehicleRecentredOnWhatIsLeft) {
    Drop d(TankUnderProbe(), 30.0);
    d.UntilContact();
    ASSERT_FALSE(d.destroyed());
    ASSERT_EQ(d.vehicle->transform().childCount(), 1);
    EXPECT_NE(std::find(d.f.texts.begin(), d.f.texts.end(), "Tank shown fadetext.destroyed"), d.f.texts.end());
    const engine::Transform& probe = d.vehicle->transform().GetChild(0);
    EXPECT_EQ(probe.gameObject().name(), "Probe");
    // The probe was built 2 m above the tank. A local position of zero therefore shows that the
    // root moved up to the probe, not that the probe dropped to the old root.
    EXPECT_LT(probe.localPosition().magnitude(), 1e-4f) << "the root stands on the probe";
    // The probe's link to id 2 has to go with the tank, or it would name a part that no longer
    // exists.
    EXPECT_TRUE(probe.gameObject().GetComponent<Part>()->id_connected.empty());
}

TEST(VehicleBody, BelowTheVoidTheFocusedVehicleIsLostWithItsCause) {
    test::FlightScene f{test::MakeTestCatalogue()};
    const double r = f.Body("Earth").OceanRadius - 301.0;
    // A Ref rather than a reference, because the vehicle may already be gone when Start returns.
    engine::Ref<GameObject> v = &f.Vehicle(OneProbe(), f.Record(4, "Earth", "Suborbit", {r, 0.0, 0.0}, {}), true);
    // No step is taken: Start alone has to notice the depth, report the loss, remove the record
    // and save once.
    f.Start();
    EXPECT_TRUE(!v.get() || v->isBeingDestroyed());
    EXPECT_EQ(f.losses, std::vector<std::string>{"void"});
    EXPECT_EQ(f.removed, std::vector<int32_t>{4});
    EXPECT_EQ(f.saves, 1);
}

TEST(VehicleBody, LosingThePartThatJoinedTwoHalvesSplitsTheVehicleIntoTwoRecentredOnes) {
    test::FlightScene f{test::MakeTestCatalogue()};
    const double r = f.Body("Earth").OceanRadius + 100000.0;
    // A chain of ids 1 - 2 - 3 in which only the tank joins the probes; neither probe lists the
    // other.
    SavedRocket design = Design({test::Record("Probe", 1, {2}, {0.0f, 2.0f, 0.0f}), test::Record("Tank", 2, {1, 3}, {}),
                                 test::Record("Probe", 3, {2}, {0.0f, -2.0f, 0.0f})});
    GameObject& v = f.Vehicle(design, f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, 2300.0}), true);
    f.Start();
    PartGravity& body = *v.GetComponent<PartGravity>();
    // World positions are taken before the loss, since the split gives the vehicles new roots and
    // changes their child lists.
    const engine::Vector3 top = v.transform().GetChild(0).position();
    const engine::Vector3 bottom = v.transform().GetChild(2).position();
    Part& tank = *v.transform().GetChild(1).gameObject().GetComponent<Part>();
    // Calls the part loss directly, so the test depends on no impact speed.
    body.TinyCollision(tank, "spacecraft", tank.transform().position());
    std::vector<GameObject*> vehicles;
    // The container may hold other objects, so only children with a PartGravity count as vehicles.
    for (engine::Transform* child : f.objects.spacecrafts->transform().children())
        if (child->gameObject().GetComponent<PartGravity>()) vehicles.push_back(&child->gameObject());
    ASSERT_EQ(vehicles.size(), 2u);
    for (GameObject* craft : vehicles) {
        ASSERT_EQ(craft->transform().childCount(), 1) << craft->name();
        const engine::Transform& probe = craft->transform().GetChild(0);
        EXPECT_LT(probe.localPosition().magnitude(), 1e-3f) << craft->name() << " is re-centred on its part";
        const engine::Vector3 at = craft->transform().position();
        // Either half may be the one that keeps the original object, so each is compared with the
        // nearer of the two old positions.
        EXPECT_LT(std::min((at - top).magnitude(), (at - bottom).magnitude()), 1e-3f) << "parts keep their places";
    }
    // The original object lives on as one of the halves, and a split is not reported as a loss.
    EXPECT_FALSE(v.isBeingDestroyed());
    EXPECT_TRUE(f.losses.empty());
}

TEST(VehicleBody, LosingTheLastCommandPartDestroysTheVehicleWithTheCause) {
    test::FlightScene f{test::MakeTestCatalogue()};
    const double r = f.Body("Earth").OceanRadius + 100000.0;
    GameObject& v = f.Vehicle(TankUnderProbe(), f.Record(2, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, 2300.0}), true);
    f.Start();
    PartGravity& body = *v.GetComponent<PartGravity>();
    // mainPart is the probe here. The tank would still be left after its loss, but it cannot
    // command a vehicle.
    Part& probe = *body.mainPart->gameObject().GetComponent<Part>();
    body.TinyCollision(probe, "spacecraft", probe.transform().position());
    EXPECT_TRUE(v.isBeingDestroyed());
    EXPECT_EQ(f.losses, std::vector<std::string>{"spacecraft"});
}

TEST(VehicleBody, LandingAfterAFlightIsAnnouncedOnce) {
    // A sturdy two-part vehicle dropped from 60 m: more than 150 frames of falling faster than 2 m/s.
    Drop d(TankUnderProbe(), 0.0, 60.0, [](GameObject& v) {
        // With gravity near 9.8 m/s², a 60 m fall ends at about 34 m/s, more than the 30 m/s that
        // costs an unprepared vehicle its tank.
        for (engine::Transform* child : v.transform().children()) child->gameObject().GetComponent<Part>()->collisionResistance = 10.0f;
    });
    d.f.Start();
    // The fall takes roughly 3.5 s, about 175 steps of 0.02 s, so 400 steps leave ample room and
    // still end the loop if it never lands.
    for (int i = 0; i < 400 && !d.destroyed() && !d.body().hasLanded; ++i) d.f.Step();
    ASSERT_FALSE(d.destroyed());
    ASSERT_TRUE(d.body().hasLanded);
    // Two more seconds at rest would reveal a landing that is announced again on later steps.
    d.f.RunFor(2.0);
    ASSERT_FALSE(d.destroyed());
    const std::string landed = "mission.landed planets.Earth.displayname";
    EXPECT_EQ(std::count(d.f.texts.begin(), d.f.texts.end(), landed), 1);
    EXPECT_EQ(std::count(d.body().accomplishments->begin(), d.body().accomplishments->end(), "land_Earth"), 1);
    EXPECT_EQ(d.vehicle->transform().childCount(), 2);
}

// Three equal masses at y = 0, 1 and 2 balance at (0 + 1 + 2) / 3 = 1.
TEST(VehicleBody, CentreOfMassOfThreeEqualPartsAndNoneInDockingControl) {
    test::FlightScene f{test::MakeTestCatalogue()};
    const double r = f.Body("Earth").OceanRadius + 100000.0;
    SavedRocket design = Design({test::Record("Hub", 1, {2}, {0.0f, 0.0f, 0.0f}), test::Record("Hub", 2, {1, 3}, {0.0f, 1.0f, 0.0f}),
                                 test::Record("Hub", 3, {2}, {0.0f, 2.0f, 0.0f})});
    GameObject& v = f.Vehicle(design, f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, 2300.0}), true);
    f.Step();
    const engine::Rigidbody& rb = *v.GetComponent<PartGravity>()->rb;
    EXPECT_NEAR(rb.centerOfMass().y, 1.0f, 1e-6f);
    EXPECT_NEAR(rb.mass(), 30.0f, 1e-4f);
    // In this mode the body must keep its last centre of mass even though a part moves.
    RocketController::ControlMode = RocketController::ControlModes::RCS;
    v.transform().GetChild(2).setLocalPosition({0.0f, 5.0f, 0.0f});
    f.Step();
    EXPECT_NEAR(rb.centerOfMass().y, 1.0f, 1e-6f) << "left where it was";
    RocketController::ControlMode = RocketController::ControlModes::Normal;
    f.Step();
    // Back in normal mode the moved part counts: (0 + 1 + 5) / 3 = 2.
    EXPECT_NEAR(rb.centerOfMass().y, 2.0f, 1e-6f);
}

// Re-centring a vehicle on one of its parts (as entering docking control does on the port) moves
// its root, not its motion: a twin flying beside it in free fall keeps the same velocity. Between
// two physics steps the step's gravity is already in the frame's velocity, and a re-centring
// that dropped it gave the vehicle a push of one step's gravity (0.13 m/s in a low orbit).
TEST(VehicleBody, RecentringOnAPartLeavesTheVehicleFallingWithItsTwin) {
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& earth = f.Body("Earth");
    const double r = earth.OceanRadius + 150000.0;
    const DoubleVector3 v{0.0, 0.0, test::CircularSpeed(earth, r)};
    // The twin shares the velocity and flies 30 m away, close enough for gravity to act on both
    // almost alike.
    GameObject& twin = f.Vehicle(TankUnderProbe(), f.Record(1, "Earth", "Orbit", {r, 0.0, 30.0}, v), false);
    GameObject& craft = f.Vehicle(TankUnderProbe(), f.Record(2, "Earth", "Orbit", {r, 0.0, 0.0}, v), true);
    f.Start();
    f.Step(5);
    PartGravity& body = *craft.GetComponent<PartGravity>();
    const PartGravity& other = *twin.GetComponent<PartGravity>();
    // Subtracting the twin's velocity cancels the orbital motion, which changes direction all the
    // time and would hide a small push.
    const DoubleVector3 before = body.totalVelocity - other.totalVelocity;
    EXPECT_LT(before.magnitude(), 1e-3) << "falling together";
    const engine::Vector3 top = craft.transform().GetChild(0).position();
    body.CenterObject(craft.transform().GetChild(0));
    EXPECT_LT((craft.transform().position() - top).magnitude(), 1e-3f) << "the root moved to the part";
    f.Step(50);
    const DoubleVector3 after = body.totalVelocity - other.totalVelocity;
    // The limit of 0.005 m/s lies far below the 0.13 m/s push of one lost gravity step, yet leaves
    // room for the slightly different gravity at the two places.
    EXPECT_LT(after.magnitude(), 5e-3) << "apart at " << after.x << ", " << after.y << ", " << after.z << " m/s";
}

TEST(VehicleBody, LeavingTheAirEveryTimeCountsAndAStableOrbitIsAnnounced) {
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& earth = f.Body("Earth");
    const double r = earth.OceanRadius + 100000.0;
    // Circular speed at this radius keeps the height constant, so the vehicle stays out of the air
    // and its orbit counts as stable.
    GameObject& v = f.Vehicle(OneProbe(), f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, test::CircularSpeed(earth, r)}), true);
    PartGravity& body = *v.GetComponent<PartGravity>();
    f.Start();
    body.inAtmosphereLastFrame = true;  // as if it had just climbed out
    f.Step();
    EXPECT_EQ(std::count(body.accomplishments->begin(), body.accomplishments->end(), "reach_space"), 1);
    EXPECT_EQ(std::count(body.accomplishments->begin(), body.accomplishments->end(), "stable_orbit"), 1);
    EXPECT_NE(std::find(f.texts.begin(), f.texts.end(), "fadetext.lefttheatmosphere"), f.texts.end());
    EXPECT_NE(std::find(f.texts.begin(), f.texts.end(), "fadetext.stableorbit"), f.texts.end());
    // Faking a second climb separates the two rules: reach_space is added each time, giving 2,
    // while stable_orbit stays at 1.
    body.inAtmosphereLastFrame = true;
    f.Step();
    EXPECT_EQ(std::count(body.accomplishments->begin(), body.accomplishments->end(), "reach_space"), 2);
    EXPECT_EQ(std::count(body.accomplishments->begin(), body.accomplishments->end(), "stable_orbit"), 1);
}

}  // namespace
}  // namespace orvanta

namespace orvanta {
namespace {

TEST(VehicleBody, HeightAboveTheTerrainIsMeasuredBelow3000MetresOnly) {
    struct Case {
        double height;  // m of the lowest part above the pad, which stands 100 m above the sea
        bool found;
    };
    // The pad's own 100 m matter: 2850 m above it is about 2950 m above the sea, and 2950 m is
    // about 3050 m. The last case is thus still under 3000 m over the ground, but no longer over
    // the sea.
    for (const Case c : {Case{200.0, true}, Case{2850.0, true}, Case{2950.0, false}}) {
        Drop d(TankUnderProbe(), 0.0, c.height);
        d.f.Start();
        // Height refers to the root, not the lowest part. At 200 m with a lowest point of -1 the
        // expected value is 201.
        const float expected = static_cast<float>(c.height - LowestPoint(*d.vehicle, d.up));
        if (c.found) {
            EXPECT_NEAR(d.body().Height, expected, 0.5f) << c.height;
            EXPECT_NEAR(d.body().Altitude - d.body().Height, 100.0f, 1.0f) << "the pad stands 100 m above the sea";
        } else {
            // Infinity stands for a height that was not measured, so code that compares it with a
            // limit sees the ground as far away.
            EXPECT_TRUE(std::isinf(d.body().Height)) << c.height;
        }
    }
}

}  // namespace
}  // namespace orvanta
