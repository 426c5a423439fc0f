#pragma once
// A small flight scene for the sunlight, sky and sea tests: hand-placed bodies tagged "Planet"
// (Earth with the game's radii and air, the sun, Mars), the sun light "Orvanta_SunLight", a main
// camera with lens flares and a focused vehicle whose body state the tests set as the flight
// driver would. Nothing moves unless a test moves it.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/DoubleVector.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/surface/SunVisibility.h"
#include "game/surface/SunVisibilityFlare.h"
#include "tests/support/SceneFixture.h"

namespace orvanta::test {

inline constexpr double kEarthRadius = 637100.0;  // m, the solid sphere
inline constexpr double kEarthOcean = 637000.0;   // m, sea level
inline constexpr float kEarthAir = 25000.0f;      // m, the air's height above the sea

class SurfaceScene {
public:
    SurfaceScene() {
        ResetFlightState();
        sun = &Body("the Sun", {0.0f, 0.0f, -1.0e9f}, 6.96e7, 6.96e7, 0.0f);
        earth = &Body("Earth", {0.0f, 0.0f, 0.0f}, kEarthRadius, kEarthOcean, kEarthAir);
        mars = &Body("Mars", {4.0e8f, 0.0f, 0.0f}, 338950.0, 338950.0, 18000.0f);
        light = &f.world.CreateGameObject(SunVisibility::kSunLightName);
        light->AddComponent<engine::Light>(engine::LightType::Directional);
        sunVisibility = &light->AddComponent<SunVisibility>();
        eye = &f.world.CreateGameObject("Main Camera");
        eye->setTag("MainCamera");
        camera = &eye->AddComponent<engine::Camera>();
        camera->farClipPlane = 1e7f;
        flares = &eye->AddComponent<FlareLayer>();
        vehicle = &f.world.CreateGameObject("Rocket");
        vehicle->setTag("SpaceCraft");
        gravity = &vehicle->AddComponent<PartGravity>();
        RocketManagement::RocketFocused = vehicle;
        RocketManagement::NearestPlanet = earth;
    }
    ~SurfaceScene() { ResetFlightState(); }

    static void ResetFlightState() {
        RocketManagement::RocketFocused = nullptr;
        RocketManagement::NearestPlanet = nullptr;
        RocketManagement::sunVisibility = true;
    }

    engine::GameObject& Body(const char* name, const engine::Vector3& position, double radius, double ocean, float air) {
        engine::GameObject& o = f.world.CreateGameObject(name);
        o.setTag(CelestialBody::kTag);
        o.transform().setPosition(position);
        auto& body = o.AddComponent<CelestialBody>();
        body.Radius = radius;
        body.OceanRadius = ocean;
        body.HasAtmosphere = air > 0.0f;
        body.AtmosphereHeight = air;
        return o;
    }

    // The vehicle at `r` from the nearest body's centre (m), its camera `cameraOffset` from it; the
    // altitude and the depth in the air as the vehicle body measures them.
    void PlaceVehicle(const engine::DoubleVector3& r, const engine::Vector3& cameraOffset = {}) {
        engine::GameObject* planet = RocketManagement::NearestPlanet.get();
        const CelestialBody& body = *planet->GetComponent<CelestialBody>();
        const engine::Vector3 at = planet->transform().position() + r.toVector3();
        vehicle->transform().setPosition(at);
        eye->transform().setPosition(at + cameraOffset);
        gravity->position = r;
        gravity->Distance = static_cast<float>(r.magnitude());
        gravity->Altitude = static_cast<float>(r.magnitude() - body.OceanRadius);
        gravity->AT = gravity->Altitude < body.AtmosphereHeight && body.HasAtmosphere
                          ? std::clamp(static_cast<float>((body.AtmosphereHeight + body.OceanRadius - r.magnitude()) /
                                                          body.AtmosphereHeight),
                                       0.0f, 1.0f)
                          : 0.0f;
    }
    // The sun far away along `toSun` (a unit vector) from the vehicle, so its light reaches the
    // vehicle travelling along -toSun.
    void SunTowards(const engine::Vector3& toSun) {
        sun->transform().setPosition(vehicle->transform().position() + toSun * 1.0e9f);
    }

    engine::test::SceneFixture f;
    engine::GameObject *sun, *earth, *mars, *light, *eye, *vehicle;
    SunVisibility* sunVisibility;
    engine::Camera* camera;
    FlareLayer* flares;
    PartGravity* gravity;
};

}  // namespace orvanta::test
