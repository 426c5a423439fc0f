// Manoeuvre planning on the map:
//   - the handles' drag law: a pull along a handle's screen direction changes only that handle's
//     component, the way the handle points, faster the farther the pull; nothing within the dead
//     band or across the handle;
//   - the planned trajectory: a prograde node from a low orbit, timed so that the transfer meets
//     the Moon, enters the Moon's sphere where the Moon will then be;
//   - the node panel's read-outs, in English and in another language;
//   - the map in a flight scene, with the real map objects and pointer events: a tap on the drawn
//     trajectory places the node there, a finger dragging a handle changes the burn and leaves
//     the camera as it was (the same drag off the handles turns it), sliding the marker moves the
//     node's time, the delete button removes the node.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/SolarSystem.h"
#include "game/flight/ManeuverPlan.h"
#include "game/locale/TranslationManager.h"
#include "game/map/KeplerOrvantaRenderer.h"
#include "game/map/ManeuverMap.h"
#include "game/map/MapCamera.h"
#include "game/map/NodeHandles.h"
#include "game/map/PlannedTrajectory.h"
#include "game/scenes/MapViewObjects.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/orbits/OrbitTestSupport.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;
using engine::Vector2;

// The burn's components in the order prograde, normal, radial, and the one a handle moves.
std::array<double, 3> Components(const ManeuverNode& n) { return {n.prograde, n.normal, n.radial}; }
std::size_t Axis(NodeHandle h) { return static_cast<std::size_t>(h) / 2; }

TEST(NodeHandles, ADragChangesOnlyItsOwnComponentTheWayThePullGoes) {
    const ManeuverNode start{120.0, 10.0, -5.0, 2.0};
    const Vector2 press{400.0f, 300.0f};
    const Vector2 screenDirection{0.6f, 0.8f};  // where the handle stands from the node on the screen
    const struct {
        NodeHandle handle;
        double sign;  // of the component along the handle
    } handles[] = {{NodeHandle::Prograde, 1.0},  {NodeHandle::Retrograde, -1.0}, {NodeHandle::Normal, 1.0},
                   {NodeHandle::AntiNormal, -1.0}, {NodeHandle::RadialOut, 1.0}, {NodeHandle::RadialIn, -1.0}};
    const struct {
        Vector2 move;  // pixels from the press
        double pull;   // along the handle, outwards positive
    } moves[] = {{{60.0f, 80.0f}, 100.0}, {{-30.0f, -40.0f}, -50.0}, {{80.0f, -60.0f}, 0.0}, {{1.8f, 2.4f}, 3.0}};
    for (const auto& h : handles)
        for (const auto& m : moves) {
            SCOPED_TRACE(std::string(HandleName(h.handle)) + " pulled " + std::to_string(m.pull));
            const double pull = PullAlong(press, press + m.move, screenDirection);
            ASSERT_NEAR(pull, m.pull, 1e-3);
            const ManeuverNode after = DragHandle(start, h.handle, pull, 0.5);
            EXPECT_EQ(after.secondsToNode, start.secondsToNode);
            for (std::size_t axis = 0; axis < 3; ++axis)
                if (axis != Axis(h.handle)) {
                    EXPECT_EQ(Components(after)[axis], Components(start)[axis]) << "axis " << axis;
                }
            const double change = Components(after)[Axis(h.handle)] - Components(start)[Axis(h.handle)];
            if (std::fabs(m.pull) <= kHandleDeadPixels) {
                EXPECT_EQ(change, 0.0) << "a steady finger changes nothing";
            } else {
                EXPECT_GT(change * h.sign * m.pull, 0.0) << "the way the pull goes along the handle";
            }
        }
    // Faster the farther: ten times the pull beyond the dead band, a hundred times the rate.
    EXPECT_NEAR(HandleRate(kHandleDeadPixels + 100.0) / HandleRate(kHandleDeadPixels + 10.0), 100.0, 1e-9);
    EXPECT_EQ(HandleRate(-(kHandleDeadPixels + 10.0)), -HandleRate(kHandleDeadPixels + 10.0));
    EXPECT_EQ(HandleRate(1e6), kHandleMaximumRate);
}

