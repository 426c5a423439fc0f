/*
 * Turns the rows of a body table into the objects of a solar system in one pass, then links
 * children to parents in a second. The functions before BuildSolarSystem are arithmetic and
 * lookups on rows: ApplyDefinition chains them to fill a CelestialBody, with masses feeding the
 * sphere of influence and degrees becoming radians in the orbit record. Two sphere meshes are
 * shared between the objects, while each sphere gets its own material. Order counts: the first row
 * is the root, and the manager is added after the bodies are linked.
 */
#include "game/orbits/SolarSystemBuilder.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/PlanetManager.h"

namespace orvanta {

namespace {

// Multiply degrees by this to get radians: 90 * kDegrees is pi / 2.
constexpr double kDegrees = std::numbers::pi / 180.0;
constexpr const char* kMapPlanetsName = "MapPlanets";

// A lit sphere of the body's colour: radius 1, scaled by its owner. The root glows in its colour.
void AddSphere(engine::GameObject& object, const std::shared_ptr<engine::Mesh>& mesh, const BodyDefinition& row,
               bool glowing) {
    object.AddComponent<engine::MeshFilter>(mesh);
    auto material = engine::Material::Create("Lit", row.color);
    material->name = row.name;
    if (glowing) material->SetColor("_EmissionColor", row.color);
    // The material is moved away here, so its name and emission have to be set before.
    object.AddComponent<engine::MeshRenderer>(std::move(material));
}

}  // namespace

double BodyMass(const BodyDefinition& body) {
    return body.surfaceGravity * body.radius * body.radius / static_cast<double>(KeplerMath::G);
}

double LaplaceSphereOfInfluence(const BodyDefinition& body, const BodyDefinition& parent) {
    // G cancels in the mass ratio. A body with 1/100000 of its parent's mass gives 0.00001^0.4 =
    // 0.01, so with a semi-major axis of 1e9 m its sphere reaches 1e7 m.
    return body.semiMajorAxis * std::pow(BodyMass(body) / BodyMass(parent), 0.4);
}

OrbitalElements DefinitionElements(const BodyDefinition& body) {
    OrbitalElements oe;
    const double a = body.semiMajorAxis;
    const double e = body.eccentricity;
    oe.ReferencePlanet = body.orbiting;
    oe.Eccentricity = e;
    oe.SemiMajorAxis = a;
    // Needs an eccentricity below 1; above it the root is taken of a negative number. With a = 10
    // and e = 0.6 the semi-minor axis is 8, the focal distance 6, the periapsis 4 and the apoapsis
    // 16.
    oe.SemiMinorAxis = a * std::sqrt(1.0 - e * e);
    oe.FocalDistance = a * e;
    oe.Periapsis = a * (1.0 - e);
    oe.Apoapsis = a * (1.0 + e);
    oe.Inclination = body.inclination * kDegrees;
    oe.LongitudeOfAscendingNode = body.ascendingNode * kDegrees;
    oe.ArgumentOfPeriapsis = body.argumentOfPeriapsis * kDegrees;
    oe.EccentricAnomaly = body.eccentricAnomaly * kDegrees;
    return oe;
}

const BodyDefinition* FindDefinition(const std::vector<BodyDefinition>& bodies, const std::string& name) {
    // Exact comparison, and the first match wins. The pointer leads into the caller's vector, so
    // it holds only while that vector lives and is not resized.
    for (const BodyDefinition& row : bodies)
        if (row.name == name) return &row;
    return nullptr;
}

void ApplyDefinition(CelestialBody& body, const BodyDefinition& row, const std::vector<BodyDefinition>& bodies) {
    body.Radius = row.radius;
    body.OceanRadius = row.oceanRadius;
    body.M = static_cast<float>(BodyMass(row));
    body.HasAtmosphere = row.atmosphereHeight > 0.0;
    body.AtmosphereHeight = static_cast<float>(row.atmosphereHeight);
    body.groundLevelAirDensity = static_cast<float>(row.groundLevelAirDensity);
    body.characteristicColor = row.color;
    // A parent name that is not in the table is handled like the root: the body gets the root's
    // sphere of influence and its OE stays as constructed.
    const BodyDefinition* parent = row.orbiting.empty() ? nullptr : FindDefinition(bodies, row.orbiting);
    if (!parent) {
        body.GravityInfluenceDistance = kRootSphereOfInfluence;
        return;
    }
    body.GravityInfluenceDistance = static_cast<float>(LaplaceSphereOfInfluence(row, *parent));
    body.OE = DefinitionElements(row);
}

SolarSystemObjects BuildSolarSystem(engine::World& world, const std::vector<BodyDefinition>& bodies,
                                    const OrvantaPlanets* catalogue, float mapScaleFactor) {
    SolarSystemObjects objects;
    objects.universe = &world.CreateGameObject(PlanetManager::kUniverseName);
    objects.reallyFar = &world.CreateGameObject(PlanetManager::kReallyFarName);
    objects.mapPlanets = &world.CreateGameObject(kMapPlanetsName);
    // Full-size models are seen from their surfaces: 256 slices keep the facets within 0.03 % of the
    // radius (200 m on Earth). Miniatures and markers are small on screen.
    const auto sphere = engine::MeshBuilders::Sphere(1.0f, 256, 128);
    const auto smallSphere = engine::MeshBuilders::Sphere(1.0f, 32, 16);

    std::vector<CelestialBody*> created;
    for (const BodyDefinition& row : bodies) {
        const bool isRoot = created.empty();
        // Bodies lie side by side under the universe, whatever they orbit, so none inherits
        // another's transform; the orbit relation is kept in parentBody.
        engine::GameObject& object = world.CreateGameObject(row.name, &objects.universe->transform());
        object.setTag(CelestialBody::kTag);
        auto& body = object.AddComponent<CelestialBody>();
        ApplyDefinition(body, row, bodies);

        engine::GameObject& model = world.CreateGameObject("Model", &object.transform());
        const float radius = static_cast<float>(row.radius);
        // The radius scales the Model child and not the body, so other children of the body are
        // not stretched with it.
        model.transform().setLocalScale({radius, radius, radius});
        AddSphere(model, sphere, row, isRoot);

        engine::GameObject& mini =
            world.CreateGameObject(row.name + CelestialBody::kMiniSuffix, &objects.reallyFar->transform());
        AddSphere(mini, smallSphere, row, isRoot);
        mini.SetActive(false);

        // The marker keeps unit scale, so lines hung from it are drawn in map metres; its first
        // child is the body's sphere at map scale.
        engine::GameObject& marker =
            world.CreateGameObject(row.name + CelestialBody::kMapSuffix, &objects.mapPlanets->transform());
        engine::GameObject& icon = world.CreateGameObject("Icon", &marker.transform());
        const float markerRadius = static_cast<float>(row.radius * mapScaleFactor);
        icon.transform().setLocalScale({markerRadius, markerRadius, markerRadius});
        AddSphere(icon, smallSphere, row, isRoot);
        // One push per row keeps created[i] and bodies[i] the same body, which the loop below
        // relies on.
        created.push_back(&body);
    }
    // Parents are linked by object once every body exists. The first row is the root.
    for (std::size_t i = 1; i < created.size(); ++i) {
        const std::string& parentName = bodies[i].orbiting;
        // Matching goes by object name, so row names must be unique. The first test keeps a body
        // from becoming its own parent.
        for (CelestialBody* candidate : created)
            if (candidate != created[i] && candidate->gameObject().name() == parentName)
                created[i]->parentBody = &candidate->gameObject();
        if (!created[i]->parentBody)
            engine::Log::Warning("Solar system: body \"" + bodies[i].name + "\" orbits \"" + parentName +
                                 "\", which is not in the table; it stays where it is");
    }
    objects.manager = &objects.universe->AddComponent<PlanetManager>();
    objects.manager->ep = catalogue;
    objects.manager->mapScaleFactor = mapScaleFactor;
    return objects;
}

}  // namespace orvanta
