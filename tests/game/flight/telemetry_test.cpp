// The telemetry: the orbit-state classification and the read-outs of the focused vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/control/RocketController.h"
#include "game/flight/PartGravity.h"
#include "game/flight/Telemetry.h"
#include "game/locale/TranslationManager.h"
#include "game/orbits/CelestialBody.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using Icon = Telemetry::StateIcon;

TEST(Telemetry, ClassifiesTheOrbitState) {
    struct Case {
        const char* what;
        Telemetry::Inputs in;
        const char* state;
        Icon icon;
        bool apoapsisShown, periapsisShown;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The inputs run in this order: parachute value, ground contact, speed in m/s, height in m,
    // then apoapsis and periapsis in km. Parachutes win over everything, even ground contact.
    // Ground contact alone is not enough for Landed: 1.5 m/s passes, 2.5 m/s does not. An apsis of
    // zero, infinity or NaN counts as absent, so NaN must not slip through a comparison and be
    // shown.
    const Case cases[] = {
        {"suborbital arc", {0.0f, false, 800.0f, 30000.0f, 120.0f, 0.0f}, "Suborbit", Icon::Suborbital, true, false},
        {"orbit", {0.0f, false, 2300.0f, 80000.0f, 95.5f, 80.1f}, "Orbit", Icon::Orbit, true, true},
        {"escape, periapsis above the surface", {0.0f, false, 3500.0f, 90000.0f, 0.0f, 80.0f}, "Escape", Icon::Escape, false, true},
        {"resting on the ground", {0.0f, true, 1.5f, 2.0f, 0.0f, 0.0f}, "Landed", Icon::Landed, false, false},
        {"landed but moving", {0.0f, true, 2.5f, 2.0f, 0.5f, 0.0f}, "Suborbit", Icon::Hidden, false, false},
        {"hovering above 1000 m", {0.0f, false, 2.0f, 1500.0f, 1.5f, 0.0f}, "Escape", Icon::Escape, false, false},
        {"low and slow", {0.0f, false, 2.0f, 500.0f, 0.5f, 0.0f}, "Suborbit", Icon::Hidden, false, false},
        {"fast near the ground", {0.0f, false, 1200.0f, 500.0f, 0.0f, 0.0f}, "Escape", Icon::Escape, false, false},
        {"under parachutes, whatever the orbit", {2.0f, false, 2300.0f, 80000.0f, 95.0f, 80.0f}, "Suborbit", Icon::Parachute, false, false},
        {"under parachutes, on the ground", {1.5f, true, 0.0f, 1.0f, 0.0f, 0.0f}, "Suborbit", Icon::Parachute, false, false},
        {"infinite apoapsis is no apoapsis", {0.0f, false, 800.0f, 30000.0f, inf, 0.0f}, "Escape", Icon::Escape, false, false},
        {"NaN periapsis is no periapsis", {0.0f, false, 800.0f, 30000.0f, 50.0f, std::nanf("")}, "Suborbit", Icon::Suborbital, true, false},
    };
    for (const Case& c : cases) {
        const Telemetry::Reading r = Telemetry::Classify(c.in);
        EXPECT_EQ(r.state, c.state) << c.what;
        EXPECT_EQ(r.icon, c.icon) << c.what;
        EXPECT_EQ(r.apoapsisShown, c.apoapsisShown) << c.what;
        EXPECT_EQ(r.periapsisShown, c.periapsisShown) << c.what;
    }
}

TEST(Telemetry, ReadsAltitudeSpeedAndApsidesRoundedHalfToEven) {
    engine::World world;
    CelestialBody& earth = world.CreateGameObject("Earth").AddComponent<CelestialBody>();
    // The two radii differ by 100 m so that the results tell which one the apsides are measured
    // from: 95449 m above Radius reads 95.4 km, while from OceanRadius it would be 95.549 km and
    // read 95.5.
    earth.Radius = 637100.0;
    earth.OceanRadius = 637000.0;
    PartGravity& v = world.CreateGameObject("Craft").AddComponent<PartGravity>();
    struct Case {
        float height, altitude;
        float value;
        const char* unit;
        bool seaLevel;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The unit is chosen before rounding, so 999.6 rounds to 1000 but stays in metres, while
    // exactly 1000 becomes 1 Km. Metres round to whole numbers and kilometres to one decimal, ties
    // going to the even digit: 12.5 gives 12 and 45.25 gives 45.2. An infinite height means there
    // is no ground reading, and the altitude above sea level is used instead.
    for (const Case c : {Case{999.6f, 5000.0f, 1000.0f, "m", false}, Case{1000.0f, 5000.0f, 1.0f, "Km", false},
                         Case{12.5f, 5000.0f, 12.0f, "m", false}, Case{inf, 45250.0f, 45.2f, "Km", true},
                         Case{inf, 850.0f, 850.0f, "m", true}}) {
        v.Height = c.height;
        v.Altitude = c.altitude;
        const Telemetry::Reading r = Telemetry::Measure(v, earth);
        EXPECT_FLOAT_EQ(r.altitudeValue, c.value) << c.height << " " << c.altitude;
        EXPECT_EQ(r.altitudeUnit, c.unit) << c.height;
        EXPECT_EQ(r.aboveSeaLevel, c.seaLevel) << c.height;
    }
    v.totalVelocity = {0.0, 2345.67, 0.0};
    v.OE.Apoapsis = earth.Radius + 95449.0;   // 95.4 km
    v.OE.Periapsis = earth.Radius - 20000.0;  // below the surface: 0
    const Telemetry::Reading r = Telemetry::Measure(v, earth);
    EXPECT_FLOAT_EQ(r.speed, 2345.7f);
    EXPECT_FLOAT_EQ(r.apoapsisKm, 95.4f);
    // An apsis below the surface is clamped to exactly 0, which the classification takes as no
    // periapsis; with the apoapsis still at 95.4 km the state is therefore Suborbit.
    EXPECT_EQ(r.periapsisKm, 0.0f);
    EXPECT_EQ(r.state, "Suborbit");
    EXPECT_EQ(Telemetry::Format(95.4f), "95.4");
    EXPECT_EQ(Telemetry::Format(1000.0f), "1000");
    // 0.25 is exact in binary, so this is a true tie and not a value that merely lies close to
    // one.
    EXPECT_EQ(Telemetry::Format(0.25f), "0.2") << "half to even";
}

// Two probes in the same low orbit, 50 m apart, the second 10 m/s slower: in docking control with
// the second one targeted the speed read-out is the speed between them, otherwise the orbital speed.
TEST(Telemetry, InDockingControlTheSpeedReadOutIsTheSpeedRelativeToTheTargetedVehicle) {
    struct Case {
        RocketController::ControlModes mode;
        int32_t target;
        // Zero stands for the orbital speed, which is not known until the scene has run.
        double shown;
    };
    const double r = 637100.0 + 200000.0;
    // The relative speed needs both docking control and a target that exists: the second row has
    // the target without the mode, the third has the mode with id 9, which no vehicle here
    // carries.
    for (const Case c : {Case{RocketController::ControlModes::RCS, 2, 10.0}, Case{RocketController::ControlModes::Normal, 2, 0.0},
                         Case{RocketController::ControlModes::RCS, 9, 0.0}}) {
        SCOPED_TRACE(c.target);
        test::FlightScene f{test::MakeTestCatalogue()};
        const double v = test::CircularSpeed(f.Body("Earth"), r);
        const SavedRocket probe = test::Design({test::Record("Probe", 1)});
        f.Vehicle(probe, f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, v}), true);
        // The offset of 50 m and the 10 m/s deficit both lie along z, the direction of flight, so
        // the relative speed is v - (v - 10) = 10 m/s.
        f.Vehicle(probe, f.Record(2, "Earth", "Orbit", {r, 0.0, 50.0}, {0.0, 0.0, v - 10.0}), false);
        f.Start();
        // Mode and target are set before the step, because it is that frame's update that writes
        // the read-out checked below.
        RocketController::ControlMode = c.mode;
        RocketController::DockingToID = c.target;
        f.Step();
        // The focused body's velocity is taken after the step, so it belongs to the same moment as
        // the displayed text.
        const double expected = c.shown > 0.0 ? c.shown : RocketManagement::FocusedBody()->totalVelocity.magnitude();
        // The text carries one decimal, so rounding alone can put it 0.05 off; the tolerance
        // leaves just a little more than that.
        EXPECT_NEAR(std::stod(f.objects.telemetry->Speed->text()), expected, 0.051);
        EXPECT_EQ(f.objects.telemetry->last.state, "Orbit") << "the classification keeps the orbital speed";
    }
}

