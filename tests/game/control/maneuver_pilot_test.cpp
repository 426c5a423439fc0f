// A planned burn flown as a player flies it: a vehicle in a low circular orbit of Earth, a node
// planned to raise the apoapsis to the Moon's distance, and a scripted pilot that uses only what
// the flight interface shows and offers (the burn indicator's time to the node, burn left and burn
// time; the Manoeuvre pointing button, the time-warp buttons, the stage button and the throttle).
// The orbit it ends on has the apoapsis the plan promised.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/control/FlightDisplay.h"
#include "game/control/RocketController.h"
#include "game/flight/ManeuverPlan.h"
#include "game/flight/StagePlan.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/TranslationManager.h"
#include "game/orbits/ManeuverNode.h"
#include "game/scenes/FlightControls.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

constexpr double kFrame = 0.05;  // s: a coarse step, fine for a vehicle in vacuum

// What the player reads off the burn indicator.
struct Readout {
    double secondsToNode = 0.0;  // negative once the node is passed
    double left = 0.0;           // m/s
    double burnTime = 0.0;       // s at full throttle
};

// h:mm:ss at the end of a text, in seconds.
double Clock(const std::string& text) {
    int h = 0, m = 0, s = 0;
    const std::size_t colon = text.find(':');
    const std::size_t start = text.rfind(' ', colon) + 1;
    EXPECT_EQ(std::sscanf(text.c_str() + start, "%d:%d:%d", &h, &m, &s), 3) << text;
    return h * 3600.0 + m * 60.0 + s;
}

class Pilot {
public:
    Pilot(test::FlightScene& f, RocketController& rc) : f_(f), rc_(rc) {}

    Readout Read() const {
        Readout r;
        const std::string time = TextOf("BurnTimeToNode");
        r.secondsToNode = Clock(time) * (time.starts_with("Burn since") ? -1.0 : 1.0);
        const std::string left = TextOf("BurnLeft");
        const std::size_t unit = left.rfind(" m/s");
        r.left = std::stod(left.substr(left.rfind(' ', unit - 1) + 1));
        r.burnTime = Clock(TextOf("BurnDuration"));
        return r;
    }
    void Press(const char* button) {
        engine::GameObject* object = f_.world.Find(button);
        ASSERT_TRUE(object && object->activeInHierarchy()) << button << " is not on the screen";
        object->GetComponent<engine::ui::Button>()->Press();
    }
    void Throttle(float percent) { rc_.Throttle->setValue(percent); }
    void Warp(int level) {
        while (f_.objects.driver->smD.value < level) Press("TimeWarp");
        while (f_.objects.driver->smD.value > level) Press("TimeWarpDown");
    }
    void Fly(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) f_.world.Step(kFrame);
    }

private:
    std::string TextOf(const char* name) const {
        engine::GameObject* object = f_.world.Find(name);
        EXPECT_TRUE(object && object->activeInHierarchy()) << name << " is not on the screen";
        return object ? object->GetComponent<engine::ui::Text>()->text() : std::string();
    }
    test::FlightScene& f_;
    RocketController& rc_;
};

