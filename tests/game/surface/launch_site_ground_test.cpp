// Every launch site stands on level ground of the game's own height maps: a ray cast down from
// 100 m above the pad, and from points around it, meets the ground collider (layer 12) at the
// site's height, on ground that is level.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/LaunchSites.h"
#include "game/content/SolarSystem.h"
#include "game/surface/PlanetSurfaces.h"
#include "tests/game/surface/TerrainScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;

// Runs once for each launch site, with the site's own planet and shipped height map in place of
// the bumpy test planet.
class LaunchSiteGround : public ::testing::TestWithParam<LaunchLocation> {};

TEST_P(LaunchSiteGround, APadStandsOnLevelGroundAtTheSitesHeight) {
    const LaunchLocation& site = GetParam();
    const BodyDefinition* body = FindDefinition(SolarSystemBodies(), site.planet_name);
    const SurfaceDefinition* surface = FindSurface(site.planet_name);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(surface, nullptr);
    // Created before the terrain so that errors logged while it loads and builds are counted.
    engine::test::LogCapture log;
    test::TerrainScene scene;
    engine::PhysicsWorld physics(scene.world);
    const DoubleVector3 up = site.position.normalized();
    // The terrain is built around the vehicle, so it has to hover over the pad before the faces
    // are made.
    scene.Place(site.position + up * 100.0);
    // Used instead of Build, so scene.config has no effect on this terrain. The pointer must be
    // set before RunUntilReady, which reads its faces.
    scene.terrain = &AttachTerrain(*scene.planet, *surface, body->radius, body->oceanRadius, body->atmosphereHeight);
    scene.RunUntilReady();
    ASSERT_NE(scene.terrain->hMap2, nullptr) << "the shipped height map of " << site.planet_name;
    EXPECT_EQ(log.count("Error"), 0);

    // The cross product is zero at a pole, so this needs a site away from both.
    const DoubleVector3 east = DoubleVector3::Cross({0, 1, 0}, up).normalized();
    const DoubleVector3 north = DoubleVector3::Cross(up, east);
    // About 0.99996; a larger dot product means a tilt of under half a degree.
    const double maxTilt = std::cos(0.5 * std::numbers::pi / 180.0);
    // The pad and points out to 200 m around it, in eight directions.
    for (double distance : {0.0, 60.0, 130.0, 200.0})
        for (int k = 0; k < (distance > 0.0 ? 8 : 1); ++k) {
            // Bearing 0 is north and k = 2 is east. At distance 0 all bearings meet, so one ray is
            // enough.
            const double bearing = k * std::numbers::pi / 4.0;
            const DoubleVector3 along = north * std::cos(bearing) + east * std::sin(bearing);
            // Walks along the sphere by the angle distance / radius, so the point stays at the
            // body's radius.
            const DoubleVector3 ground =
                (up * std::cos(distance / body->radius) + along * std::sin(distance / body->radius)) * body->radius;
            const DoubleVector3 local = ground.normalized();
            const engine::Vector3 origin = (ground + local * 100.0).toVector3();
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(origin, (-local).toVector3(), hit, 1000.0f, 1u << 12))
                << site.name << " at " << distance << " m, bearing " << k * 45;
            // The ray starts 100 m above the body's radius, so a hit at 100 m puts the ground at
            // that radius, within half a metre.
            EXPECT_NEAR(hit.distance, 100.0, 0.5) << site.name << " at " << distance << " m, bearing " << k * 45;
            EXPECT_GT(DoubleVector3::Dot(DoubleVector3(hit.normal), local), maxTilt)
                << site.name << " at " << distance << " m, bearing " << k * 45;
        }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// two sites must differ in more than spaces or punctuation.
std::string SiteName(const ::testing::TestParamInfo<LaunchLocation>& info) {
    std::string name;
    for (char c : info.param.name)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EverySite, LaunchSiteGround, ::testing::ValuesIn(GameLaunchSites()), SiteName);

}  // namespace
}  // namespace orvanta
