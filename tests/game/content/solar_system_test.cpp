/*
 * Checks the table of bodies against physics, then against what the game builds from it. The table
 * tests walk SolarSystemBodies(), look parents up by name, and recompute mass, sphere of influence
 * and orbit values from the basic ones. The catalogue test pairs records with table rows by index,
 * and the scene test steps a world built from the same data with Earth as the nearest planet.
 * Several loops treat row 0 as the root and start or skip there, an order the first test pins
 * down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/content/LaunchSites.h"
#include "game/content/SolarSystem.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/PlanetManager.h"
#include "tests/support/SceneFixture.h"

namespace orvanta {
namespace {

constexpr double kPi = std::numbers::pi;
// The mass check below has a relative tolerance of 1e-12, so a G written out here with other
// digits would fail it.
const double kG = static_cast<double>(KeplerMath::G);

// The name must be in the table. GoogleTest's ASSERT macros need a function returning void, so a
// miss is reported through EXPECT, with the name as its message.
const BodyDefinition& Row(const std::string& name) {
    const BodyDefinition* row = FindDefinition(SolarSystemBodies(), name);
    EXPECT_NE(row, nullptr) << name;
    return *row;
}

// Direct children in table order; a body without moons gives an empty vector. Comparing the whole
// vector, as for Earth, therefore fixes the number of moons as well as their names.
std::vector<std::string> MoonsOf(const std::string& planet) {
    std::vector<std::string> moons;
    for (const BodyDefinition& row : SolarSystemBodies())
        if (row.orbiting == planet) moons.push_back(row.name);
    return moons;
}

// The mass is narrowed to float before use, so the result carries float rounding, roughly one part
// in ten million. That is far finer than the speed and time ranges it is tested against.
double Mu(const BodyDefinition& row) { return KeplerMath::GravitationalParameter(static_cast<float>(BodyMass(row))); }

TEST(SolarSystemTable, HasTheBodiesTheGameNamesInAThreeLevelHierarchy) {
    const auto& bodies = SolarSystemBodies();
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.front().name, "the Sun");
    EXPECT_TRUE(bodies.front().orbiting.empty());
    for (const char* planet : {"Venus", "Earth", "Mars"}) EXPECT_EQ(Row(planet).orbiting, "the Sun") << planet;
    EXPECT_EQ(MoonsOf("Earth"), std::vector<std::string>{"Moon"});
    EXPECT_GE(MoonsOf("Mars").size(), 1u);

    std::set<std::string> seen;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const BodyDefinition& row = bodies[i];
        // The set grows along with the loop, so looking up the parent in it tests the order of the
        // rows and not just that the parent exists somewhere.
        EXPECT_TRUE(seen.insert(row.name).second) << "twice: " << row.name;
        if (i == 0) continue;
        // Each body comes after its parent; a parent is the root or a planet of the root.
        EXPECT_TRUE(seen.count(row.orbiting)) << row.name << " before " << row.orbiting;
        const BodyDefinition& parent = Row(row.orbiting);
        // The Moon passes because its parent, Earth, orbits the root. A moon of the Moon would
        // fail, since Earth is not a root. The short circuit keeps Row from being asked for the
        // root's empty parent name.
        EXPECT_TRUE(parent.orbiting.empty() || Row(parent.orbiting).orbiting.empty()) << row.name;
    }
}

// Every value that follows from others does follow from them.
TEST(SolarSystemTable, DerivedValuesAreConsistent) {
    const auto& bodies = SolarSystemBodies();
    for (std::size_t i = 1; i < bodies.size(); ++i) {
        const BodyDefinition& row = bodies[i];
        const BodyDefinition& parent = Row(row.orbiting);
        SCOPED_TRACE(row.name);
        // Mass from the surface gravity.
        EXPECT_NEAR(kG * BodyMass(row) / (row.radius * row.radius), row.surfaceGravity, row.surfaceGravity * 1e-12);
        // Laplace sphere of influence, reaching well beyond the body and its air.
        const double soi = row.semiMajorAxis * std::pow(BodyMass(row) / BodyMass(parent), 2.0 / 5.0);
        EXPECT_NEAR(LaplaceSphereOfInfluence(row, parent), soi, soi * 1e-12);
        EXPECT_GT(soi, 2.5 * row.radius);
        EXPECT_GT(soi, 2.0 * (row.oceanRadius + row.atmosphereHeight));
        // The orbit record.
        const OrbitalElements oe = DefinitionElements(row);
        EXPECT_EQ(oe.ReferencePlanet, row.orbiting);
        EXPECT_LT(oe.Eccentricity, 1.0);
        EXPECT_GE(oe.Eccentricity, 0.0);
        // Plain ellipse geometry: a semi-major axis of 10 with eccentricity 0.6 gives a semi-minor
        // axis of 8, a focal distance of 6 and a periapsis of 4. An eccentricity of 1 or more
        // would leave no closed orbit.
        EXPECT_DOUBLE_EQ(oe.SemiMinorAxis, oe.SemiMajorAxis * std::sqrt(1.0 - oe.Eccentricity * oe.Eccentricity));
        EXPECT_DOUBLE_EQ(oe.FocalDistance, oe.SemiMajorAxis * oe.Eccentricity);
        EXPECT_DOUBLE_EQ(oe.Periapsis, oe.SemiMajorAxis - oe.FocalDistance);
        EXPECT_GE(oe.Inclination, 0.0);
        EXPECT_LT(oe.Inclination, kPi / 2.0);
        for (double angle : {oe.LongitudeOfAscendingNode, oe.ArgumentOfPeriapsis}) {
            EXPECT_GE(angle, 0.0);
            EXPECT_LT(angle, 2.0 * kPi);
        }
        // Sea level at or below the solid sphere, so sites on the sphere stand on land.
        EXPECT_LE(row.oceanRadius, row.radius);
        EXPECT_GT(row.oceanRadius, 0.99 * row.radius);
        // Planets stop here: their parent is the root, which orbits nothing and so has no sphere
        // of influence to compare with.
        if (parent.orbiting.empty()) continue;
        // A moon's sphere of influence stays inside its planet's, and clear of the planet's air.
        EXPECT_LT(oe.Apoapsis + soi, LaplaceSphereOfInfluence(parent, Row(parent.orbiting)));
        EXPECT_GT(oe.Periapsis - soi, parent.oceanRadius + parent.atmosphereHeight);
    }
}

TEST(SolarSystemTable, AtmospheresLetParachutesWork) {
    struct Case {
        const char* planet;
        double parachuteCeiling;  // m: the highest altitude a parachute opens at
    };
    for (const Case& c : {Case{"Earth", 3000.0}, Case{"Venus", 3000.0}, Case{"Mars", 6000.0}}) {
        const BodyDefinition& row = Row(c.planet);
        SCOPED_TRACE(c.planet);
        // Above 15 km a parachute refuses as in vacuum, so the air has to reach higher than that.
        EXPECT_GT(row.atmosphereHeight, 15000.0);
        EXPECT_GT(row.groundLevelAirDensity, 0.0);
        // Density falls with the square of the depth factor; a quarter of the sea-level value at least.
        const double depth = (row.atmosphereHeight - c.parachuteCeiling) / row.atmosphereHeight;
        // The limit amounts to a depth of at least 0.5, a ceiling no higher than half the
        // atmosphere. With a ceiling of 6,000 m and air up to 15,000 m the depth is 0.6, and its
        // square 0.36.
        EXPECT_GE(depth * depth, 0.25);
    }
    for (const char* airless : {"Moon", "Mercury", "Phobos"}) EXPECT_EQ(Row(airless).atmosphereHeight, 0.0) << airless;
}

TEST(SolarSystemTable, EarthPlaysAtTheChosenScale) {
    const BodyDefinition& earth = Row("Earth");
    const BodyDefinition& moon = Row("Moon");
    EXPECT_DOUBLE_EQ(earth.surfaceGravity, 9.81);
    EXPECT_NEAR(earth.radius, 6.371e5, 1e3);  // a tenth of the real radius
    const double mu = Mu(earth);
    const double lowOrbit = earth.oceanRadius + 80000.0;
    // Circular orbit speed. With mu = 9.81 * 637,100^2, about 3.98e12, and a radius near 717 km
    // this comes to roughly 2,360 m/s.
    const double speed = std::sqrt(mu / lowOrbit);
    EXPECT_GT(speed, 2200.0);
    EXPECT_LT(speed, 2500.0);
    // Half a transfer ellipse from the low orbit to the Moon's distance: a day or two.
    const double transfer = (lowOrbit + moon.semiMajorAxis) / 2.0;
    // Half of the full period 2 * pi * sqrt(a^3 / mu), hence a single pi. A semi-major axis of
    // 1.9e7 m gives about 1.5 days.
    const double days = kPi * std::sqrt(transfer * transfer * transfer / mu) / 86400.0;
    EXPECT_GT(days, 1.0);
    EXPECT_LT(days, 2.0);
}

TEST(SolarSystemCatalogue, OneRecordPerBodyWithItsLaunchSites) {
    const OrvantaPlanets& catalogue = SolarSystemCatalogue();
    const auto& bodies = SolarSystemBodies();
    ASSERT_EQ(catalogue.celestial_bodies.size(), bodies.size());
    std::set<std::string> siteNames;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Planet& planet = catalogue.celestial_bodies[i];
        SCOPED_TRACE(bodies[i].name);
        EXPECT_EQ(planet.name, bodies[i].name);
        EXPECT_EQ(planet.orbiting, bodies[i].orbiting);
        // Exact equality holds because both sides round the same double to float. A mass computed
        // by another route could differ in the last bit.
        EXPECT_EQ(planet.mass, static_cast<float>(BodyMass(bodies[i])));
        EXPECT_EQ(planet.radius, static_cast<float>(bodies[i].radius));
        EXPECT_EQ(planet.characteristic_color, bodies[i].color);
        EXPECT_EQ(planet.atmosphere_radius, static_cast<float>(bodies[i].oceanRadius + bodies[i].atmosphereHeight));
        for (const LaunchLocation& site : planet.launch_locations) {
            SCOPED_TRACE(site.name);
            // The set is declared outside the loop, so a site name has to be unique over all
            // bodies, not just on its own.
            EXPECT_TRUE(siteNames.insert(site.name).second);
            EXPECT_EQ(site.planet_name, planet.name);
            EXPECT_NEAR(site.position.magnitude(), bodies[i].radius, 1e-6);
            EXPECT_NEAR(site.forward.magnitude(), 1.0f, 1e-6f);
            // Along the local horizontal.
            EXPECT_NEAR(engine::Vector3::Dot(site.forward, site.position.normalized().toVector3()), 0.0f, 1e-6f);
        }
    }
    const Planet* earth = catalogue.Find("Earth");
    ASSERT_NE(earth, nullptr);
    EXPECT_GE(earth->launch_locations.size(), 3u);
    EXPECT_EQ(earth->launch_locations.front().name, kDefaultLaunchSite);
    EXPECT_STREQ(kDefaultLaunchSite, "Alcantara");
    EXPECT_GE(catalogue.Find("Moon")->launch_locations.size(), 1u);
    // A row of the launch site table that reached no body would leave this count short.
    EXPECT_EQ(siteNames.size(), LaunchSiteTable().size());
}

TEST(SolarSystemScene, TheGameSolarSystemRunsAroundEarth) {
    engine::test::SceneFixture f;
    RocketManagement::RocketFocused = &f.world.CreateGameObject("Vehicle");
    f.world.CreateGameObject("Target");
    const SolarSystemObjects objects = BuildGameSolarSystem(f.world);
    EXPECT_EQ(objects.manager->ep, &SolarSystemCatalogue());
    RocketManagement::NearestPlanet = f.world.Find("Earth");
    RocketManagement::SimulationTime = 10000.0f;
    // 100 steps of 0.02 s at 10,000 times the normal rate.
    f.Step(100);  // 20,000 s
    for (engine::GameObject* planet : f.world.FindGameObjectsWithTag(CelestialBody::kTag)) {
        const auto* body = planet->GetComponent<CelestialBody>();
        EXPECT_TRUE(body->localPosition.isFinite()) << planet->name();
        EXPECT_TRUE(body->localVelocity.isFinite()) << planet->name();
        EXPECT_TRUE(body->MiniPlanet) << planet->name();
    }
    EXPECT_EQ(f.world.Find("Earth")->transform().position(), engine::Vector3::zero());
    const auto* moon = f.world.Find("Moon")->GetComponent<CelestialBody>();
    const double distance = moon->localPosition.magnitude();
    // The distance from the parent has to stay between the apsides. The relative margin of 1e-12
    // allows for rounding when the Moon is right at one of them.
    EXPECT_GE(distance, moon->OE.Periapsis * (1.0 - 1e-12));
    EXPECT_LE(distance, moon->OE.Apoapsis * (1.0 + 1e-12));
    EXPECT_FLOAT_EQ(moon->GravityInfluenceDistance, static_cast<float>(LaplaceSphereOfInfluence(Row("Moon"), Row("Earth"))));
}

}  // namespace
}  // namespace orvanta
