/*
 * Tests a small solar system from its construction to its behaviour frame by frame, then two small
 * components that turn a light and pick a child object. The fixture builds the bodies and the
 * first step starts them; after that a frame can advance the orbits, place the bodies around the
 * nearest one and move their markers on the map. The tests steer this through static
 * RocketManagement values: the focused vehicle, the nearest planet and the factor of simulated
 * time. Expected orbit positions are recomputed with KeplerMath or taken from the bodies' own
 * localPosition, so they can be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/PlanetManager.h"
#include "game/orbits/RandomPlanet.h"
#include "game/orbits/SolarSystemBuilder.h"
#include "game/orbits/Sunlight.h"
#include "tests/support/SceneFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;
using engine::Vector3;

// A small system of the game's shape: a root, two planets, a moon.
const std::vector<BodyDefinition> kBodies = {
    {"the Sun", "", 6.96e7, 6.96e7, 274.0, 0.0, 0.0, {1, 1, 0.6f, 1}, 0, 0, 0, 0, 0, 0},
    {"Earth", "the Sun", 637100.0, 637000.0, 9.81, 25000.0, 1.2, {0.2f, 0.5f, 0.9f, 1}, 1.496e10, 0.0167, 0.0, 0.0, 102.9, 30.0},
    {"Moon", "Earth", 173740.0, 173740.0, 1.62, 0.0, 0.0, {0.7f, 0.7f, 0.7f, 1}, 3.844e7, 0.0549, 5.1, 125.0, 318.0, 40.0},
    {"Mars", "the Sun", 338950.0, 338950.0, 3.72, 18000.0, 0.25, {0.8f, 0.4f, 0.2f, 1}, 2.2794e10, 0.0934, 1.85, 49.6, 286.5, 300.0},
};
// Map units per metre: the Moon's semi-major axis of 3.844e7 m becomes about 38 units.
constexpr float kMapScale = 1e-6f;

// Sums and differences are taken in double before this narrowing; rounding each position first
// could give a different float and break the exact comparisons.
Vector3 Float(const DoubleVector3& v) { return v.toVector3(); }

// The system is built before each test body but has not run a frame, so a test can still set the
// vehicle or the anomalies before the bodies start.
class SolarSystemFixture : public ::testing::Test {
protected:
    SolarSystemFixture() {
        // Plays the camera's part: reallyFar is expected to stand wherever this object is.
        target = &f.world.CreateGameObject("Target");
        objects = BuildSolarSystem(f.world, kBodies, nullptr, kMapScale);
    }

    // Looks the name up afresh on each call, so after a test rebuilds the system the same name
    // gives the new object.
    GameObject& Object(const char* name) {
        GameObject* o = f.world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    CelestialBody& Body(const char* name) { return *Object(name).GetComponent<CelestialBody>(); }
    // A focused vehicle in the sphere of influence of `nearest`.
    void FocusNear(const char* nearest) {
        // The orbits need the focused vehicle as well as the nearest planet; with only
        // NearestPlanet set, they stand still.
        vehicle = &f.world.CreateGameObject("Vehicle");
        RocketManagement::RocketFocused = vehicle;
        RocketManagement::NearestPlanet = &Object(nearest);
    }

    engine::test::SceneFixture f;
    GameObject* target = nullptr;
    GameObject* vehicle = nullptr;
    SolarSystemObjects objects;
};

// No frame is stepped, so the links must exist as soon as BuildSolarSystem returns. Children keep
// the order of kBodies, Earth before Mars.
TEST_F(SolarSystemFixture, CreationLinksEveryBodyToItsParent) {
    const auto& sunChildren = Body("the Sun").childBodies;
    ASSERT_EQ(sunChildren.size(), 2u);
    EXPECT_EQ(sunChildren[0].get(), &Object("Earth"));
    EXPECT_EQ(sunChildren[1].get(), &Object("Mars"));
    ASSERT_EQ(Body("Earth").childBodies.size(), 1u);
    EXPECT_EQ(Body("Earth").childBodies[0].get(), &Object("Moon"));
    EXPECT_TRUE(Body("Moon").childBodies.empty());
    EXPECT_EQ(Object("Earth").tag(), "Planet");
}

TEST_F(SolarSystemFixture, StartTakesModelsAndThePositionOfTheOrbit) {
    f.Step();
    CelestialBody& moon = Body("Moon");
    EXPECT_EQ(moon.Model.get(), &Object("Moon").transform().GetChild(0).gameObject());
    ASSERT_TRUE(moon.MiniPlanet);
    EXPECT_EQ(moon.MiniPlanet->name(), "Moon_Mini");
    // Miniatures are 1e-5 of full size: 173740 m gives 1.7374.
    EXPECT_FLOAT_EQ(moon.MiniPlanet->transform().localScale().x, 1.7374f);

    // The expected state goes through the same KeplerMath calls as the body's own, which is why
    // position and velocity need no tolerance.
    OrbitalElements expected = DefinitionElements(kBodies[2]);
    KeplerMath::SetOrbitBasis(expected);
    // The Moon's orbit depends on the mu of its parent, Earth, not on its own.
    const float mu = Body("Earth").mu();
    const DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(expected);
    EXPECT_EQ(moon.localPosition, position);
    EXPECT_EQ(moon.localVelocity, KeplerMath::VelocityFromOE(position, expected, mu));
    EXPECT_EQ(moon.OE.OrbitX, expected.OrbitX);
    // Kepler's third law with a = 3.844e7 m; the period times the mean motion on the next line is
    // 2 pi.
    EXPECT_DOUBLE_EQ(moon.OE.OrbitalPeriod, 2.0 * std::numbers::pi * std::sqrt(std::pow(3.844e7, 3) / mu));
    EXPECT_DOUBLE_EQ(moon.OE.MeanMotion, std::sqrt(mu / std::pow(3.844e7, 3)));
    // The root does not move and has no orbit.
    EXPECT_EQ(Body("the Sun").localPosition, DoubleVector3::zero());
    // Inside the sphere of influence means strictly closer than its radius.
    const double soi = moon.GravityInfluenceDistance;
    // nextafter gives the closest double below the radius, so the two checks pin the boundary from
    // both sides.
    EXPECT_TRUE(moon.InSphereOfInfluence({0.0, std::nextafter(soi, 0.0), 0.0}));
    EXPECT_FALSE(moon.InSphereOfInfluence({0.0, 0.0, soi}));
}

TEST_F(SolarSystemFixture, LayoutAroundEarth) {
    FocusNear("Earth");
    f.Step();
    // Each localPosition is measured from the parent body. With Earth at the origin the Moon's can
    // be used as it is, while Mars, a child of the sun, needs Earth's position subtracted.
    const DoubleVector3 earth = Body("Earth").localPosition, moon = Body("Moon").localPosition,
                        mars = Body("Mars").localPosition;
    EXPECT_EQ(Object("Earth").transform().localPosition(), Vector3::zero());
    EXPECT_EQ(Object("the Sun").transform().localPosition(), Float(-earth));
    EXPECT_EQ(Object("Moon").transform().localPosition(), Float(moon));
    EXPECT_EQ(Object("Mars").transform().localPosition(), Float(mars - earth));
    // The map is centred on the sun whichever body is nearest, so the Moon's marker adds up its
    // chain of parents: earth + moon.
    EXPECT_EQ(Object("Earth_Map").transform().position(), Float(earth * kMapScale));
    EXPECT_EQ(Object("Moon_Map").transform().position(), Float((earth + moon) * kMapScale));
    EXPECT_EQ(Object("Mars_Map").transform().position(), Float(mars * kMapScale));
}

TEST_F(SolarSystemFixture, LayoutAroundTheMoon) {
    FocusNear("Moon");
    f.Step();
    const DoubleVector3 earth = Body("Earth").localPosition, moon = Body("Moon").localPosition;
    EXPECT_EQ(Object("Moon").transform().localPosition(), Vector3::zero());
    EXPECT_EQ(Object("Earth").transform().localPosition(), Float(-moon));
    // Going outwards from the nearest body, the offsets of the whole chain add up: the Moon's from
    // Earth, then Earth's from the sun.
    EXPECT_EQ(Object("the Sun").transform().localPosition(), Float(-(moon + earth)));
    EXPECT_EQ(Object("Moon_Map").transform().position(), Float((earth + moon) * kMapScale));
}

TEST_F(SolarSystemFixture, HiddenMapMarkersAreNotMoved) {
    FocusNear("Earth");
    objects.mapPlanets->SetActive(false);
    f.Step();
    // No frame runs after the markers are shown again, so the position read below is the one they
    // had while hidden.
    objects.mapPlanets->SetActive(true);
    EXPECT_EQ(Object("Earth_Map").transform().position(), Vector3::zero());
}

TEST_F(SolarSystemFixture, PlanetsMoveBySimulatedTimeAndStandStillAtZero) {
    FocusNear("Earth");
    f.Step();
    const double moonAnomaly = Body("Moon").OE.EccentricAnomaly;
    const DoubleVector3 moonPosition = Body("Moon").localPosition;
    f.Step(20);  // paused: factor 0
    EXPECT_EQ(Body("Moon").OE.EccentricAnomaly, moonAnomaly);
    EXPECT_EQ(Body("Moon").localPosition, moonPosition);
    EXPECT_EQ(Object("Mars").transform().localPosition(), Float(Body("Mars").localPosition - Body("Earth").localPosition));

    RocketManagement::SimulationTime = 1000.0f;
    // Copied before the step, so that the copy and the body advance from the same anomaly. One
    // frame of 0.02 s at factor 1000 is 20 simulated seconds.
    OrbitalElements expected = Body("Moon").OE;
    KeplerMath::OrbitalElementsAfterTime(expected, Body("Earth").mu(), 0.02f * 1000.0f);
    f.Step();
    EXPECT_EQ(Body("Moon").OE.EccentricAnomaly, expected.EccentricAnomaly);
    // In this convention the eccentric anomaly falls as time passes.
    EXPECT_LT(Body("Moon").OE.EccentricAnomaly, moonAnomaly);
    EXPECT_EQ(Body("Moon").localPosition, KeplerMath::PositionFromOrbitalElements(expected));
}

TEST_F(SolarSystemFixture, WithoutAFocusedVehicleNothingMovesButTheFarSceneryFollowsTheCamera) {
    RocketManagement::SimulationTime = 1000.0f;
    // RocketFocused is left unset on purpose: a nearest planet and a running time factor must not
    // be enough to move the bodies.
    RocketManagement::NearestPlanet = &Object("Earth");
    f.Step();
    const double anomaly = Body("Earth").OE.EccentricAnomaly;
    target->transform().setPosition({12.0f, -3.0f, 40.0f});
    f.Step(5);
    EXPECT_EQ(Body("Earth").OE.EccentricAnomaly, anomaly);
    EXPECT_EQ(objects.reallyFar->transform().position(), Vector3(12.0f, -3.0f, 40.0f));
    EXPECT_FALSE(Body("Earth").MiniPlanet->activeSelf());  // the switch waits for a vehicle
}

// The switch reads the bodies' scene positions; they are placed by hand here.
TEST_F(SolarSystemFixture, MiniatureSwitchAtTenThousandKilometres) {
    FocusNear("Earth");
    // This frame starts the bodies, which gives them their Model and MiniPlanet. Later calls go
    // straight to PlanetAntiKraken, because another full step would lay the bodies out again over
    // the positions set by hand.
    f.Step();
    target->transform().setPosition({250.0f, -40.0f, 10.0f});
    GameObject& mars = Object("Mars");
    CelestialBody& marsBody = Body("Mars");
    GameObject& sun = Object("the Sun");
    // Well past the limit, so the sun also switches to its miniature, which the lighting check
    // below needs.
    sun.transform().setLocalPosition({-2.0e10f, 0.0f, 0.0f});
    // With the root at the origin, the local positions set here are also scene positions.
    objects.universe->transform().setPosition(Vector3::zero());

    // Exactly 1e7 m still counts as near.
    mars.transform().setLocalPosition({1.0e7f, 0.0f, 0.0f});
    objects.manager->PlanetAntiKraken();
    EXPECT_TRUE(marsBody.Model->activeSelf());
    EXPECT_FALSE(marsBody.MiniPlanet->activeSelf());

    // One metre is the spacing of floats at this size, so this is the next value above the limit.
    // The limit is not measured from the target: from there Mars is only about 9999751 m away,
    // which would keep the full model.
    mars.transform().setLocalPosition({1.0e7f + 1.0f, 0.0f, 0.0f});
    objects.manager->PlanetAntiKraken();
    EXPECT_FALSE(marsBody.Model->activeSelf());
    ASSERT_TRUE(marsBody.MiniPlanet->activeSelf());
    EXPECT_EQ(objects.reallyFar->transform().position(), Vector3(250.0f, -40.0f, 10.0f));
    // The offset from the target shrinks by the same 1e-5 as the size, here to about (99.9975,
    // 0.0004, -0.0001).
    const Vector3 expectedOffset = (Vector3(1.0e7f + 1.0f, 0.0f, 0.0f) - Vector3(250.0f, -40.0f, 10.0f)) * 1e-5f;
    EXPECT_EQ(marsBody.MiniPlanet->transform().localPosition(), expectedOffset);
    // Lit from the sun's miniature.
    GameObject* sunMini = Body("the Sun").MiniPlanet.get();
    ASSERT_TRUE(sunMini->activeSelf());
    // The direction is taken between the two miniatures, not between the full-size bodies.
    const Vector3 toSun = (sunMini->transform().position() - marsBody.MiniPlanet->transform().position()).normalized();
    const engine::Vector4 lightDir = marsBody.MiniPlanet->GetComponent<engine::Renderer>()->material().GetVector("_LightDir");
    EXPECT_NEAR(lightDir.x, toSun.x, 1e-6f);
    EXPECT_NEAR(lightDir.y, toSun.y, 1e-6f);
    EXPECT_NEAR(lightDir.z, toSun.z, 1e-6f);
    EXPECT_EQ(lightDir.w, 0.0f);
    // The sun's own miniature points nowhere.
    EXPECT_EQ(sunMini->GetComponent<engine::Renderer>()->material().GetVector("_LightDir"), engine::Vector4::zero());
    // Earth, at the origin, keeps its full model.
    EXPECT_TRUE(Body("Earth").Model->activeSelf());
    EXPECT_FALSE(Body("Earth").MiniPlanet->activeSelf());
}

TEST_F(SolarSystemFixture, SavedAnomaliesRestoreThePositions) {
    FocusNear("Earth");
    // At 200 simulated seconds a frame, 30 frames cover about 6000 s, enough to carry the
    // anomalies away from their defined values.
    RocketManagement::SimulationTime = 10000.0f;
    f.Step(30);
    std::vector<std::pair<std::string, double>> saved;
    std::vector<DoubleVector3> positions;
    for (GameObject* planet : f.world.FindGameObjectsWithTag(CelestialBody::kTag)) {
        saved.emplace_back(planet->name(), planet->GetComponent<CelestialBody>()->OE.EccentricAnomaly);
        positions.push_back(planet->GetComponent<CelestialBody>()->localPosition);
    }
    for (GameObject* root : {objects.universe, objects.reallyFar, objects.mapPlanets}) f.world.Destroy(*root);
    // With the factor at 0 the rebuilt bodies do not advance in their first frame, so their
    // positions can match the saved ones exactly.
    RocketManagement::SimulationTime = 0.0f;
    f.Step();

    // A new flight scene: the anomalies are written back before the bodies start.
    objects = BuildSolarSystem(f.world, kBodies, nullptr, kMapScale);
    for (const auto& [name, anomaly] : saved) Body(name.c_str()).OE.EccentricAnomaly = anomaly;
    // The old Earth went with its root, so the static has to point at the new one. The vehicle is
    // under none of the three roots and stays focused.
    RocketManagement::NearestPlanet = &Object("Earth");
    f.Step();
    std::size_t i = 0;
    for (GameObject* planet : f.world.FindGameObjectsWithTag(CelestialBody::kTag)) {
        // Positions are matched by index, so both builds must list the tagged bodies in the same
        // order; this guards the index if the second has more.
        ASSERT_LT(i, positions.size());
        EXPECT_EQ(planet->GetComponent<CelestialBody>()->localPosition, positions[i]) << planet->name();
        ++i;
    }
    // Shows that the Moon had really moved; otherwise the positions would match even if the saved
    // anomalies were ignored.
    EXPECT_NE(Body("Moon").OE.EccentricAnomaly, DefinitionElements(kBodies[2]).EccentricAnomaly);
}

TEST(Sunlight, TurnsTheLightTowardsThePlayer) {
    engine::test::SceneFixture f;
    GameObject& player = f.world.CreateGameObject("Player");
    player.transform().setPosition({0.0f, 0.0f, 100.0f});
    GameObject& light = f.world.CreateGameObject("Orvanta_SunLight");
    light.transform().setPosition({100.0f, 0.0f, 0.0f});
    // The component sits on an object at the origin, apart from the light it turns, so the checks
    // tell the light's position from the component's.
    f.world.CreateGameObject("Sun").AddComponent<Sunlight>().sunLight = &light;
    f.Step();
    // Two unit vectors have a dot product of 1 when they agree. From (100, 0, 0) to the player at
    // (0, 0, 100) the direction is (-1, 0, 1), normalized.
    EXPECT_NEAR(Vector3::Dot(light.transform().forward(), Vector3(-1.0f, 0.0f, 1.0f).normalized()), 1.0f, 1e-5f);
    player.transform().setPosition({100.0f, 50.0f, 50.0f});
    f.Step();
    EXPECT_NEAR(Vector3::Dot(light.transform().forward(), Vector3(0.0f, 1.0f, 1.0f).normalized()), 1.0f, 1e-5f);
}

TEST(RandomPlanet, ActivatesExactlyOneChildChosenAtRandom) {
    engine::test::SceneFixture f;
    std::set<int> chosen;
    // Fixed seeds make the run repeatable, and 40 of them give each of the three children ample
    // chance to be picked.
    for (uint64_t seed = 0; seed < 40; ++seed) {
        engine::Random::Global().Seed(seed);
        GameObject& container = f.world.CreateGameObject("Planets");
        // Kept inactive until the children and the component are in place, so the choice is made
        // among all three.
        container.SetActive(false);
        for (int i = 0; i < 3; ++i) f.world.CreateGameObject("Alternative", &container.transform());
        container.AddComponent<RandomPlanet>();
        container.SetActive(true);
        // No frame has run since the activation, so the choice must already have been made inside
        // SetActive(true).
        int active = 0;
        for (int i = 0; i < 3; ++i)
            if (container.transform().GetChild(i).gameObject().activeSelf()) {
                ++active;
                chosen.insert(i);
            }
        EXPECT_EQ(active, 1);
        f.world.Destroy(container);
        f.Step();
    }
    EXPECT_EQ(chosen.size(), 3u);
}

}  // namespace
}  // namespace orvanta
