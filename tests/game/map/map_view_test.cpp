// The map view's predicted trajectory and its drawing:
//   - the prediction itself (a pure function of the vehicle's and the bodies' elements): a low
//     orbit is one closed line; a transfer ends line 0 on the Moon's sphere of influence and
//     continues around the Moon; an escape ends on Earth's sphere and continues around the Sun;
//     nothing is shown below 20 m/s; the apsides stand where the textbook formulas put them;
//   - the map in a flight scene: what lines 0 and 1 and the display show, how often the planets'
//     orbit lines are refreshed under time warp, the spacecraft buttons and the targets;
//   - prediction against reality: the entry into the Moon's sphere of influence predicted at the
//     start of a transfer, against the crossing the flight driver then flies under warp.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Toggle.h"
#include "game/content/SolarSystem.h"
#include "game/map/KeplerOrvantaRenderer.h"
#include "game/map/MapCamera.h"
#include "game/map/MapGenerator.h"
#include "game/map/OrvantaLines.h"
#include "game/map/Trajectory.h"
#include "game/scenes/MapViewObjects.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/orbits/OrbitTestSupport.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;

SavedRocket Probe() { return test::Design({test::Record("Probe", 1)}); }

// From 80 km to an apoapsis half a sphere of influence short of where the Moon will be when the
// vehicle gets there, in the Moon's plane: the trajectory enters the Moon's sphere.
void TransferToTheMoon(const CelestialBody& earth, const CelestialBody& moon, DoubleVector3& p, DoubleVector3& v) {
    const double mu = earth.mu();
    auto moonAfter = [&](double t) {
        OrbitalElements e = moon.OE;
        KeplerMath::OrbitalElementsAfterTime(e, earth.mu(), static_cast<float>(t));
        return KeplerMath::PositionFromOrbitalElements(e);
    };
    const double r1 = earth.OceanRadius + 80000.0;
    const double guess = moon.localPosition.magnitude() - 0.5 * moon.GravityInfluenceDistance;
    const double flight = std::numbers::pi * std::sqrt(std::pow((r1 + guess) / 2.0, 3) / mu);
    const DoubleVector3 arrival = moonAfter(flight);
    const DoubleVector3 normal = DoubleVector3::Cross(moon.localPosition, moon.localVelocity).normalized();
    const DoubleVector3 u = (-arrival).normalized();
    const double at = (r1 + arrival.magnitude() - 0.5 * moon.GravityInfluenceDistance) / 2.0;
    p = u * r1;
    v = DoubleVector3::Cross(normal, u) * std::sqrt(mu * (2.0 / r1 - 1.0 / at));
}

class MapTrajectory : public ::testing::Test {
protected:
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& earth = f.Body("Earth");
    CelestialBody& moon = f.Body("Moon");
    const double mu = earth.mu();

    void SetUp() override { f.Step(); }  // the bodies take their places

    std::vector<TrajectoryBody> Bodies() {
        std::vector<const CelestialBody*> bodies;
        for (GameObject* p : f.world.FindGameObjectsWithTag(CelestialBody::kTag)) bodies.push_back(p->GetComponent<CelestialBody>());
        return TrajectoryBodiesOf(bodies);
    }
    OrbitalElements Elements(const DoubleVector3& p, const DoubleVector3& v) const {
        return KeplerMath::FindKeplarianOrbitalElements(test::Swap(p), test::Swap(v), mu, "Earth");
    }
    // Where the Moon stands (around Earth) t seconds from now.
    DoubleVector3 MoonAfter(double t) const {
        OrbitalElements e = moon.OE;
        KeplerMath::OrbitalElementsAfterTime(e, earth.mu(), static_cast<float>(t));
        return KeplerMath::PositionFromOrbitalElements(e);
    }

    // A low orbit: 80 km up, its apoapsis 300 km up.
    void LowOrbit(DoubleVector3& p, DoubleVector3& v) const {
        const double r1 = earth.OceanRadius + 80000.0, r2 = earth.OceanRadius + 300000.0;
        const double a = (r1 + r2) / 2.0;
        p = {r1, 0.0, 0.0};
        v = {0.0, 0.0, std::sqrt(mu * (2.0 / r1 - 1.0 / a))};
    }
    void MoonTransfer(DoubleVector3& p, DoubleVector3& v) const { TransferToTheMoon(earth, moon, p, v); }
    // A hyperbola from periapsis at 80 km whose way out points along +y, far from the Moon's plane.
    void Escape(DoubleVector3& p, DoubleVector3& v) const {
        const double r = earth.OceanRadius + 80000.0;
        const double k = 1.2;  // times the escape speed
        const double e = 2.0 * k * k - 1.0;
        const double nu = std::acos(-1.0 / e);  // the asymptote's true anomaly
        p = DoubleVector3{std::sin(nu), std::cos(nu), 0.0} * r;
        v = DoubleVector3{-std::cos(nu), std::sin(nu), 0.0} * (k * std::sqrt(2.0 * mu / r));
    }
};