class ManeuverTrajectory : public ::testing::Test {
protected:
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& earth = f.Body("Earth");
    CelestialBody& moon = f.Body("Moon");
    const double mu = earth.mu();

    void SetUp() override { f.Step(); }
    std::vector<TrajectoryBody> Bodies() {
        std::vector<const CelestialBody*> bodies;
        for (GameObject* p : f.world.FindGameObjectsWithTag(CelestialBody::kTag)) bodies.push_back(p->GetComponent<CelestialBody>());
        return TrajectoryBodiesOf(bodies);
    }
    DoubleVector3 MoonAfter(double t) const {
        OrbitalElements e = moon.OE;
        KeplerMath::OrbitalElementsAfterTime(e, earth.mu(), static_cast<float>(t));
        return KeplerMath::PositionFromOrbitalElements(e);
    }
};

// A circular orbit 80 km up in the Moon's plane; the node half a revolution of the vehicle's
// transfer before the Moon gets to the point opposite the node, its prograde burn the textbook
// one (vis-viva) for an apoapsis half the Moon's sphere short of the Moon's distance.
TEST_F(ManeuverTrajectory, AProgradeNodeTimedForTheMoonEntersItsSphereWhereTheMoonWillBe) {
    const double r1 = earth.OceanRadius + 80000.0;
    const DoubleVector3 normal = DoubleVector3::Cross(moon.localPosition, moon.localVelocity).normalized();
    const DoubleVector3 e1 = moon.localPosition.normalized(), e2 = DoubleVector3::Cross(normal, e1);
    const double vc = std::sqrt(mu / r1), omega = vc / r1;
    const DoubleVector3 p = e1 * r1, v = e2 * vc;  // starts under the Moon, moving the Moon's way
    const OrbitalElements vehicle = KeplerMath::FindKeplarianOrbitalElements(test::Swap(p), test::Swap(v), mu, "Earth");
    auto angle = [&](const DoubleVector3& q) { return std::atan2(DoubleVector3::Dot(q, e2), DoubleVector3::Dot(q, e1)); };
    // The node's time: the vehicle there, turned half a turn, is where the Moon is a transfer later.
    double best = 0.0, bestMiss = 10.0, transfer = 0.0, target = 0.0;
    for (int k = 0; k < 3600; ++k) {
        const double t = k * (2.0 * std::numbers::pi / omega) / 3600.0;
        const double rt = MoonAfter(t).magnitude() - 0.5 * moon.GravityInfluenceDistance;
        const double flight = std::numbers::pi * std::sqrt(std::pow((r1 + rt) / 2.0, 3) / mu);
        const double miss = std::remainder(omega * t + std::numbers::pi - angle(MoonAfter(t + flight)), 2.0 * std::numbers::pi);
        if (std::fabs(miss) < std::fabs(bestMiss)) bestMiss = miss, best = t, transfer = flight, target = rt;
    }
    ASSERT_LT(std::fabs(bestMiss), 0.01);
    ASSERT_GT(best, 600.0) << "long enough for the Moon to move on by many kilometres before the node";
    ManeuverNode node;
    node.secondsToNode = best;
    node.prograde = std::sqrt(mu * (2.0 / r1 - 2.0 / (r1 + target))) - vc;
    const PlannedTrajectory planned =
        PredictPlannedTrajectory(vehicle, earth.mu(), node.secondsToNode, PlannedVelocityAtNode(vehicle, earth.mu(), node), Bodies());
    EXPECT_NEAR(planned.elements.Apoapsis, target, 0.001 * target);
    ASSERT_EQ(planned.prediction.event, TrajectoryPrediction::Event::Enter);
    EXPECT_EQ(planned.prediction.eventBody, "Moon");
    ASSERT_TRUE(planned.prediction.patched);
    EXPECT_EQ(planned.prediction.patchedBody, "Moon");
    // The planned line starts at the node, the vehicle's position then.
    const DoubleVector3 atNode = (e1 * std::cos(omega * best) + e2 * std::sin(omega * best)) * r1;
    EXPECT_LT(DoubleVector3::Distance(planned.prediction.line0.front(), atNode), 10.0);
    // The entry, timed from the node, lies on the sphere around where the Moon will then be, on the
    // way out before the apoapsis.
    const double arrival = best + planned.prediction.eventTime;
    EXPECT_NEAR(DoubleVector3::Distance(planned.prediction.eventPosition, MoonAfter(arrival)), moon.GravityInfluenceDistance,
                100.0);
    EXPECT_LT(planned.prediction.eventTime, transfer);
}