TEST(ManeuverPilot, ABurnFlownByTheIndicatorReachesThePlannedApoapsis) {
    ASSERT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english"));
    test::FlightScene f;
    const CelestialBody& earth = f.Body("Earth");
    const double r = earth.OceanRadius + 150000.0;
    engine::GameObject& vehicle =
        f.Vehicle(test::Design({test::Record("Probe", 1, {2}, {0.0f, 4.0f, 0.0f}),
                                test::Record("Fuel Tank", 2, {1, 3}, {0.0f, 2.0f, 0.0f}),
                                test::Record("Engine Medium", 3, {2}, {0.0f, 0.0f, 0.0f})}),
                  f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, test::CircularSpeed(earth, r)}), true);
    RocketController& rc = AddFlightControls(f.world, f.canvas, *f.objects.spacecrafts, f.manager.partsList);
    f.Start();
    engine::Time::setFixedDeltaTime(static_cast<float>(kFrame));
    pipeManager& tank = *Utility::idFindInsideSC(2, vehicle.transform())->GetComponent<pipeManager>();
    tank.fluidContent.volume = tank.GetComponent<Part>()->actualVolume;
    tank.updateMass();
    ASSERT_GT(PlanVehicleStages(vehicle.transform(), kStandardGravity).totalDeltaV, 2000.0);

    // The node, as the map places it: 15 minutes ahead, mostly prograde with a little outward,
    // its prograde part found from the closed form of the orbit after an instant burn on a circle
    // (the radial part leaves the angular momentum r (v + dv) as it is) so that the apoapsis
    // reaches the Moon's distance.
    const double mu = static_cast<double>(earth.mu());
    const double v = std::sqrt(mu / r), radial = 120.0, moon = 3.844e7;
    const auto apoapsisAfter = [&](double prograde) {
        const double speed2 = (v + prograde) * (v + prograde) + radial * radial;
        const double a = 1.0 / (2.0 / r - speed2 / mu);
        if (!(a > 0.0)) return std::numeric_limits<double>::infinity();  // it escapes
        const double h = r * (v + prograde);
        return a * (1.0 + std::sqrt(1.0 - h * h / (mu * a)));
    };
    double low = 0.0, high = 2000.0;
    for (int i = 0; i < 100; ++i) (apoapsisAfter((low + high) / 2.0) < moon ? low : high) = (low + high) / 2.0;
    ASSERT_TRUE(ManeuverPlan::Set(ManeuverNode{900.0, low, 0.0, radial}));
    const std::optional<OrbitalElements> planned = ManeuverPlan::Planned();
    ASSERT_TRUE(planned.has_value());
    // The vehicle's orbit is that circle as closely as the flight's rigid bodies keep it (their
    // velocity stands within a few hundredths of a m/s of it, which moves this apoapsis by 0.1 %).
    ASSERT_NEAR(planned->Apoapsis / moon, 1.0, 2e-3) << "the planned orbit against the closed form";

    Pilot pilot(f, rc);
    pilot.Fly(kFrame);
    // Turn to the burn, then warp the coast, coming out of it a minute before the burn must start.
    pilot.Press("ManeuverButton");
    EXPECT_TRUE(f.world.Find("ManeuverButton")->transform().GetChild(0).gameObject().activeSelf()) << "lit";
    pilot.Fly(20.0);
    while (pilot.Read().secondsToNode > pilot.Read().burnTime / 2.0 + 60.0) {
        pilot.Warp(pilot.Read().secondsToNode > pilot.Read().burnTime / 2.0 + 600.0 ? 5 : 4);
        pilot.Fly(kFrame);
    }
    pilot.Warp(0);
    while (pilot.Read().secondsToNode > pilot.Read().burnTime / 2.0) pilot.Fly(kFrame);

    // Half the burn before the node, half after; the throttle eased over the last 20 m/s, and cut
    // when the indicator reads 0.0 m/s, or once what is left grows again, or when the burn has
    // gone on half as long again as the indicator said it would.
    const double expected = pilot.Read().burnTime;
    pilot.Throttle(100.0f);
    pilot.Press("StageButton");
    double least = pilot.Read().left, burned = 0.0;
    while (burned < 1.5 * expected + 10.0) {
        const Readout now = pilot.Read();
        if (now.left <= 0.0 || now.left > least + 0.05) break;
        least = std::min(least, now.left);
        pilot.Throttle(static_cast<float>(std::clamp(100.0 * now.left / 20.0, 1.0, 100.0)));
        pilot.Fly(kFrame);
        burned += kFrame;
    }
    pilot.Throttle(0.0f);
    // The burn took the time the indicator gave it, and the few seconds of the eased end.
    RecordProperty("burn_seconds_over_estimate", std::to_string(burned / expected));
    EXPECT_NEAR(burned, expected + 4.0, 0.1 * expected + 3.0);
    pilot.Fly(1.0);
    // The orbit as the flight goes on with it: what time warp and the saved world take.
    f.objects.driver->TransitionToInternalPhysics();

    const std::optional<ManeuverPlan::Orbit> flown = ManeuverPlan::FocusedOrbit();
    ASSERT_TRUE(flown.has_value());
    const double ratio = flown->elements.Apoapsis / planned->Apoapsis;
    RecordProperty("apoapsis_achieved_over_planned", std::to_string(ratio));
    EXPECT_NEAR(ratio, 1.0, 0.02) << "burn left " << pilot.Read().left << " m/s, node " << pilot.Read().secondsToNode << " s";
}

}  // namespace
}  // namespace orvanta