TEST_F(MapTrajectory, ALowOrbitIsOneClosedLineWithItsApsidesAndNoPatchedLine) {
    DoubleVector3 p, v;
    LowOrbit(p, v);
    const TrajectoryPrediction t = PredictTrajectory(Elements(p, v), v.magnitude(), Bodies());
    EXPECT_TRUE(t.shown);
    EXPECT_EQ(t.candidates, std::vector<std::string>{"Earth"}) << "its band meets no moon's";
    ASSERT_EQ(t.line0.size(), 129u);
    EXPECT_LT(DoubleVector3::Distance(t.line0.front(), t.line0.back()), 1.0) << "closed";
    EXPECT_LT(DoubleVector3::Distance(t.line0.front(), p), 1.0) << "starts at the vehicle";
    EXPECT_EQ(t.event, TrajectoryPrediction::Event::None);
    EXPECT_FALSE(t.patched);
    EXPECT_TRUE(t.line1.empty());
    // The apsides where the textbook puts them: periapsis at the start, apoapsis opposite.
    const test::Apsides expected = test::ApsidesOf(p, v, mu);
    ASSERT_TRUE(t.apsides);
    EXPECT_TRUE(t.periapsisShown);
    EXPECT_TRUE(t.apoapsisShown);
    EXPECT_NEAR(t.periapsisPosition.magnitude(), expected.periapsis, 1.0);
    EXPECT_NEAR(t.apoapsisPosition.magnitude(), expected.apoapsis, 1.0);
    EXPECT_LT(DoubleVector3::Distance(t.periapsisPosition, p), 1.0);
    EXPECT_LT(DoubleVector3::Distance(t.apoapsisPosition.normalized(), -p.normalized()), 1e-6);
}

TEST_F(MapTrajectory, ATransferEndsLineZeroOnTheMoonsSphereAndContinuesAroundTheMoon) {
    DoubleVector3 p, v;
    MoonTransfer(p, v);
    const TrajectoryPrediction t = PredictTrajectory(Elements(p, v), v.magnitude(), Bodies());
    ASSERT_EQ(t.event, TrajectoryPrediction::Event::Enter);
    EXPECT_EQ(t.eventBody, "Moon");
    ASSERT_TRUE(t.patched);
    EXPECT_EQ(t.patchedBody, "Moon");
    EXPECT_EQ(t.patchedElements.ReferencePlanet, "Moon");
    // The end of line 0 is the entry point: on the sphere around where the Moon then is.
    ASSERT_GE(t.line0.size(), 2u);
    EXPECT_LT(t.line0.size(), 129u);
    const DoubleVector3 moonThen = MoonAfter(t.eventTime);
    EXPECT_NEAR(DoubleVector3::Distance(t.line0.back(), moonThen), moon.GravityInfluenceDistance, 1.0);
    EXPECT_LT(DoubleVector3::Distance(t.line0.back(), t.eventPosition), 1e-6);
    // Line 1 starts there, relative to the Moon, and stays in its sphere from the third point on.
    ASSERT_GE(t.line1.size(), 3u);
    // (To the Kepler solver's tolerance of 1e-6 rad on the Moon's orbit, 38 m.)
    EXPECT_LT(DoubleVector3::Distance(t.line1.front(), t.line0.back() - moonThen), 40.0);
    for (std::size_t i = 2; i < t.line1.size(); ++i)
        EXPECT_LE(t.line1[i].magnitude(), moon.GravityInfluenceDistance) << "point " << i;
    // The time of the crossing is the time of flight to that point on the transfer orbit.
    OrbitalElements there = Elements(p, v);
    KeplerMath::OrbitalElementsAfterTime(there, earth.mu(), static_cast<float>(t.eventTime));
    EXPECT_LT(DoubleVector3::Distance(KeplerMath::PositionFromOrbitalElements(there), t.eventPosition), 50.0);
}

