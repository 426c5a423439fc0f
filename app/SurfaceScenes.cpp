/*
 * Builds still views of a planet's surface from a table of settings and registers a scene for each
 * row. When such a scene opens, the solar system and its terrain are built first, because the
 * launch site's planet is looked up among the universe's children. The directions for the camera
 * and the sun then follow from the site's position, worked out in double precision and turned into
 * floats only for the transforms. The vehicle and planet are also put in RocketManagement's shared
 * statics.
 */
#include "app/SurfaceScenes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/content/LaunchSites.h"
#include "game/content/SolarSystem.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/surface/PlanetSurfaces.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
constexpr double kDegrees = std::numbers::pi / 180.0;

// The horizontal direction at `heading` degrees from north towards the east.
DoubleVector3 Horizontal(const DoubleVector3& north, const DoubleVector3& east, double heading) {
    // 0 gives north, 90 gives east. The result has unit length only if both axes do and stand at
    // right angles.
    return north * std::cos(heading * kDegrees) + east * std::sin(heading * kDegrees);
}

void BuildSurfaceView(engine::World& world, const SurfaceView& view) {
    const SolarSystemObjects system = BuildGameSolarSystem(world);
    AttachAllTerrain(*system.universe);
    const LaunchLocation* site = nullptr;
    const std::vector<LaunchLocation> sites = GameLaunchSites();
    for (const LaunchLocation& candidate : sites)
        if (candidate.name == view.site) site = &candidate;
    engine::GameObject* planet = nullptr;
    for (engine::Transform* child : system.universe->transform().children())
        if (site && child->gameObject().name() == site->planet_name) planet = &child->gameObject();
    // The scene then keeps the solar system but gets no vehicle, camera or light, and
    // RocketManagement's statics stay as they were.
    if (!site || !planet) {
        engine::Log::Error(std::string("Surface view ") + view.scene + ": no launch site \"" + view.site + "\"");
        return;
    }
    const double radius = site->position.magnitude();
    const DoubleVector3 siteUp = site->position.normalized();
    // The y axis serves as the planet's north. A site must not lie on that axis, where the cross
    // product is zero and gives no east.
    const DoubleVector3 siteEast = DoubleVector3::Cross(DoubleVector3(0, 1, 0), siteUp).normalized();
    const DoubleVector3 siteNorth = DoubleVector3::Cross(siteUp, siteEast);
    const DoubleVector3 back = -Horizontal(siteNorth, siteEast, view.heading);
    // `away` is a length along the ground, so dividing by the radius gives an angle: 2000 m on a
    // radius of 1,000,000 m is 0.002 rad. The site's up is tilted backwards by it.
    const DoubleVector3 up =
        (siteUp * std::cos(view.away / radius) + back * std::sin(view.away / radius)).normalized();
    // The axes are taken again at the camera's own place, since the site's are not quite level
    // there.
    const DoubleVector3 east = DoubleVector3::Cross(DoubleVector3(0, 1, 0), up).normalized();
    const DoubleVector3 north = DoubleVector3::Cross(up, east);
    const DoubleVector3 position = up * (radius + view.altitude);

    // The vehicle stands still at the scene's origin; the universe is moved so that the planet's
    // centre lies where the vehicle's position says.
    engine::GameObject& vehicle = world.CreateGameObject("SurfaceViewer");
    auto& body = vehicle.AddComponent<PartGravity>();
    body.position = position;
    RocketManagement::RocketFocused = &vehicle;
    RocketManagement::NearestPlanet = planet;
    system.universe->transform().setPosition((-position).toVector3());

    engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.setTag("MainCamera");
    const DoubleVector3 look =
        Horizontal(north, east, view.heading) * std::cos(view.pitch * kDegrees) - up * std::sin(view.pitch * kDegrees);
    cameraObject.transform().setRotation(engine::Quaternion::LookRotation(look.toVector3(), up.toVector3()));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    // Both planes grow with height to keep the depth range usable: 20 m gives 0.5 m and 200 km,
    // 200,000 m gives 500 m and 3000 km.
    camera.nearClipPlane = static_cast<float>(std::max(0.5, view.altitude / 400.0));
    camera.farClipPlane = static_cast<float>(std::max(2.0e5, view.altitude * 15.0));
    const CelestialBody* celestial = planet->GetComponent<CelestialBody>();
    const bool air = celestial && celestial->HasAtmosphere;
    camera.backgroundColor = air && view.altitude < 30000.0 ? engine::Color(0.50f, 0.66f, 0.88f, 1.0f)
                                                            : engine::Color(0.0f, 0.0f, 0.01f, 1.0f);

    engine::GameObject& sunObject = world.CreateGameObject("Orvanta_SunLight");
    const DoubleVector3 toSun = Horizontal(north, east, view.sunAzimuth) * std::cos(view.sunElevation * kDegrees) +
                                up * std::sin(view.sunElevation * kDegrees);
    // The light shines along its forward axis, so it looks away from the sun's place.
    sunObject.transform().setRotation(engine::Quaternion::LookRotation((-toSun).toVector3(), up.toVector3()));
    sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
}

}  // namespace

const std::vector<SurfaceView>& SurfaceViews() {
    static const std::vector<SurfaceView> views = {
        // scene          site                altitude m  away m  pitch  heading  sun elevation  sun azimuth
        {"SurfaceLow",  "Alcantara",        2000.0,     0.0,    18.0,  60.0,    18.0,          150.0},
        {"SurfaceHigh", "Alcantara",        200000.0,   0.0,    38.0,  60.0,    30.0,          140.0},
        {"SurfaceMoon", "Tranquility Base", 20.0,       2000.0, 5.0,   30.0,    20.0,          110.0},
    };
    return views;
}

void RegisterSurfaceScenes(engine::SceneManager& scenes) {
    // The builder holds a reference to the row and runs when the scene is opened. The row is still
    // there because the table is a function static.
    for (const SurfaceView& view : SurfaceViews())
        scenes.Register(view.scene, {[&view](engine::World& world) { BuildSurfaceView(world, view); }});
}

}  // namespace orvanta
