// The flight display: fuel and heat gauges, the warning beep, the target panel and its arrow,
// the explosions, the camera shake and the flight sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/control/CameraShake.h"
#include "game/control/FlightCamera.h"
#include "game/control/FlightDisplay.h"
#include "game/control/FlightEffects.h"
#include "game/flight/ControlState.h"
#include "game/flight/EngineParts.h"
#include "game/flight/PartBehaviours.h"
#include "game/flight/RocketSoundEffectManager.h"
#include "game/flight/StagePlan.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "tests/game/flight/FlightFixture.h"

namespace orvanta {
namespace {

using engine::Vector3;

constexpr const char* kSite = kDefaultLaunchSite;

// The launched chaser (two liquid tanks and one thruster tank) with its display.
struct DisplayScene {
    // Members initialise in the order they are declared, so the scene must stand first: root is
    // launched from it and display is then looked up in its world. Moving either above it would
    // use a scene that does not exist yet.
    test::FlightScene f;
    engine::GameObject& root = f.Launch("Docking Chaser", kSite);
    FlightDisplay& display = *f.world.FindObjectOfType<FlightDisplay>();

    // Looks only at the direct children of the vehicle's root and returns them in child order.
    // Nodes with typeOfTank unset are passed over, as is a tank whose formula differs from the one
    // asked for.
    std::vector<pipeManager*> Tanks(const std::string& formula) {
        std::vector<pipeManager*> tanks;
        for (engine::Transform* child : root.transform().children())
            if (auto* node = child->gameObject().GetComponent<pipeManager>();
                node && node->typeOfTank && node->fluidContent.chemical_formula == formula)
                tanks.push_back(node);
        return tanks;
    }
    // The part's actualVolume is taken as the full content, so a volume set to 0.4 times this
    // value means a tank 40 % full whatever its size.
    static float Capacity(const pipeManager& node) { return node.gameObject().GetComponent<Part>()->actualVolume; }
    FlightDisplay::FuelIndicator& Gauge(FlightDisplay::Fuel g) {
        return g == FlightDisplay::Liquid ? display.LiquidFuelInd : g == FlightDisplay::Solid ? display.SolidFuelInd : display.RCSFuelInd;
    }
    // An empty reference counts as hidden, so the tests can ask about a panel element without
    // checking first that it exists.
    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o.get() && o->activeSelf(); }
};

TEST(FuelGauges, HiddenWhileTheTanksAreFullShownAsSoonAsTheyDrainCountingOnlyTanksInUse) {
    DisplayScene s;
    const std::vector<pipeManager*> liquid = s.Tanks("C"), rcs = s.Tanks("N2H4");
    ASSERT_EQ(liquid.size(), 2u);
    ASSERT_EQ(rcs.size(), 1u);
    s.f.Step(2);
    for (auto g : {FlightDisplay::Liquid, FlightDisplay::Solid, FlightDisplay::RCS})
        EXPECT_FALSE(s.Shown(s.Gauge(g).root)) << "gauge " << g << " at launch";

    // One liquid tank at 40 %: the full one is not counted, so the gauge reads 40 %.
    pipeManager& first = *liquid[0];
    // The tank left full is what makes this case telling: were it counted, two tanks of equal size
    // would read (0.4 + 1.0) / 2 = 70 %.
    first.fluidContent.volume = 0.4f * DisplayScene::Capacity(first);
    s.f.Step();
    ASSERT_TRUE(s.Shown(s.display.LiquidFuelInd.root));
    EXPECT_EQ(s.display.LiquidFuelInd.percent->text(), "40%");
    EXPECT_NEAR(s.display.LiquidFuelInd.fill->fillAmount(), 0.4f, 1e-5f);
    EXPECT_EQ(s.display.LiquidFuelInd.fill->color(), engine::Color::white());
    // The thruster tank was not touched, so draining one group must leave the gauge of another
    // hidden.
    EXPECT_FALSE(s.Shown(s.display.RCSFuelInd.root));

    // Both in use: contents over capacities of the two.
    pipeManager& second = *liquid[1];
    second.fluidContent.volume = 0.1f * DisplayScene::Capacity(second);
    s.f.Step();
    // The shares are weighted by capacity and not simply averaged. With equal tanks it comes to
    // (0.4 + 0.1) / 2 = 25 %; with unequal ones the larger tank pulls the figure towards its own
    // share.
    const float expected = (0.4f * DisplayScene::Capacity(first) + 0.1f * DisplayScene::Capacity(second)) /
                           (DisplayScene::Capacity(first) + DisplayScene::Capacity(second));
    EXPECT_NEAR(s.display.LiquidFuelInd.fill->fillAmount(), expected, 1e-5f);
    EXPECT_EQ(s.display.LiquidFuelInd.percent->text(), std::to_string(static_cast<int>(std::lround(expected * 100.0f))) + "%");

    // Below a fifth the liquid gauge turns red.
    first.fluidContent.volume = 0.15f * DisplayScene::Capacity(first);
    // With both tanks at 15 % the group reads 0.15 whatever the two capacities are, which is
    // surely below the fifth.
    second.fluidContent.volume = 0.15f * DisplayScene::Capacity(second);
    s.f.Step();
    EXPECT_EQ(s.display.LiquidFuelInd.fill->color(), engine::Color(0.9098f, 0.0666f, 0.1372f, 1.0f));
}

TEST(FuelGauges, TheWarningBeepsOnceWhenAGroupRunsDry) {
    for (const char* formula : {"C", "N2H4"}) {
        SCOPED_TRACE(formula);
        // Each propellant gets a scene of its own, so a beep or an empty tank from the first round
        // cannot affect the second.
        DisplayScene s;
        engine::AudioSource& beep = *s.display.rsem->BeepWarn;
        std::vector<pipeManager*> tanks = s.Tanks(formula);
        // The group has to be seen holding propellant first, as the beep belongs to the change
        // from some to none. Half full also puts every tank of the group in use.
        for (pipeManager* t : tanks) t->fluidContent.volume = 0.5f * DisplayScene::Capacity(*t);
        s.f.Step(3);
        EXPECT_FALSE(beep.isPlaying()) << "no beep while the tanks hold propellant";
        for (pipeManager* t : tanks) t->fluidContent.volume = 0.0f;
        s.f.Step();
        EXPECT_TRUE(beep.isPlaying()) << "the frame the group ran dry";
        // The sound is silenced by hand, so if it plays at any time in the next 20 frames it must
        // have been started again. Left running, the first beep could not be told from a second
        // one.
        beep.Stop();
        s.f.Step(20);
        EXPECT_FALSE(beep.isPlaying()) << "only once";
        const FlightDisplay::FuelIndicator& gauge = std::string(formula) == "C" ? s.display.LiquidFuelInd : s.display.RCSFuelInd;
        EXPECT_FALSE(s.Shown(gauge.root));
    }
}

// The thrusters themselves burn their tank dry in docking control: the gauge shows while it
// drains, the warning beeps in the one frame the group goes below a thousandth, and never again.
TEST(FuelGauges, ThrustersBurningTheirTankDryBeepOnce) {
    DisplayScene s;
    engine::AudioSource& beep = *s.display.rsem->BeepWarn;
    const std::vector<pipeManager*> tanks = s.Tanks("N2H4");
    ASSERT_EQ(tanks.size(), 1u);
    pipeManager& tank = *tanks[0];
    const float capacity = DisplayScene::Capacity(tank);
    // Starting at 2 % keeps the burn short while leaving the content well above the thousandth at
    // which the warning is due, so the loop below sees the frames before and after it.
    tank.fluidContent.volume = 0.02f * capacity;
    RCS* thruster = nullptr;
    for (engine::Transform* child : s.root.transform().children())
        if (auto* rcs = child->gameObject().GetComponent<RCS>()) thruster = rcs;
    ASSERT_NE(thruster, nullptr);
    s.f.Step(2);
    RocketControllerState::ControlMode = RocketControllerState::ControlModes::RCS;
    // The command points along the forward axis of a thruster the vehicle really has, so there is
    // one placed to answer it. The search above keeps the last thruster it meets; any of them
    // would serve.
    RocketControllerState::MovingDir = thruster->transform().forward();
    engine::AudioSource& hiss = *s.display.rsem->RCSSound;
    int beeps = 0, framesShown = 0, frame = 0, framesHissing = 0;
    // The loop runs on to a hundred-thousandth of the capacity, a hundred times below the
    // warning's threshold, so the beep falls inside it. The cap of 6000 frames, two minutes at
    // 0.02 s each, ends the test if the tank never drains.
    for (; frame < 6000 && tank.fluidContent.volume > 1e-5f * capacity; ++frame) {
        s.f.Step();
        if (s.Shown(s.display.RCSFuelInd.root)) ++framesShown;
        if (hiss.isPlaying()) ++framesHissing;
        if (beep.isPlaying()) {
            ++beeps;
            // Stopping the sound at once makes the count one of starts. Otherwise a single beep
            // lasting several frames would be counted once for each of them.
            beep.Stop();
        }
    }
    // These frames have no loop watching them, so one last look at the sound catches a late second
    // beep.
    s.f.Step(20);
    if (beep.isPlaying()) ++beeps;
    RocketControllerState::MovingDir = Vector3::zero();
    EXPECT_LT(tank.fluidContent.volume, 1e-5f * capacity) << "the thrusters drained the tank in " << frame << " frames";
    EXPECT_GT(framesShown, 0) << "the gauge showed while the tank drained";
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(s.Shown(s.display.RCSFuelInd.root));
    EXPECT_GT(framesHissing, 0) << "the thrusters' hiss while they fire";
    EXPECT_FALSE(hiss.isPlaying()) << "and silence once the tank is dry";
}

TEST(HeatGauge, ShownFromThreeTenthsOfThePartsLimitOrangeThenRedNamingThePart) {
    struct Case {
        float ratio;
        bool shown, red;
    };
    // The ratios lie well to either side of the limits: 0.2 is under the three tenths, 0.5 is
    // shown in orange and 0.9 in red. Just where orange turns to red is not pinned down here.
    for (const Case c : {Case{0.2f, false, false}, Case{0.5f, true, false}, Case{0.9f, true, true}}) {
        SCOPED_TRACE(c.ratio);
        DisplayScene s;
        Part& part = *s.root.transform().GetChild(0).gameObject().GetComponent<Part>();
        // The temperature is set as a share of this part's own limit, so the same share is what
        // the gauge's fill must show.
        part.temperature = c.ratio * part.maximumTemperature;
        s.f.Step();
        ASSERT_EQ(s.Shown(s.display.HeatInd.root), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(s.display.HeatInd.fill->fillAmount(), c.ratio, 1e-5f);
        EXPECT_EQ(s.display.HeatInd.fill->color(),
                  c.red ? engine::Color(0.9098f, 0.0666f, 0.1372f, 1.0f) : engine::Color(1.0f, 0.327f, 0.0f, 1.0f));
        EXPECT_EQ(s.display.HeatInd.partName->text(), part.displayName);
    }
}

// A direction `degrees` off the camera's axis, turned `roll` degrees about it from straight right.
Vector3 OffAxis(float degrees, float roll) {
    // In camera space x is right, y is up and z is the view axis. The result has length one, so
    // callers multiply it by a distance: 40 degrees with roll 0 gives (0.643, 0, 0.766), and with
    // roll 90 the 0.643 moves to y.
    const float t = degrees * engine::Mathf::Deg2Rad, r = roll * engine::Mathf::Deg2Rad;
    return {std::sin(t) * std::cos(r), std::sin(t) * std::sin(r), std::cos(t)};
}

// The re-entry light: nothing up to 700 m/s, full at 1400 m/s in the thick air, a thinner air
// needing more speed (none at all above it); it shines against the flight.
TEST(ReentryLight, GrowsFrom700To1400MetresPerSecondInThickAirAndShinesAgainstTheFlight) {
    struct Case {
        float speed;  // m/s relative to the planet
        float at;     // depth in the air
        float share;  // of the brightest
    };
    // At depth 1 the speed 1050 m/s lies halfway from 700 to 1400 and gives half the light. At
    // depth 0.1 the same half takes 2100 m/s, twice the speed, and 1400 m/s, full before, gives
    // nothing.
    const Case cases[] = {{600.0f, 1.0f, 0.0f},  {700.0f, 1.0f, 0.0f},   {1050.0f, 1.0f, 0.5f}, {1400.0f, 1.0f, 1.0f},
                          {3000.0f, 1.0f, 1.0f}, {1400.0f, 0.1f, 0.0f},  {2100.0f, 0.1f, 0.5f}, {5000.0f, 0.0f, 0.0f}};
    DisplayScene s;
    s.f.Step();
    PartGravity& body = *s.root.GetComponent<PartGravity>();
    engine::Light& light = *s.display.ReentryLight;
    // A slanting path, so that a light pointing straight up or down would fail the angle check.
    const Vector3 along = Vector3(0.3f, -1.0f, 0.2f).normalized();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s at " << c.at);
        body.totalVelocity = engine::DoubleVector3(along * c.speed);
        body.AT = c.at;
        // Only the display is updated, with no step of the world in between, so it reads the speed
        // and air depth just set by hand before the flight code can change them.
        s.display.Update();
        EXPECT_NEAR(light.intensity, c.share * FlightDisplay::kReentryLightMax, 1e-4f);
        EXPECT_EQ(light.enabled(), c.share > 0.0f);
        // The direction is checked in the dark cases too: the light is kept turned against the
        // flight even while it is switched off.
        EXPECT_LT(Vector3::Angle(light.transform().forward(), -along), 0.1f);
    }
}

// The blue veil over the view while the camera is under the home planet's sea, in the rocket view.
TEST(Underwater, TheVeilShowsWhileTheCameraIsBelowTheSeaInTheRocketViewOnly) {
    DisplayScene s;
    s.f.Step();
    engine::GameObject& veil = *s.display.UnderwaterOverlay;
    EXPECT_EQ(veil.transform().GetSiblingIndex(), 0) << "under every other control";
    engine::GameObject& earth = s.f.Planet("Earth");
    const double sea = s.f.Body("Earth").OceanRadius;
    engine::Transform& camera = s.f.objects.camera->transform();
    // The camera is moved along the line from the planet's centre through where it stood, so its
    // distance from the centre alone decides whether it is under the sea.
    const Vector3 up = (camera.position() - earth.transform().position()).normalized();
    struct Case {
        double depth;  // m below the sea
        RocketController::ViewModes view;
        bool shown;
    };
    for (const Case c : {Case{20.0, RocketController::ViewModes::Rocket, true}, Case{-20.0, RocketController::ViewModes::Rocket, false},
                         Case{20.0, RocketController::ViewModes::Map, false}}) {
        SCOPED_TRACE(c.depth);
        RocketController::ViewMode = c.view;
        // A positive depth puts the camera below the sea's radius and a negative one above it: -20
        // stands 20 m over the surface. Updating the display alone afterwards keeps a camera rig
        // from moving the camera back first.
        camera.setPosition(earth.transform().position() + up * static_cast<float>(sea - c.depth));
        s.display.Update();
        EXPECT_EQ(veil.activeSelf(), c.shown);
    }
    // The view mode is static and outlives this scene, so it is put back for whatever runs next.
    RocketController::ViewMode = RocketController::ViewModes::Rocket;
}

TEST(TargetArrow, ShownFortyDegreesOffTheAxisNotThirtyPointingAndPushedOutTowardsTheTarget) {
    for (float roll : {0.0f, 90.0f, 135.0f, -60.0f}) {
        SCOPED_TRACE(roll);
        EXPECT_FALSE(FlightDisplay::Arrow(OffAxis(30.0f, roll) * 250.0f).shown);
        const FlightDisplay::ArrowPlacement a = FlightDisplay::Arrow(OffAxis(40.0f, roll) * 250.0f);
        ASSERT_TRUE(a.shown);
        // Points along the screen direction of the target: its angle from "right" is the roll.
        EXPECT_NEAR(std::remainder(a.angle - roll, 360.0f), 0.0f, 1e-3f);
        // The arrow's distance from the centre grows with the angle off the axis: at 40 degrees it
        // is 400 * (1 - 0.766), about 93.6 px, and the roll then splits it into right and up.
        const float reach = 400.0f * (1.0f - std::cos(40.0f * engine::Mathf::Deg2Rad));
        EXPECT_NEAR(a.offset.x, reach * std::cos(roll * engine::Mathf::Deg2Rad), 1e-2f);
        EXPECT_NEAR(a.offset.y, reach * std::sin(roll * engine::Mathf::Deg2Rad), 1e-2f);
    }
    // Behind the camera the arrow goes no further than 400 px.
    EXPECT_NEAR(FlightDisplay::Arrow({0.0f, -1.0f, -1.0f}).offset.magnitude(), 400.0f, 1e-3f);
}

// A spacecraft target known only by its record, `degrees` off the flight camera's axis.
void PlaceTarget(DisplayScene& s, float degrees, float distance) {
    const engine::Camera& camera = *s.f.objects.camera;
    const Vector3 direction = camera.transform().TransformDirection(OffAxis(degrees, 30.0f));
    const Vector3 at = camera.transform().position() + direction * distance;
    const PartGravity& body = *s.root.GetComponent<PartGravity>();
    // The record holds its place in the planet's coordinates in double precision, while the scene
    // works in floats. The target's offset from the vehicle in the scene is therefore added to the
    // vehicle's own position about the planet.
    SpaceCrafts record = test::FlightScene::Record(7, "Earth", "Landed", body.position + engine::DoubleVector3(at - s.root.transform().position()), {});
    // The list is emptied first, so the record with number 7 is the only one the display can find.
    s.f.objects.hidden->AllSpacecrafts.clear();
    s.f.objects.hidden->AllSpacecrafts.push_back(record);
    RocketController::DockingToID = 7;
    RocketController::DockingToName = "Target";
}

TEST(TargetPanel, ASpacecraftTargetShowsItsDistanceMarkerAndTheArrowWhenFarOffTheAxis) {
    struct Case {
        float degrees;
        bool arrow;
    };
    for (const Case c : {Case{40.0f, true}, Case{30.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        DisplayScene s;
        s.f.Step();
        PlaceTarget(s, c.degrees, 600.0f);
        s.f.Step();
        ASSERT_TRUE(s.Shown(s.display.DockingUI.root));
        EXPECT_TRUE(s.Shown(s.display.DockingUI.distance));
        EXPECT_TRUE(s.Shown(s.display.DockingUI.marker)) << "in front of the camera";
        EXPECT_EQ(s.Shown(s.display.DockingUI.arrow), c.arrow);
        EXPECT_EQ(s.display.DockingUI.name->text(), "Target");
        // The target stands 600 m from the camera, but the panel gives the distance from the
        // vehicle, so the expected figure is measured anew from the vehicle's root. The camera's
        // place is read after the step, as the display saw it.
        const float d = Vector3::Distance(s.root.transform().position(),
                                          s.f.objects.camera->transform().position() +
                                              s.f.objects.camera->transform().TransformDirection(OffAxis(c.degrees, 30.0f)) * 600.0f);
        EXPECT_EQ(s.display.DockingUI.distanceText->text(), std::to_string(static_cast<int>(std::lround(d))) + "m");
        EXPECT_TRUE(s.f.targetsUnset.empty());
    }
}

TEST(TargetPanel, ClearedSilentlyWhenItIsTheVehicleItselfOrCannotBeFound) {
    for (int32_t id : {1, 42}) {  // the launched vehicle is spacecraft 1
        SCOPED_TRACE(id);
        DisplayScene s;
        s.f.objects.hidden->AllSpacecrafts.clear();
        RocketController::DockingToID = id;
        s.f.Step();
        // Comparing the whole list proves that the target was dropped exactly once and with the
        // flag false, the silent way.
        EXPECT_EQ(s.f.targetsUnset, std::vector<bool>{false});
        EXPECT_EQ(RocketController::DockingToID, RocketController::kNoTarget);
        // The target is cleared during the first frame; the panel and its arrow are looked at
        // after one more.
        s.f.Step();
        EXPECT_FALSE(s.Shown(s.display.DockingUI.root));
        EXPECT_FALSE(s.Shown(s.display.DockingUI.arrow));
    }
}

TEST(TargetPanel, APlanetTargetShowsItsNameWithoutDistanceOrMarker) {
    DisplayScene s;
    // One reserved number stands for a planet as target, so it does not say which one; the text on
    // the panel comes from DockingToName.
    RocketController::DockingToID = RocketController::kPlanetTarget;
    RocketController::DockingToName = "Moon";
    s.f.Step();
    EXPECT_TRUE(s.Shown(s.display.DockingUI.root));
    EXPECT_FALSE(s.Shown(s.display.DockingUI.distance));
    EXPECT_FALSE(s.Shown(s.display.DockingUI.marker));
    EXPECT_EQ(s.display.DockingUI.name->text(), "Moon");
    EXPECT_TRUE(s.f.targetsUnset.empty());
}

// The halves show the rounding: 0.5 m gives 0 and 2.5 km gives 2, where rounding halves away from
// zero would give 1 and 3.
TEST(DistanceText, MetresBelowAKilometreKilometresFromThereRoundedHalfToEven) {
    EXPECT_EQ(FlightDisplay::DistanceText(532.4f), "532m");
    EXPECT_EQ(FlightDisplay::DistanceText(0.5f), "0m");
    EXPECT_EQ(FlightDisplay::DistanceText(999.0f), "999m");
    EXPECT_EQ(FlightDisplay::DistanceText(2500.0f), "2Km");
    EXPECT_EQ(FlightDisplay::DistanceText(12600.0f), "13Km");
}

int ParticlesUnder(const engine::Transform& effect) {
    int n = 0;
    for (const engine::ParticleSystem* p : effect.gameObject().GetComponentsInChildren<engine::ParticleSystem>()) n += p->particleCount();
    return n;
}

TEST(Explosions, TheCrashSpawnsAtTheSlotsPositionSizedByTheVehicleShakesAndIsGoneLater) {
    struct Case {
        bool fuelled;
        const char* kind;
    };
    for (const Case c : {Case{true, "Explosion"}, Case{false, "MiniExplosion"}}) {
        SCOPED_TRACE(c.kind);
        DisplayScene s;
        // Whether there is propellant left decides the kind of explosion, so the second case
        // empties every tank of both groups before the crash.
        if (!c.fuelled)
            for (const char* formula : {"C", "N2H4"})
                for (pipeManager* t : s.Tanks(formula)) t->fluidContent.volume = 0.0f;
        s.f.Step();
        const PartGravity& body = *s.root.GetComponent<PartGravity>();
        const Vector3 at = s.root.transform().position() + Vector3(1.0f, 2.0f, 3.0f);
        ASSERT_TRUE(RocketManagement::controlHooks.explosion);
        // The crash is reported through the hook, as the flight code would do it, so no real
        // impact has to be flown.
        RocketManagement::controlHooks.explosion(at);
        engine::GameObject* container = s.f.world.Find(FlightEffects::kContainerName);
        ASSERT_NE(container, nullptr);
        engine::Transform& explosions = container->transform().GetChild(0);
        ASSERT_EQ(explosions.childCount(), 1);
        engine::Transform& effect = explosions.GetChild(0);
        EXPECT_EQ(effect.gameObject().name(), c.kind);
        EXPECT_EQ(effect.position(), at);
        float mass = 0.0f;  // kg, the parts' own
        for (engine::Transform* child : s.root.transform().children()) mass += child->gameObject().GetComponent<Part>()->actualMass;
        ASSERT_GT(mass, 0.0f);
        // The scale is one for each 3000 kg, so 6000 kg gives 2. The tolerance is a ten-thousandth
        // of the expected scale, because the mass is a sum of floats.
        EXPECT_NEAR(effect.localScale().x, mass / 3000.0f, 1e-4f * mass / 3000.0f);
        EXPECT_LT(Vector3::Angle(effect.up(), body.position.normalized().toVector3()), 0.1f) << "upright over the planet";
        EXPECT_GT(ParticlesUnder(effect), 0) << "flame and smoke";
        // No frame has passed since the hook was called, so the shake has not begun to die away
        // and still has its full starting value.
        EXPECT_FLOAT_EQ(s.display.CameraShakeComponent->shakeAmount, 10.0f);
        s.f.RunFor(FlightEffects::kEffectSeconds + 0.1);
        EXPECT_EQ(explosions.childCount(), 0);
    }
}

// A splash grows with what hits the water: its linear size goes with the cube root of the mass,
// one at the reference mass, held between a probe's and a heavy stage's.
TEST(Splash, ItsSizeFollowsTheCubeRootOfTheMassWithinLimits) {
    struct Case {
        float mass;   // kg
        float scale;  // the effect's and its sprays' size factor
    };
    // An eighth of 3000 kg gives half the size and eight times gives double. For 10 kg the cube
    // root would be about 0.15 and for 1e7 kg about 14.9, so these are held at 0.25 and 4; a mass
    // of zero also gets the smallest size.
    const Case cases[] = {{3000.0f, 1.0f}, {375.0f, 0.5f}, {24000.0f, 2.0f}, {10.0f, 0.25f}, {1e7f, 4.0f}, {0.0f, 0.25f}};
    DisplayScene s;
    FlightEffects& effects = *s.f.world.FindObjectOfType<FlightEffects>();
    const Vector3 at = s.root.transform().position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        effects.SpawnSplash(at, Vector3::up(), c.mass);
        engine::Transform& splashes = effects.Splashes();
        ASSERT_EQ(splashes.childCount(), 1);
        engine::Transform& splash = splashes.GetChild(0);
        EXPECT_NEAR(splash.localScale().x, c.scale, 1e-5f);
        ASSERT_GT(splash.childCount(), 0);
        EXPECT_NEAR(splash.GetChild(0).localScale().x, c.scale, 1e-5f) << "the spray scales with it";
        // The splash is removed and given a frame to go, so the next case again finds exactly one
        // child.
        s.f.world.Destroy(splash.gameObject());
        s.f.Step();
    }
}

TEST(Explosions, SmallOnesStopWhenMoreThanTenAreAlive) {
    DisplayScene s;
    const Vector3 at = s.root.transform().position();
    for (int i = 0; i < 15; ++i) RocketManagement::controlHooks.smallExplosion(at + Vector3(static_cast<float>(i), 0.0f, 0.0f));
    engine::Transform& explosions = s.f.world.Find(FlightEffects::kContainerName)->transform().GetChild(0);
    // The limit is tested before each spawn: with ten alive an eleventh is still made, and with
    // eleven the call does nothing. The later calls are dropped and push no older explosion out,
    // so child 3 is still the fourth one spawned.
    EXPECT_EQ(explosions.childCount(), 11);
    EXPECT_EQ(explosions.GetChild(3).position(), at + Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(explosions.GetChild(0).gameObject().name(), "TinyExplosion");
}

TEST(CameraShake, DecaysToItsTargetAndLeavesTheCameraWhereTheRigPutsIt) {
    DisplayScene s;
    CameraShake& shake = *s.display.CameraShakeComponent;
    engine::Transform& camera = s.f.objects.camera->transform();
    // The test places the camera itself, as a rig would: the scene's orbit camera stands still.
    engine::GameObject& pivot = camera.parent()->gameObject();
    // These two place the camera themselves and would overwrite the positions set below. Both are
    // cast to their common base so that one loop can switch them off, and one that is absent is
    // skipped.
    for (engine::Component* rig : {static_cast<engine::Component*>(pivot.GetComponent<FlightCameraRig>()),
                                   static_cast<engine::Component*>(pivot.GetComponent<TouchCamera>())})
        if (rig) rig->setEnabled(false);
    s.f.Step();
    const Vector3 rest = camera.localPosition();
    shake.shakeAmount = 10.0f;
    s.f.Step();
    EXPECT_GT(Vector3::Distance(camera.localPosition(), rest), 0.0f) << "the camera shakes";
    EXPECT_LE(Vector3::Distance(camera.localPosition(), rest), 10.0f * CameraShake::kMetresPerUnit + 1e-5f);
    // The rig moves the camera while it shakes: the shake follows the rig's placement.
    const Vector3 moved = rest + Vector3(0.0f, 0.0f, -5.0f);
    // If the shake kept the old resting place as its centre, it would drag the camera 5 m back;
    // the distance checks against the new place would then fail.
    camera.setLocalPosition(moved);
    s.f.RunFor(1.0);
    // The shake dies away exponentially with the time constant kSettleSeconds. The time counted is
    // the single 0.02 s frame stepped above plus the second run here.
    const float expected = 10.0f * std::exp(-(1.0f + 0.02f) / CameraShake::kSettleSeconds);  // 51 frames
    EXPECT_NEAR(shake.shakeAmount, expected, 1e-3f);
    EXPECT_LE(Vector3::Distance(camera.localPosition(), moved), expected * 1.1f * CameraShake::kMetresPerUnit + 1e-5f);
    // It settles at its target: the light buffeting of the wind over the pad.
    s.f.RunFor(5.0);
    EXPECT_LT(shake.targetShakeAmount, 0.01f);
    EXPECT_NEAR(shake.shakeAmount, shake.targetShakeAmount, 1e-4f);
    EXPECT_LE(Vector3::Distance(camera.localPosition(), moved),
              shake.targetShakeAmount * 1.1f * CameraShake::kMetresPerUnit + 1e-5f);
}

TEST(FlightSounds, RaisedVolumesDieAwayAndSoundsPauseAtSilenceAndStopUnderTimeWarp) {
    DisplayScene s;
    RocketSoundEffectManager& sounds = *s.display.rsem;
    EXPECT_EQ(RocketSoundEffectManager::Current(), &sounds) << "the parts find the scene's sounds";
    // The speed of time is static and a warp would silence the sounds, so normal time is set
    // before the fading is measured.
    RocketManagement::SimulationTime = 1.0f;
    sounds.RCSSound->setVolume(1.0f);
    sounds.EngineSound[0]->setVolume(1.0f);
    s.f.Step();
    EXPECT_NEAR(sounds.RCSSound->volume(), 0.4f, 1e-6f);
    EXPECT_NEAR(sounds.EngineSound[0]->volume(), 0.8f, 1e-6f);
    EXPECT_TRUE(sounds.RCSSound->isPlaying());
    EXPECT_TRUE(sounds.EngineSound[0]->isPlaying());
    // With the frame above these make six: the thruster sound is down to about 0.004, under the
    // hundredth where it pauses, while the engine sound still has about 0.26.
    s.f.Step(5);  // 0.4^6 < 0.01 < 0.8^6
    EXPECT_FALSE(sounds.RCSSound->isPlaying());
    EXPECT_TRUE(sounds.EngineSound[0]->isPlaying());

    RocketManagement::SimulationTime = 100.0f;
    s.f.Step();
    // Ordinary fading would have left about 0.21 after this seventh frame; time warp cuts the
    // volume to zero at once.
    EXPECT_EQ(sounds.EngineSound[0]->volume(), 0.0f);
    EXPECT_FALSE(sounds.EngineSound[0]->isPlaying());
}

// The delta-v left reads the focused vehicle's own stage plan, follows a burn a quarter of a second
// later at most, and goes in the map view and once the vehicle has no engine.
TEST(DeltaVLeft, ReadsTheStagePlanFallsAfterABurnAndHidesInTheMapAndWithoutEngine) {
    DisplayScene s;
    // The plan is worked out afresh from the vehicle at each call, so the comparison catches a
    // display that lags behind. It cannot catch a mistake in the plan itself, which both sides
    // share; the rocket equation below covers that.
    auto expected = [&s] {
        return "\u0394v left " + std::to_string(std::lround(PlanVehicleStages(s.root.transform(), kStandardGravity).totalDeltaV)) +
               " m/s";
    };
    auto shownDeltaV = [&s] {
        // The number starts five characters after the beginning of "left ", and std::stod stops by
        // itself at the unit.
        const std::string text = s.display.DeltaVInd.text->text();
        return std::stod(text.substr(text.find("left ") + 5));
    };
    s.f.Step(2);
    ASSERT_TRUE(s.Shown(s.display.DeltaVInd.root));
    EXPECT_EQ(s.display.DeltaVInd.text->text(), expected());
    const double atLaunch = shownDeltaV();
    EXPECT_GT(atLaunch, 100.0);

    // Fire the lowest engine, the first stage, at full throttle for a second, once the flight
    // driver runs.
    for (int i = 0; i < 200 && !RocketManagement::safeForPhysics; ++i) s.f.Step();
    ASSERT_TRUE(RocketManagement::safeForPhysics);
    RocketControllerState::SetThrottle(100.0f, true);
    std::vector<engine::GameObject*> engines;
    for (engine::Transform* child : s.root.transform().children())
        if (child->gameObject().GetComponent<RocketEngine>()) engines.push_back(&child->gameObject());
    // The search for the lowest engine dereferences its result, which an empty list would not
    // allow.
    ASSERT_FALSE(engines.empty());
    engine::GameObject* lowest = *std::min_element(engines.begin(), engines.end(), [](auto* a, auto* b) {
        return a->transform().localPosition().y < b->transform().localPosition().y;
    });
    const double massAtLaunch = PlanVehicleStages(s.root.transform(), kStandardGravity).launchMass;
    lowest->GetComponent<Part>()->AdvanceState();
    s.f.RunFor(1.0);
    RocketControllerState::SetThrottle(0.0f, true);
    // The figure is renewed only once in each period, so the test waits a little longer than one
    // before it compares the text.
    s.f.RunFor(FlightDisplay::kDeltaVPeriod + 0.05);
    EXPECT_EQ(s.display.DeltaVInd.text->text(), expected());
    // The still-lit engine counts with the fuel it has left: what the second of burning cost is
    // the rocket equation's share of the propellant it used, at the engine's exhaust speed.
    const double massNow = PlanVehicleStages(s.root.transform(), kStandardGravity).launchMass;
    ASSERT_LT(massNow, massAtLaunch);
    const double exhaustSpeed = 10.0 * lowest->GetComponent<RocketEngine>()->Efficiency;
    // For example, an exhaust speed of 3000 m/s and a mass falling from 10000 to 9900 kg cost 3000
    // * ln(10000 / 9900), about 30 m/s.
    const double spent = exhaustSpeed * std::log(massAtLaunch / massNow);
    // The allowance is one per cent of the speed spent plus 1 m/s, since both shown figures are
    // rounded to whole metres per second and each may be off by half of one.
    EXPECT_NEAR(shownDeltaV(), atLaunch - spent, 0.01 * spent + 1.0);

    RocketControllerState::ViewMode = RocketControllerState::ViewModes::Map;
    s.f.Step();
    EXPECT_FALSE(s.Shown(s.display.DeltaVInd.root));
    RocketControllerState::ViewMode = RocketControllerState::ViewModes::Rocket;
    s.f.Step();
    EXPECT_TRUE(s.Shown(s.display.DeltaVInd.root));

    for (engine::GameObject* e : engines) {
        e->SetActive(false);
        // Each engine is switched off and taken out of the vehicle before it is destroyed, so it
        // is no longer among the root's children when the stages are next planned.
        e->transform().SetParent(nullptr, true);
        s.f.world.Destroy(*e);
    }
    s.f.RunFor(FlightDisplay::kDeltaVPeriod + 0.05);
    EXPECT_FALSE(s.Shown(s.display.DeltaVInd.root));
}

}  // namespace
}  // namespace orvanta