TEST_F(MapTrajectory, AnEscapeEndsOnEarthsSphereAndContinuesAroundTheSun) {
    DoubleVector3 p, v;
    Escape(p, v);
    const OrbitalElements elements = Elements(p, v);
    ASSERT_GT(elements.Eccentricity, 1.0);
    const TrajectoryPrediction t = PredictTrajectory(elements, v.magnitude(), Bodies());
    EXPECT_TRUE(t.shown);
    ASSERT_EQ(t.event, TrajectoryPrediction::Event::Leave);
    EXPECT_EQ(t.eventBody, "Earth");
    ASSERT_TRUE(t.patched);
    EXPECT_EQ(t.patchedBody, "the Sun");
    EXPECT_NEAR(t.line0.back().magnitude(), earth.GravityInfluenceDistance, 1.0);
    EXPECT_GT(t.line1.size(), 2u);
    // Around the Sun, the vehicle starts about where Earth is (within Earth's sphere).
    const double fromSun = t.patchedPosition.magnitude();
    EXPECT_NEAR(fromSun, earth.localPosition.magnitude(), 1.01 * earth.GravityInfluenceDistance);
    // A hyperbola shows its periapsis, not its apoapsis.
    EXPECT_TRUE(t.periapsisShown);
    EXPECT_FALSE(t.apoapsisShown);
}

TEST_F(MapTrajectory, NothingIsShownBelowTwentyMetresPerSecond) {
    const struct {
        double speed;  // m/s
        bool shown, apsides;
    } cases[] = {{0.5, false, false}, {10.0, false, false}, {19.9, false, false}, {20.5, true, false},
                 {49.0, true, false}, {400.0, true, true}};
    for (const auto& c : cases) {
        const DoubleVector3 p{earth.OceanRadius + 200.0, 0.0, 0.0}, v{0.0, 0.3 * c.speed, 0.95 * c.speed};
        const TrajectoryPrediction t = PredictTrajectory(Elements(p, v), v.magnitude(), Bodies());
        EXPECT_EQ(t.shown, c.shown) << c.speed << " m/s";
        EXPECT_EQ(t.apsides, c.apsides) << c.speed << " m/s: no markers below 50 m/s";
    }
}

// The map in a flight scene, shown from the start.
class MapScene : public ::testing::Test {
protected:
    test::FlightScene f{test::MakeTestCatalogue()};
    PartGravity* body = nullptr;

    void SetUp() override {
        RocketController::intersectionPlanetName = "stale";
        RocketController::ViewMode = RocketController::ViewModes::Rocket;
    }
    void TearDown() override {
        RocketController::ViewMode = RocketController::ViewModes::Rocket;
        RocketController::intersectionPlanetName.clear();
        RocketController::DockingToID = RocketController::kNoTarget;
        RocketController::DockingToName.clear();
    }
    KeplerOrvantaRenderer& Renderer() { return *f.objects.map.renderer; }
    engine::LineRenderer& Line(int n) { return *Renderer().Renderer[static_cast<std::size_t>(n)]; }
    void Fly(const DoubleVector3& p, const DoubleVector3& v, bool map = true) {
        body = f.Vehicle(Probe(), f.Record(1, "Earth", "Orbit", p, v), true).GetComponent<PartGravity>();
        ShowMapView(f.world, map);
        f.Start();
        f.Step(3);
    }
    double Mu() { return f.Body("Earth").mu(); }
};

TEST_F(MapScene, ALowOrbitDrawsLineZeroOnlyAndClearsTheIntersection) {
    const double r1 = f.Body("Earth").OceanRadius + 80000.0;
    Fly({r1, 0.0, 0.0}, {0.0, 0.0, std::sqrt(Mu() / r1)});
    EXPECT_EQ(Line(0).positionCount(), 129);
    EXPECT_TRUE(Line(0).gameObject().activeInHierarchy());
    EXPECT_FALSE(Line(1).gameObject().activeSelf());
    EXPECT_EQ(RocketController::intersectionPlanetName, "");
    // Line 0 hangs from Earth's marker.
    EXPECT_EQ(Line(0).transform().position(), f.world.Find("Earth_Map")->transform().position());
}

TEST_F(MapScene, InTheRocketViewNoTrajectoryIsComputed) {
    const double r1 = f.Body("Earth").OceanRadius + 80000.0;
    Fly({r1, 0.0, 0.0}, {0.0, 0.0, std::sqrt(Mu() / r1)}, false);
    EXPECT_EQ(Renderer().trajectoriesComputed, 0);
    EXPECT_EQ(RocketController::intersectionPlanetName, "stale");
    ShowMapView(f.world, true);
    f.Step(2);
    EXPECT_GT(Renderer().trajectoriesComputed, 0);
    EXPECT_EQ(RocketController::intersectionPlanetName, "");
}