// The node panel's texts, from the game's table in two languages.
class NodePanel : public ::testing::Test {
protected:
    void TearDown() override { TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english"); }
};

TEST_F(NodePanel, ReadsTheBurnTheTimeThePlannedApsidesAndTheEncounter) {
    ManeuverNode node;
    node.secondsToNode = 3725.4;
    node.prograde = 812.44;
    node.normal = -3.0;
    node.radial = 0.0;
    PlannedTrajectory planned;
    planned.elements.Eccentricity = 0.9;
    planned.elements.Periapsis = 717100.0;
    planned.elements.Apoapsis = 13637100.0;
    planned.prediction.event = TrajectoryPrediction::Event::Enter;
    planned.prediction.eventBody = "Moon";
    const double radius = 637100.0;
    ASSERT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english"));
    const NodePanelTexts english = NodePanelTextsOf(node, planned, radius);
    EXPECT_EQ(english.total, "Total \u0394v  812.4 m/s");
    EXPECT_EQ(english.prograde, "Prograde  +812.4 m/s");
    EXPECT_EQ(english.normal, "Normal  -3.0 m/s");
    EXPECT_EQ(english.radial, "Radial  0.0 m/s");
    EXPECT_EQ(english.time, "Time to node  1:02:05");
    EXPECT_EQ(english.apoapsis, "Apoapsis  13000 km");
    EXPECT_EQ(english.periapsis, "Periapsis  80 km");
    EXPECT_EQ(english.encounter, "Enters the Moon");
    // An escape: no apoapsis, and the body it leaves for.
    planned.elements.Eccentricity = 1.3;
    planned.elements.Apoapsis = -5e6;
    planned.prediction.event = TrajectoryPrediction::Event::Leave;
    planned.prediction.patched = true;
    planned.prediction.patchedBody = "the Sun";
    const NodePanelTexts escape = NodePanelTextsOf(node, planned, radius);
    EXPECT_EQ(escape.apoapsis, "Apoapsis  \u2013");
    EXPECT_EQ(escape.encounter, "Escapes to the Sun");
    planned.prediction.event = TrajectoryPrediction::Event::None;
    EXPECT_EQ(NodePanelTextsOf(node, planned, radius).encounter, "");
    ASSERT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), "german"));
    const NodePanelTexts german = NodePanelTextsOf(node, planned, radius);
    EXPECT_EQ(german.time.substr(0, german.time.find("  ")), TranslationManager::Text("map.node.time"));
    EXPECT_NE(german.time, english.time);
    EXPECT_EQ(german.apoapsis, "Apoapsis  \u2013");
    // Times: minutes and seconds, hours when there are any, a passed node with a minus sign.
    EXPECT_EQ(NodeTimeText(59.6), "1:00");
    EXPECT_EQ(NodeTimeText(90000.0), "25:00:00");
    EXPECT_EQ(NodeTimeText(-75.0), "-1:15");
}

// The map of a flight scene in a low orbit, with a canvas and an event system so the node's
// marks take pointer events as in the game.
class NodeOnTheMap : public ::testing::Test {
protected:
    test::FlightScene f{test::MakeTestCatalogue()};
    std::unique_ptr<engine::ScriptedInput> input;

