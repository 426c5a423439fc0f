#include "game/surface/PlanetSurfaces.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "game/content/LaunchSites.h"
#include "game/orbits/CelestialBody.h"
#include "game/surface/HeightMap.h"
#include "game/surface/PlanetTest2.h"

namespace orvanta {

namespace {

using engine::Color;

// Levels of detail. The first level's cells are a 32nd of a face (31 km on Earth), each deeper
// level's a seventh of the one above: on Earth 4.5 km, 640 m, 91 m and 13 m. Each distance leaves
// at least two cells of the level above between one level and the next but one, so a square never
// borders a square more than one level coarser (which would open cracks).
const std::vector<double> kEarthLods = {0.0, 500000.0, 30000.0, 5000.0, 700.0};
const std::vector<double> kMarsLods = {0.0, 300000.0, 16000.0, 2800.0, 400.0};
const std::vector<double> kMercuryLods = {0.0, 150000.0, 12000.0, 2000.0, 400.0};
const std::vector<double> kMoonLods = {0.0, 100000.0, 10000.0, 1600.0, 400.0};

}  // namespace

const std::vector<SurfaceDefinition>& SurfaceTable() {
    // planetSize is the body's radius less the depth of its deepest basins, so the ground can lie
    // below the radius where the launch sites stand. On Earth the sea (637,000 m) lies at relative
    // height 0.322 and the sites (637,100 m) at 0.333; the highest peaks reach 6 km above the sea.
    static const std::vector<SurfaceDefinition> table = {
        // body      style                 seed  planetSize  hScale  nScale frequency lods       Res LODRes
        {"Mercury", MapStyle::Craters,    101,  241970.0,  0.025,  0.35,  30.0f,  kMercuryLods, 33, 8,
         {false, Color(0.40f, 0.38f, 0.36f), Color(0.58f, 0.55f, 0.52f), Color(0.46f, 0.43f, 0.40f),
          Color(0.66f, 0.63f, 0.60f), 0.85f, 0.0f, 1.0f, 0.0f, Color(0.0f, 0.0f, 0.0f)}},
        {"Venus",   MapStyle::Volcanic,   102,  602180.0,  0.012,  0.40,  24.0f,  kEarthLods,   33, 8,
         {false, Color(0.56f, 0.42f, 0.27f), Color(0.68f, 0.53f, 0.36f), Color(0.44f, 0.33f, 0.24f),
          Color(0.78f, 0.66f, 0.50f), 0.85f, 0.0f, 0.0f, 15000.0f, Color(0.80f, 0.66f, 0.45f)}},
        {"Earth",   MapStyle::Continents, 103,  634100.0,  0.0142, 0.15,  40.0f,  kEarthLods,   33, 8,
         {true, Color(0.29f, 0.43f, 0.19f), Color(0.40f, 0.37f, 0.24f), Color(0.43f, 0.40f, 0.36f),
          Color(0.94f, 0.95f, 0.97f), 0.66f, 0.45f, 0.0f, 40000.0f, Color(0.55f, 0.68f, 0.88f)}},
        {"Moon",    MapStyle::Maria,      104,  171740.0,  0.035,  0.06,  60.0f,   kMoonLods,    33, 8,
         {false, Color(0.42f, 0.42f, 0.42f), Color(0.62f, 0.61f, 0.59f), Color(0.48f, 0.47f, 0.46f),
          Color(0.70f, 0.69f, 0.67f), 0.85f, 0.0f, 1.0f, 0.0f, Color(0.0f, 0.0f, 0.0f)}},
        {"Mars",    MapStyle::Highlands,  105,  334950.0,  0.030,  0.40,  26.0f,  kMarsLods,    33, 8,
         {false, Color(0.56f, 0.30f, 0.17f), Color(0.70f, 0.45f, 0.28f), Color(0.40f, 0.25f, 0.17f),
          Color(0.80f, 0.60f, 0.45f), 0.85f, 0.45f, 0.5f, 90000.0f, Color(0.78f, 0.58f, 0.45f)}},
        {"Phobos",  MapStyle::Craters,    106,  2300.0,    0.20,   0.30,  8.0f,   {0.0, 3000.0, 400.0}, 33, 8,
         {false, Color(0.34f, 0.31f, 0.28f), Color(0.47f, 0.43f, 0.39f), Color(0.30f, 0.27f, 0.25f),
          Color(0.52f, 0.48f, 0.44f), 0.9f, 0.0f, 1.0f, 0.0f, Color(0.0f, 0.0f, 0.0f)}},
        {"Deimos",  MapStyle::Craters,    107,  1380.0,    0.20,   0.30,  8.0f,   {0.0, 2000.0, 250.0}, 33, 8,
         {false, Color(0.45f, 0.40f, 0.35f), Color(0.58f, 0.53f, 0.47f), Color(0.38f, 0.34f, 0.30f),
          Color(0.64f, 0.59f, 0.53f), 0.9f, 0.0f, 1.0f, 0.0f, Color(0.0f, 0.0f, 0.0f)}},
        {"Io",      MapStyle::Volcanic,   108,  180160.0,  0.030,  0.35,  30.0f,  kMoonLods,    33, 8,
         {false, Color(0.86f, 0.77f, 0.34f), Color(0.80f, 0.58f, 0.28f), Color(0.42f, 0.32f, 0.22f),
          Color(0.95f, 0.92f, 0.72f), 0.8f, 0.0f, 0.0f, 0.0f, Color(0.0f, 0.0f, 0.0f)}},
        {"Europa",  MapStyle::Ice,        109,  155080.0,  0.010,  0.30,  30.0f,  kMoonLods,    33, 8,
         {false, Color(0.84f, 0.80f, 0.73f), Color(0.76f, 0.66f, 0.55f), Color(0.62f, 0.46f, 0.36f),
          Color(0.93f, 0.93f, 0.94f), 0.85f, 0.0f, 0.0f, 0.0f, Color(0.0f, 0.0f, 0.0f)}},
    };
    return table;
}

const SurfaceDefinition* FindSurface(const std::string& body) {
    for (const SurfaceDefinition& row : SurfaceTable())
        if (body == row.body) return &row;
    return nullptr;
}

std::filesystem::path HeightMapPath(const std::filesystem::path& folder, const std::string& body) {
    return folder / kTerrainFolder / (body + ".png");
}

double RelativeHeight(const SurfaceDefinition& surface, double r) {
    if (surface.hScale == 0.0 || surface.planetSize <= 0.0) return 0.0;
    return (r / surface.planetSize - 1.0) / surface.hScale;
}

std::vector<FlatSpot> LaunchSiteSpots(const SurfaceDefinition& surface) {
    std::vector<FlatSpot> spots;
    for (const LaunchLocation& site : GameLaunchSites()) {
        if (site.planet_name != surface.body) continue;
        const double radius = site.position.magnitude();
        FlatSpot spot;
        spot.direction = site.position.normalized();
        spot.height = RelativeHeight(surface, radius);
        spot.innerAngle = kFlatRadius / radius;
        spot.outerAngle = kBlendRadius / radius;
        spots.push_back(spot);
    }
    return spots;
}

std::shared_ptr<engine::Material> SurfaceMaterial(const SurfaceDefinition& surface, double oceanRadius,
                                                  double atmosphereHeight) {
    auto material = engine::Material::Create("Surface");
    material->name = std::string(surface.body) + " surface";
    const SurfaceLook& look = surface.look;
    material->SetFloat("_Seas", look.seas ? 1.0f : 0.0f);
    material->SetFloat("_SeaLevel", static_cast<float>(RelativeHeight(surface, oceanRadius)));
    material->SetColor("_LowColor", look.low);
    material->SetColor("_HighColor", look.high);
    material->SetColor("_RockColor", look.rock);
    material->SetColor("_TopColor", look.top);
    material->SetFloat("_TopLine", look.topLine);
    material->SetFloat("_PolarCaps", look.polarCaps);
    material->SetFloat("_Craters", look.craters);
    material->SetFloat("_HazeDistance", look.hazeDistance);
    material->SetColor("_HazeColor", look.haze);
    material->SetFloat("_PlanetRadius", static_cast<float>(oceanRadius));
    // The air thins by e every fifth of its height.
    material->SetFloat("_AirHeight", static_cast<float>(atmosphereHeight / 5.0));
    return material;
}

PlanetTest2& AttachTerrain(engine::GameObject& planet, const SurfaceDefinition& surface, double radius,
                           double oceanRadius, double atmosphereHeight) {
    engine::World& world = planet.world();
    engine::GameObject& holder = world.CreateGameObject(kSurfaceName, &planet.transform());
    holder.transform().setLocalPosition(engine::Vector3::zero());
    engine::GameObject& terrain = world.CreateGameObject(kTerrainName, &holder.transform());
    terrain.transform().setLocalPosition(engine::Vector3::zero());
    terrain.setLayer(12);
    SurfaceDefinition row = surface;
    std::shared_ptr<const HeightMap> map =
        HeightMap::Load(HeightMapPath(engine::Paths::ShippedDataDir(), surface.body));
    // Without a map every height is 0: the ground is the sphere of the body's own radius.
    if (!map) row.planetSize = radius;
    // The driver builds its faces when it wakes, so it is set up inactive and then switched on.
    terrain.SetActive(false);
    auto& driver = terrain.AddComponent<PlanetTest2>();
    driver.Resolution = row.Resolution;
    driver.LODResolution = row.LODResolution;
    driver.CalculateNormals = true;
    driver.hMap2 = map;
    driver.nScale = row.nScale;
    driver.hScale = row.hScale;
    driver.frequency = row.frequency;
    driver.planetSize = row.planetSize;
    driver.lodDistance = row.lodDistance;
    driver.surfaceMat = SurfaceMaterial(row, oceanRadius, atmosphereHeight);
    driver.flatSpots = LaunchSiteSpots(row);
    terrain.SetActive(true);
    return driver;
}

void AttachAllTerrain(engine::GameObject& universe) {
    for (engine::Transform* child : universe.transform().children()) {
        engine::GameObject& object = child->gameObject();
        const CelestialBody* body = object.GetComponent<CelestialBody>();
        const SurfaceDefinition* surface = FindSurface(object.name());
        if (body && surface) AttachTerrain(object, *surface, body->Radius, body->OceanRadius, body->AtmosphereHeight);
    }
}

}  // namespace orvanta