TEST(Telemetry, TheIntersectionReadOutNamesTheBodyThePredictedPathMeetsWhileThereIsOne) {
    test::FlightScene f{test::MakeTestCatalogue()};
    const double r = 637100.0 + 200000.0;
    f.Vehicle(test::Design({test::Record("Probe", 1)}),
              f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, test::CircularSpeed(f.Body("Earth"), r)}), true);
    f.Start();
    const Telemetry& t = *f.objects.telemetry;
    EXPECT_FALSE(t.IntersectionReadout->activeSelf());
    // The name is set by hand in place of a predicted path, so the test covers the read-out and
    // not the prediction. It is the key part of the name, which the display looks up as
    // planets.Moon.displayname.
    RocketController::intersectionPlanetName = "Moon";
    f.Step();
    EXPECT_TRUE(t.IntersectionReadout->activeSelf());
    EXPECT_EQ(t.IntersectionText->text(), "--> " + TranslationManager::Text("planets.Moon.displayname"));
    // An empty name means no intersection, and the read-out must hide again on the next frame and
    // not keep the last body. The name is static, so clearing it also keeps it from outliving this
    // test.
    RocketController::intersectionPlanetName.clear();
    f.Step();
    EXPECT_FALSE(t.IntersectionReadout->activeSelf());
}

}  // namespace
}  // namespace orvanta