    void SetUp() override {
        f.canvas.AddComponent<engine::ui::Canvas>();
        f.world.CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        RocketController::ViewMode = RocketController::ViewModes::Rocket;
        ManeuverPlan::Clear();
        const double r1 = f.Body("Earth").OceanRadius + 80000.0;
        f.Vehicle(test::Design({test::Record("Probe", 1)}),
                  f.Record(1, "Earth", "Orbit", {r1, 0.0, 0.0}, {0.0, 0.0, test::CircularSpeed(f.Body("Earth"), r1)}), true);
        ShowMapView(f.world, true);
        f.Start();
        f.Step(3);
    }
    void TearDown() override {
        ManeuverPlan::Clear();
        RocketController::ViewMode = RocketController::ViewModes::Rocket;
    }
    ManeuverMap& Map() { return *f.objects.map.maneuver; }
    MapCamera& Rig() { return *f.objects.map.rig; }
    // The screen point of a point of the drawn trajectory.
    Vector2 OnTrajectory(std::size_t sample) {
        const KeplerOrvantaRenderer& r = *f.objects.map.renderer;
        const engine::Vector3 origin = f.world.Find("Earth_Map")->transform().position();
        const engine::Vector3 s = f.objects.map.camera->WorldToScreenPoint(
            (r.prediction.line0.at(sample) * kMapScaleFactor).toVector3() + origin);
        return {s.x, s.y};
    }
    // Where an interface element stands on the screen (its centre).
    static Vector2 At(const GameObject& o) {
        const engine::Rect r = o.GetComponent<engine::ui::RectTransform>()->screenRect();
        return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
    }
    void Play(const std::string& script, int frames) {
        input = std::make_unique<engine::ScriptedInput>(script, "node test");
        f.Step(frames);
    }
    static std::string Pixel(Vector2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    // A point of the screen over no interface element and far from the drawn trajectory.
    Vector2 EmptySky() {
        const std::size_t samples = f.objects.map.renderer->prediction.line0.size();
        const Vector2 screen{static_cast<float>(f.objects.map.camera->pixelWidth()),
                             static_cast<float>(f.objects.map.camera->pixelHeight())};
        for (float y = 0.1f; y < 1.0f; y += 0.1f)
            for (float x = 0.1f; x < 1.0f; x += 0.1f) {
                const Vector2 p{x * screen.x, y * screen.y};
                bool far = engine::ui::EventSystem::RaycastAll(p).empty();
                for (std::size_t i = 0; far && i < samples; ++i) far = (OnTrajectory(i) - p).magnitude() > 80.0f;
                if (far) return p;
            }
        ADD_FAILURE() << "no empty sky on the screen";
        return {};
    }
};

TEST_F(NodeOnTheMap, ATapPlacesTheNodeAHandleDragChangesTheBurnAndTheCameraKeepsStill) {
    // A click a little beside the 32nd sample of the trajectory: a quarter of the way round.
    const Vector2 tap = OnTrajectory(32) + Vector2{3.0f, -2.0f};
    Play("click " + Pixel(tap) + "\nwait 2", 4);
    ASSERT_TRUE(ManeuverPlan::node.has_value()) << "the tap placed a node";
    const double period = 2.0 * std::numbers::pi * std::sqrt(std::pow(f.Body("Earth").OceanRadius + 80000.0, 3) / f.Body("Earth").mu());
    EXPECT_NEAR(ManeuverPlan::node->secondsToNode, period / 4.0, period / 100.0);
    EXPECT_TRUE(Map().selected);
    ASSERT_TRUE(Map().marker->activeInHierarchy());
    EXPECT_LT((At(*Map().marker) - OnTrajectory(32)).magnitude(), 4.0f) << "the marker stands on the trajectory there";
    EXPECT_TRUE(f.world.Find("PlannedTrajectory")->activeSelf());
    EXPECT_TRUE(Map().panel->activeInHierarchy());

    // One finger pulls the prograde handle outwards for a second.
    GameObject& prograde = *Map().handles[0];
    ASSERT_TRUE(prograde.activeInHierarchy());
    const Vector2 grab = At(prograde);
    const Vector2 out = (grab - At(*Map().marker)).normalized();
    const engine::Vector2 turnBefore = Rig().rotInput;
    const ManeuverNode before = *ManeuverPlan::node;
    std::string script = "touch down 0 " + Pixel(grab) + "\nwait 1\n";
    for (int i = 1; i <= 10; ++i) script += "touch move 0 " + Pixel(grab + out * (12.0f * i)) + "\nwait 1\n";
    script += "wait 40\ntouch up 0 " + Pixel(grab + out * 120.0f) + "\nwait 1\n";
    Play(script, 50);  // up to just before the finger lifts
    EXPECT_TRUE(Map().Dragging());
    EXPECT_TRUE(Rig().held);
    EXPECT_EQ(Rig().rotInput, turnBefore) << "the camera did not turn under the handle's drag";
    EXPECT_GT(ManeuverPlan::node->prograde, before.prograde + 10.0);
    EXPECT_EQ(ManeuverPlan::node->normal, before.normal);
    EXPECT_EQ(ManeuverPlan::node->radial, before.radial);
    EXPECT_NEAR(ManeuverPlan::node->secondsToNode, before.secondsToNode, 1.0) << "counts down with the clock only";
    f.Step(2);
    EXPECT_FALSE(Map().Dragging());
    EXPECT_FALSE(Rig().held);
    // The burn raised the planned apoapsis, marked on the map.
    EXPECT_GT(Map().planned.elements.Apoapsis, f.Body("Earth").OceanRadius + 80000.0 + 1000.0);
    EXPECT_TRUE(Map().PlannedApoapsisIndicator->activeSelf());

    // The same drag on empty sky turns the camera.
    const Vector2 sky = EmptySky();
    script = "touch down 0 " + Pixel(sky) + "\nwait 1\n";
    for (int i = 1; i <= 10; ++i) script += "touch move 0 " + Pixel(sky + Vector2{12.0f * i, 0.0f}) + "\nwait 1\n";
    Play(script + "touch up 0\nwait 1", 14);
    EXPECT_NE(Rig().rotInput, turnBefore);
}

TEST_F(NodeOnTheMap, SlidingTheMarkerMovesTheNodeAndTheDeleteButtonRemovesIt) {
    Play("click " + Pixel(OnTrajectory(16)) + "\nwait 2", 4);
    ASSERT_TRUE(ManeuverPlan::node.has_value());
    const double first = ManeuverPlan::node->secondsToNode;
    // Drag the marker with the mouse to the 48th sample.
    const Vector2 from = At(*Map().marker), to = OnTrajectory(48);
    std::string script = "press " + Pixel(from) + "\nwait 1\n";
    for (int i = 1; i <= 8; ++i) script += "move " + Pixel(from + (to - from) * (i / 8.0f)) + "\nwait 1\n";
    Play(script + "wait 2\nrelease\nwait 1", 14);
    EXPECT_NEAR(ManeuverPlan::node->secondsToNode, 3.0 * first, 0.05 * first) << "the 48th sample is 3 times as far";
    EXPECT_LT((At(*Map().marker) - to).magnitude(), 6.0f);
    // A tap beside the trajectory deselects; a tap on the marker selects again.
    Play("click " + Pixel(EmptySky()) + "\nwait 2", 4);
    EXPECT_FALSE(Map().selected);
    EXPECT_FALSE(Map().panel->activeInHierarchy());
    Play("click " + Pixel(At(*Map().marker)) + "\nwait 2", 4);
    EXPECT_TRUE(Map().selected);
    ASSERT_TRUE(Map().panel->activeInHierarchy());
    GameObject* remove = f.world.Find("DeleteNodeButton");
    ASSERT_NE(remove, nullptr);
    Play("click " + Pixel(At(*remove)) + "\nwait 2", 4);
    EXPECT_FALSE(ManeuverPlan::node.has_value());
    EXPECT_FALSE(Map().marker->activeSelf());
    EXPECT_FALSE(Map().Planned[0]->gameObject().activeSelf());
}

}  // namespace
}  // namespace orvanta