TEST_F(MapScene, ATransferShowsLineOneAroundTheMoonAndNamesIt) {
    f.Step();  // the bodies take their places
    DoubleVector3 p, v;
    TransferToTheMoon(f.Body("Earth"), f.Body("Moon"), p, v);
    Fly(p, v);
    ASSERT_EQ(Renderer().prediction.event, TrajectoryPrediction::Event::Enter);
    EXPECT_EQ(RocketController::intersectionPlanetName, "Moon");
    EXPECT_TRUE(Line(1).gameObject().activeSelf());
    EXPECT_GT(Line(1).positionCount(), 2);
    EXPECT_EQ(Line(1).transform().position(), f.world.Find("Moon_Map")->transform().position());
}

TEST_F(MapScene, OnThePadNothingIsShown) {
    f.Launch("Sky Hopper", kDefaultLaunchSite);
    ShowMapView(f.world, true);
    f.Start();
    f.Step(3);
    EXPECT_EQ(Line(0).positionCount(), 0);
    EXPECT_FALSE(Line(1).gameObject().activeSelf());
    EXPECT_EQ(RocketController::intersectionPlanetName, "");
    EXPECT_FALSE(Renderer().PeriapsisIndicator->activeSelf());
    EXPECT_FALSE(Renderer().ApoapsisIndicator->activeSelf());
}

TEST_F(MapScene, UnderHighTimeWarpEveryOrbitLineIsRefreshedMoreOften) {
    const double r1 = f.Body("Earth").OceanRadius + 80000.0;
    Fly({r1, 0.0, 0.0}, {0.0, 0.0, std::sqrt(Mu() / r1)});
    MapGenerator& generator = *f.objects.map.generator;
    ASSERT_GE(generator.orbits.size(), 5u) << "one line per body with a parent";
    const int frames = static_cast<int>(generator.orbits.size()) * 10;
    auto refreshesAt = [&](float factor) {
        for (auto& orbit : generator.orbits) orbit->refreshes = 0;
        RocketManagement::SimulationTime = factor;
        for (int i = 0; i < frames; ++i) generator.Update();
        std::vector<int> counts;
        for (auto& orbit : generator.orbits) counts.push_back(orbit->refreshes);
        return counts;
    };
    const std::vector<int> normal = refreshesAt(1.0f), fast = refreshesAt(1000.0f), fastest = refreshesAt(10000.0f);
    for (std::size_t i = 0; i < normal.size(); ++i) {
        EXPECT_EQ(normal[i], 10);
        EXPECT_EQ(fast[i], 4 * normal[i]) << generator.orbits[i]->gameObject().name();
        EXPECT_EQ(fastest[i], 21 * normal[i]) << generator.orbits[i]->gameObject().name();
    }
}

TEST_F(MapScene, AnOrbitLineRunsFromTheBodyBackAlongItsPathAndFades) {
    const double r1 = f.Body("Earth").OceanRadius + 80000.0;
    Fly({r1, 0.0, 0.0}, {0.0, 0.0, std::sqrt(Mu() / r1)});
    GameObject* line = f.world.Find("Moon_Orbit");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->transform().parent()->gameObject().name(), "Earth_Map");
    const auto& renderer = *line->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(renderer.positionCount(), f.objects.map.generator->segments + 2);
    const CelestialBody& moon = f.Body("Moon");
    const engine::Vector3 now = (moon.localPosition * kMapScaleFactor).toVector3();
    EXPECT_LT(engine::Vector3::Distance(renderer.GetPosition(0), now), 1e-3f * now.magnitude());
    // Every point lies on the Moon's orbit (within the single-precision drawing).
    for (int k = 0; k < renderer.positionCount(); ++k) {
        const double r = renderer.GetPosition(k).magnitude() / kMapScaleFactor;
        EXPECT_GT(r, moon.OE.Periapsis * 0.999) << k;
        EXPECT_LT(r, moon.OE.Apoapsis * 1.001) << k;
    }
    EXPECT_EQ(renderer.endColor().a, 0.0f);
    // The second point is where the Moon was one segment of its orbit ago: behind it, against its
    // velocity.
    const engine::Vector3 back = renderer.GetPosition(1) - renderer.GetPosition(0);
    EXPECT_LT(engine::Vector3::Dot(back, moon.localVelocity.toVector3()), 0.0f);
}

