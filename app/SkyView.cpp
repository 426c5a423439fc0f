#include "app/SkyView.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/content/SolarSystem.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/PlanetManager.h"
#include "game/surface/AtmosphereScattering.h"
#include "game/surface/SunVisibility.h"
#include "game/surface/SunVisibilityFlare.h"

namespace orvanta {
namespace {

using engine::Vector3;

// Layers of the lit scene (SunVisibility): ground, terrain, parts, what stays lit in shadow.
constexpr int kGroundLayer = 10, kTerrainLayer = 12, kPartsLayer = 13, kFarLayer = 17;
constexpr double kIslandHeight = 3.0;  // m above the sea, the pad's island

struct NamedView {
    const char* name;
    SkyViewSettings settings;
};

// Camera heights and sun heights of the standard pictures.
const NamedView kViews[] = {
    {"pad-noon", {kIslandHeight, 62.0, 150.0, 8.0, 45.0, 8.0, true}},
    {"pad-sunset", {kIslandHeight, 0.3, 12.0, 6.0, 45.0, 6.0, true}},
    {"limb-sunrise", {200000.0, -38.5, 0.0, -30.0, 0.0, 0.0, true}},
    {"eclipse", {200000.0, -42.0, 0.0, -33.0, 0.0, 0.0, true}},
    {"sea", {500.0, 22.0, 0.0, -8.0, 0.0, 0.0, true}},
};

engine::GameObject& Shape(engine::World& world, const char* name, engine::Transform& parent,
                          std::shared_ptr<engine::Mesh> mesh, const engine::Color& color, int layer) {
    engine::GameObject& o = world.CreateGameObject(name, &parent);
    o.setLayer(layer);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>(engine::Material::Create("Lit", color));
    return o;
}

}  // namespace

bool NamedSkyView(const std::string& name, SkyViewSettings& settings) {
    for (const NamedView& v : kViews)
        if (name == v.name) {
            settings = v.settings;
            return true;
        }
    return false;
}

std::string SkyViewNames() {
    std::string names;
    for (const NamedView& v : kViews) names += (names.empty() ? "" : ", ") + std::string(v.name);
    return names;
}

void BuildSkyView(engine::World& world, const SkyViewSettings& s) {
    engine::GameObject& target = world.CreateGameObject(PlanetManager::kCameraFocusName);
    const SolarSystemObjects system = BuildGameSolarSystem(world);
    engine::GameObject* earth = world.Find(SunVisibility::kHomePlanetName);
    CelestialBody& body = *earth->GetComponent<CelestialBody>();
    RocketManagement::NearestPlanet = earth;
    RocketManagement::SimulationTime = 0.0f;
    // The bodies take their places from their orbits when they start, in the first frame.
    world.Step(0.0);
    system.manager->RefreshAllPositions();

    // The vehicle's place: turned from the point below the sun until the sun stands at the
    // elevation asked for.
    const Vector3 toSun = (body.localPosition * -1.0).toVector3().normalized();
    const Vector3 across = Vector3::Cross(toSun, Vector3::up()).normalized();
    const Vector3 up = engine::Quaternion::AngleAxis(static_cast<float>(90.0 - s.sunElevation), across) * toSun;
    const engine::DoubleVector3 position = engine::DoubleVector3(up) * (body.OceanRadius + s.altitude);
    // The scene's origin at the vehicle, as the flight driver keeps it.
    system.universe->transform().setPosition(-position.toVector3());

    engine::GameObject& vehicle = world.CreateGameObject("Rocket");
    vehicle.setTag("SpaceCraft");
    vehicle.setLayer(kPartsLayer);
    vehicle.transform().setRotation(engine::Quaternion::FromToRotation(Vector3::up(), up));
    auto& gravity = vehicle.AddComponent<PartGravity>();
    gravity.position = position;
    gravity.Distance = static_cast<float>(position.magnitude());
    gravity.Altitude = static_cast<float>(s.altitude);
    if (gravity.Altitude < body.AtmosphereHeight && body.HasAtmosphere)
        gravity.AT = std::clamp((body.AtmosphereHeight + static_cast<float>(body.OceanRadius) - gravity.Distance) /
                                    body.AtmosphereHeight, 0.0f, 1.0f);
    RocketManagement::RocketFocused = &vehicle;

    // The planets' models stay lit in the vehicle's shadow; the far bodies too.
    // (A body's model is its first child; the body finds it when it starts.)
    for (engine::GameObject* planet : world.FindGameObjectsWithTag(CelestialBody::kTag))
        planet->transform().GetChild(0).gameObject().setLayer(kTerrainLayer);
    for (engine::Transform* mini : system.reallyFar->transform().children()) mini->gameObject().setLayer(kFarLayer);

    const bool low = s.altitude < 1000.0;
    if (low)
        // The solid sphere stands 100 m above the sea where no terrain raises it; near the ground
        // the island and the sea take its place (the planets' driver keeps the model active, so
        // only its drawing is switched off).
        earth->transform().GetChild(0).gameObject().GetComponent<engine::MeshRenderer>()->setEnabled(false);
    if (s.altitude < 50.0) {
        engine::Transform& v = vehicle.transform();
        Shape(world, "Body", v, engine::MeshBuilders::Cylinder(1.6f, 16.0f, 32), {0.92f, 0.92f, 0.90f, 1.0f}, kPartsLayer)
            .transform().setLocalPosition({0.0f, 9.0f, 0.0f});
        Shape(world, "Nose", v, engine::MeshBuilders::Cone(1.6f, 0.0f, 4.0f, 32), {0.85f, 0.25f, 0.12f, 1.0f}, kPartsLayer)
            .transform().setLocalPosition({0.0f, 19.0f, 0.0f});
        Shape(world, "Engine", v, engine::MeshBuilders::Cone(0.6f, 1.3f, 1.0f, 24), {0.2f, 0.2f, 0.22f, 1.0f}, kPartsLayer)
            .transform().setLocalPosition({0.0f, 0.5f, 0.0f});
        engine::GameObject& ground = world.CreateGameObject("Island", &v);
        ground.transform().setLocalPosition({0.0f, static_cast<float>(kIslandHeight - s.altitude), 0.0f});
        Shape(world, "Land", ground.transform(), engine::MeshBuilders::Cylinder(300.0f, 6.0f, 96), {0.36f, 0.42f, 0.22f, 1.0f},
              kGroundLayer)
            .transform().setLocalPosition({0.0f, -3.0f, 0.0f});
        Shape(world, "Pad", ground.transform(), engine::MeshBuilders::Cylinder(14.0f, 0.6f, 48), {0.55f, 0.55f, 0.53f, 1.0f},
              kGroundLayer)
            .transform().setLocalPosition({0.0f, -0.2f, 0.0f});
    }

    engine::GameObject& light = world.CreateGameObject(SunVisibility::kSunLightName);
    light.AddComponent<engine::Light>(engine::LightType::Directional).intensity = 1.1f;
    light.AddComponent<SunVisibility>();

    if (s.sky) AddAirAndSea(world, *earth, body);

    // The camera behind the vehicle, looking away from the sun's direction by `yaw`, raised by `pitch`.
    const Vector3 sunFlat = (toSun - up * Vector3::Dot(toSun, up)).normalized();
    const Vector3 heading = engine::Quaternion::AngleAxis(static_cast<float>(s.yaw), up) * sunFlat;
    const Vector3 right = Vector3::Cross(up, heading).normalized();
    const Vector3 look = engine::Quaternion::AngleAxis(static_cast<float>(-s.pitch), right) * heading;
    engine::GameObject& eye = world.CreateGameObject(AFS::kCameraName);
    eye.setTag("MainCamera");
    eye.transform().setPosition(heading * static_cast<float>(-s.back) + up * static_cast<float>(s.rise));
    eye.transform().setRotation(engine::Quaternion::LookRotation(look, up));
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = low ? 0.5f : 100.0f;
    camera.farClipPlane = 4.0e6f;
    camera.clearFlags = engine::CameraClearFlags::Depth;
    camera.cullingMask = ~(1u << kFarLayer);
    eye.AddComponent<FlareLayer>();
    // The miniatures of the far bodies are drawn first by a camera of their own, behind everything
    // the main camera draws (a miniature is nearer than the planet model that may hide it).
    engine::GameObject& far = world.CreateGameObject("Far Camera", &eye.transform());
    engine::Camera& farCamera = far.AddComponent<engine::Camera>();
    farCamera.fieldOfView = camera.fieldOfView;
    farCamera.nearClipPlane = 1.0f;
    farCamera.farClipPlane = 2.0e6f;
    farCamera.depth = -1.0f;
    farCamera.cullingMask = 1u << kFarLayer;
    farCamera.backgroundColor = engine::Color::black();
    // Above the air no sky lights the shadowed sides.
    engine::RenderSettings::ambientLight =
        s.altitude < body.AtmosphereHeight ? engine::Color(0.32f, 0.35f, 0.42f, 1.0f) : engine::Color(0.02f, 0.022f, 0.03f, 1.0f);
    target.transform().setPosition(eye.transform().position());
}

SkyViewState ReadSkyView(engine::World& world) {
    SkyViewState state;
    state.sunVisible = RocketManagement::sunVisibility;
    if (engine::GameObject* light = world.Find(SunVisibility::kSunLightName)) {
        const engine::Light* l = light->GetComponent<engine::Light>();
        state.lightColor = l->color;
        state.cullingMask = l->cullingMask;
    }
    if (engine::GameObject* eye = world.Find(AFS::kCameraName))
        if (const FlareLayer* flares = eye->GetComponent<FlareLayer>()) state.flareElements = flares->shownElements();
    if (engine::GameObject* sea = world.Find("Sea"))
        state.seaShown = sea->GetComponent<engine::MeshRenderer>()->enabled();
    return state;
}

}  // namespace orvanta
