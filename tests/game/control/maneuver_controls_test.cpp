// The planned burn in the flight interface: the Manoeuvre pointing button (shown while a node
// exists, lit while its mode is in force) and the mode holding the vehicle along the burn left;
// the burn indicator's read-outs (time to the node and since it, burn left, burn time) in the
// player's language, hidden without a node.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/control/FlightDisplay.h"
#include "game/control/RocketController.h"
#include "game/flight/ManeuverPlan.h"
#include "game/flight/StagePlan.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/TranslationManager.h"
#include "game/scenes/FlightControls.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using Pointing = RocketController::PointingModes;

// A probe on a circular equatorial orbit 200 km up, starting at +x and moving towards +z, with
// the flight interface.
class ManeuverControls : public ::testing::Test {
protected:
    ManeuverControls() {
        RocketController::PreferPlanarPointing = true;
        EXPECT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english"));
        f.Vehicle(test::Design({test::Record("Probe", 1, {}, {})}),
                  f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, v}), true);
        rc = &AddFlightControls(f.world, f.canvas, *f.objects.spacecrafts, f.manager.partsList);
        f.Start();
    }
    FlightDisplay::BurnIndicator& Burn() { return f.world.FindObjectOfType<FlightDisplay>()->BurnInd; }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o.get() && o->activeSelf(); }

    test::FlightScene f;
    double r = f.Body("Earth").OceanRadius + 200000.0;
    double v = test::CircularSpeed(f.Body("Earth"), r);
    RocketController* rc = nullptr;
};

TEST_F(ManeuverControls, TheButtonShowsWithANodeAndItsModeHoldsTheBurnLeft) {
    engine::GameObject& button = *rc->ManeuverButton;
    EXPECT_FALSE(button.activeSelf()) << "no node, no button";

    // An outward burn ten minutes on: there the radial is the position's direction, a turn of
    // v t / r from +x towards +z.
    const double t = 600.0;
    ASSERT_TRUE(ManeuverPlan::Set(ManeuverNode{t, 0.0, 0.0, 40.0}));
    f.Step();
    ASSERT_TRUE(button.activeSelf());
    button.GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(RocketController::PointingMode, Pointing::Maneuver);
    EXPECT_TRUE(button.transform().GetChild(0).gameObject().activeSelf()) << "lit";
    f.Step();
    const double turn = v * (t - 3 * 0.02) / r;  // the node a few steps nearer by now
    const engine::Vector3 outward(static_cast<float>(std::cos(turn)), 0.0f, static_cast<float>(std::sin(turn)));
    EXPECT_GT(engine::Vector3::Dot(RocketController::PointingRocketDirection.normalized(), -outward), 0.9999f)
        << "the vehicle's bottom against the burn";

    // Pressed again: off (level flight, as preferred); again: on; the node cleared: off, hidden.
    button.GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(RocketController::PointingMode, Pointing::Planar);
    EXPECT_FALSE(button.transform().GetChild(0).gameObject().activeSelf());
    button.GetComponent<engine::ui::Button>()->Press();
    ManeuverPlan::Clear();
    f.Step();
    EXPECT_EQ(RocketController::PointingMode, Pointing::Planar);
    EXPECT_FALSE(button.activeSelf());
    rc->PointManeuver();
    EXPECT_EQ(RocketController::PointingMode, Pointing::Planar) << "nothing to point at";
}

TEST_F(ManeuverControls, TheIndicatorCountsDownToTheNodeAndUpAfterItInThePlayersLanguage) {
    EXPECT_FALSE(Shown(Burn().root));
    ASSERT_TRUE(ManeuverPlan::Set(ManeuverNode{3725.4, 85.0, 0.0, 0.0}));
    f.Step();
    ASSERT_TRUE(Shown(Burn().root));
    EXPECT_EQ(Burn().time->text(), "Burn in 1:02:05");
    EXPECT_EQ(Burn().left->text(), "Burn left 85.0 m/s");
    // A probe has no engine: the burn cannot be made.
    EXPECT_EQ(Burn().duration->text(), "Burn time 0:00:00 (not enough \u0394v)");
    // Where to point: the marker when the burn's direction is before the camera, the arrow when
    // it is far off the camera's axis.
    EXPECT_TRUE(Shown(Burn().marker) || Shown(Burn().arrow));
    RocketController::ViewMode = RocketController::ViewModes::Map;
    f.Step();
    EXPECT_FALSE(Shown(Burn().root)) << "the map view has the node's own panel";
    EXPECT_FALSE(Shown(Burn().marker) || Shown(Burn().arrow)) << "the map shows the node itself";
    RocketController::ViewMode = RocketController::ViewModes::Rocket;

    ASSERT_TRUE(ManeuverPlan::Set(ManeuverNode{-7.0, 0.0, 1234.0, 0.0}));
    ASSERT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), "german"));
    f.Step();
    EXPECT_EQ(Burn().time->text(), "Z\u00fcndung vor 0:00:07");
    EXPECT_EQ(Burn().left->text(), "Rest 1234 m/s");

    ManeuverPlan::Clear();
    f.Step();
    EXPECT_FALSE(Shown(Burn().root));
    EXPECT_FALSE(Shown(Burn().marker));
    EXPECT_FALSE(Shown(Burn().arrow));
}

TEST(BurnIndicatorTexts, ClockAndSpeed) {
    struct Clock {
        double seconds;
        const char* text;
    };
    for (const Clock& c : {Clock{0.0, "0:00:00"}, Clock{59.6, "0:01:00"}, Clock{-3599.4, "0:59:59"},
                           Clock{3600.0, "1:00:00"}, Clock{123.0 * 3600.0 + 61.0, "123:01:01"}})
        EXPECT_EQ(FlightDisplay::ClockText(c.seconds), c.text) << c.seconds;
    struct Speed {
        double metresPerSecond;
        const char* text;
    };
    for (const Speed& s : {Speed{0.04, "0.0 m/s"}, Speed{0.05, "0.1 m/s"}, Speed{12.34, "12.3 m/s"},
                           Speed{99.94, "99.9 m/s"}, Speed{99.96, "100 m/s"}, Speed{932.5, "933 m/s"}})
        EXPECT_EQ(FlightDisplay::SpeedText(s.metresPerSecond), s.text) << s.metresPerSecond;
}

}  // namespace
}  // namespace orvanta