TEST_F(MapScene, SpacecraftButtonsAndPlanetLabelsChooseTheTarget) {
    const double r1 = f.Body("Earth").OceanRadius + 80000.0;
    const double v1 = std::sqrt(Mu() / r1);
    // Another spacecraft a little ahead on the same orbit, kept as a record.
    const double angle = 0.2;
    f.objects.hidden->Add(f.Record(7, "Earth", "Orbit", {r1 * std::cos(angle), 0.0, r1 * std::sin(angle)},
                                   {-v1 * std::sin(angle), 0.0, v1 * std::cos(angle)}, "Relay"),
                          false);
    Fly({r1, 0.0, 0.0}, {0.0, 0.0, v1});
    GameObject* holder = f.world.Find("Spacecrafts_Indicator");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->transform().childCount(), 1);
    GameObject& button = holder->transform().GetChild(0).gameObject();
    EXPECT_EQ(button.name(), "Relay");
    SetDockingTarget* docking = button.GetComponent<SetDockingTarget>();
    ASSERT_NE(docking, nullptr);
    EXPECT_EQ(docking->id, 7);
    docking->Select();
    EXPECT_EQ(RocketController::DockingToID, 7);
    EXPECT_EQ(RocketController::DockingToName, "Relay");
    // With the switch on, the target's orbit is drawn around Earth.
    f.Step(2);
    EXPECT_GT(Line(3).positionCount(), 11);
    EXPECT_NEAR(Renderer().targetRocketOE.SemiMajorAxis, r1, 1.0);

    GameObject* moonLabel = nullptr;
    for (engine::Transform* child : f.world.Find("Planets_Indicator")->transform().children())
        if (child->gameObject().name() == "Moon") moonLabel = &child->gameObject();
    ASSERT_NE(moonLabel, nullptr);
    moonLabel->GetComponent<SetPlanetTarget>()->Select();
    EXPECT_EQ(RocketController::DockingToID, RocketController::kPlanetTarget);
    EXPECT_EQ(RocketController::DockingToName, "Moon");
    f.Step(2);
    EXPECT_EQ(Line(3).positionCount(), 0) << "a planet target has no line of its own";

    // The camera follows the vehicle until the switch says otherwise.
    auto* follow = f.world.Find("FocusOnTargetToggle")->GetComponent<engine::ui::Toggle>();
    EXPECT_FALSE(follow->isOn());
    EXPECT_FALSE(Renderer().focusOnTarget);
    follow->setIsOn(true);
    EXPECT_TRUE(Renderer().focusOnTarget);
    f.Step(2);
    EXPECT_EQ(f.objects.map.rig->transform().position(), f.world.Find("Moon_Map")->transform().position())
        << "the camera follows the target planet";

    // Switching the other spacecraft off takes the button away.
    Renderer().osc->setIsOn(false);
    f.Step(2);
    EXPECT_EQ(holder->transform().childCount(), 0);
}

TEST(OrvantaRenderer, DrawsAnAxisAlignedConicOutlineClosedOnItsFirstPoint) {
    engine::World world;
    GameObject& o = world.CreateGameObject("Outline");
    auto& line = o.AddComponent<engine::LineRenderer>();
    auto& outline = o.AddComponent<OrvantaRenderer>();
    outline.Renderer = &line;
    outline.segments = 4;
    outline.xAxis = 2.0f;
    outline.yAxis = 1.0f;
    world.Step(0.02);
    const engine::Vector3 expected[] = {{0, 1, 0}, {2, 0, 0}, {0, -1, 0}, {-2, 0, 0}, {0, 1, 0}};
    ASSERT_EQ(line.positionCount(), 5);
    for (int k = 0; k < 5; ++k) EXPECT_LT(engine::Vector3::Distance(line.GetPosition(k), expected[k]), 1e-5f) << k;
}

TEST_F(MapScene, TheNumericalPreviewFollowsACircularOrbit) {
    const CelestialBody& earth = f.Body("Earth");
    const double r1 = earth.OceanRadius + 200000.0;
    Fly({r1, 0.0, 0.0}, {0.0, 0.0, std::sqrt(Mu() / r1)}, false);
    GameObject& o = f.world.CreateGameObject("Preview");
    auto& line = o.AddComponent<engine::LineRenderer>();
    auto& preview = o.AddComponent<Orvanta>();
    preview.Renderer = &line;
    preview.limit = 300;
    preview.TimeScale = 2.0f;  // s: 600 s, about a tenth of the orbit
    f.Step();
    ASSERT_EQ(line.positionCount(), 300);
    // Around the planet's scene position, every point stays at the orbit's radius, within the
    // semi-implicit scheme's wobble of about omega dt r (omega dt = 0.005 here), and the line moves
    // on along the velocity.
    const engine::Vector3 centre = RocketManagement::NearestPlanetScenePosition().toVector3();
    const double omegaDt = std::sqrt(Mu() / r1) / r1 * preview.TimeScale;
    for (int k = 0; k < line.positionCount(); k += 50)
        EXPECT_NEAR((line.GetPosition(k) - centre).magnitude(), r1, omegaDt * r1) << k;
    const engine::Vector3 along = line.GetPosition(1) - line.GetPosition(0);
    EXPECT_GT(engine::Vector3::Dot(along.normalized(), body->totalVelocity.toVector3().normalized()), 0.99f);
}

// The flight driver flies the transfer under the highest warp; the crossing it makes is compared
// with the one predicted at the start.
TEST_F(MapTrajectory, ThePredictedEntryIntoTheMoonsSphereIsTheOneFlownUnderWarp) {
    DoubleVector3 p, v;
    MoonTransfer(p, v);
    PartGravity& vehicle = *f.Vehicle(Probe(), f.Record(1, "Earth", "Orbit", p, v), true).GetComponent<PartGravity>();
    f.Start();
    RocketManagement::actualSimulationTime = 10000.0f;
    for (int i = 0; i < 5 && RocketManagement::SimulationTime != 10000.0f; ++i) f.Step();
    ASSERT_EQ(RocketManagement::SimulationTime, 10000.0f);
    // On rails: the elements the driver follows from now on are those of its first step under warp.
    f.Step();
    ASSERT_EQ(RocketManagement::PhysicsRegime, RocketManagement::PhysicsRegimeTypes::Internal);
    // The prediction from the elements as they are now.
    const TrajectoryPrediction t = PredictTrajectory(vehicle.OE, vehicle.totalVelocity.magnitude(), Bodies());
    ASSERT_TRUE(t.patched);
    ASSERT_EQ(t.patchedBody, "Moon");

    double flown = 0.0, beforeTime = 0.0;
    DoubleVector3 before, beforeVelocity;
    OrbitalElements moonBefore;
    for (int frame = 0; frame < 20000 && RocketManagement::NearestPlanet->name() == "Earth"; ++frame) {
        before = vehicle.position;
        beforeVelocity = vehicle.totalVelocity;
        moonBefore = moon.OE;
        beforeTime = flown;
        f.Step();
        flown += RocketManagement::LastStepSeconds();
    }
    ASSERT_EQ(RocketManagement::NearestPlanet->name(), "Moon");
    // The crossing the driver flew lies within its last step, on the arc around Earth from the
    // last state there: found on that arc by Boost.Odeint, against the Moon moving on its orbit.
    const double step = flown - beforeTime;
    auto arc = [&](double s) {
        return s > 0.0 ? test::IntegrateTwoBody({before, beforeVelocity}, mu, s).position : before;
    };
    auto outside = [&](double s) {
        const DoubleVector3 q = arc(s);
        OrbitalElements m = moonBefore;
        KeplerMath::OrbitalElementsAfterTime(m, earth.mu(), static_cast<float>(s));
        return DoubleVector3::Distance(q, KeplerMath::PositionFromOrbitalElements(m)) > moon.GravityInfluenceDistance;
    };
    ASSERT_TRUE(outside(0.0));
    double lo = 0.0, hi = step;
    for (int i = 0; i < 50; ++i) (outside((lo + hi) / 2.0) ? lo : hi) = (lo + hi) / 2.0;
    const DoubleVector3 crossing = arc(lo);
    const double crossingTime = beforeTime + lo;
    EXPECT_LT(DoubleVector3::Distance(crossing, t.eventPosition), 1000.0) << "m, in a last step of " << step << " s";
    EXPECT_NEAR(crossingTime, t.eventTime, 60.0) << "s";
    EXPECT_NEAR(vehicle.OE.Periapsis, t.patchedElements.Periapsis, 0.01 * vehicle.OE.Periapsis)
        << "the periapsis at the Moon";
}

}  // namespace
}  // namespace orvanta
