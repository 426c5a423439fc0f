#include "game/surface/SunVisibility.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/surface/SunVisibilityFlare.h"

namespace orvanta {

float SunVisibility::AngleBetween(const engine::Vector3& a, const engine::Vector3& b) {
    const double lengths = static_cast<double>(a.magnitude()) * b.magnitude();
    if (lengths < 1e-15) return 0.0f;
    const double cosine = std::clamp(static_cast<double>(engine::Vector3::Dot(a, b)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
}

engine::Color SunVisibility::Tint(const engine::Vector3& forward, const engine::Vector3& r, float depthInAir,
                                  float oceanRadius, float atmosphereHeight) {
    // 180 degrees with the sun overhead, 90 at the horizon, less with the sun beneath it.
    const float C = AngleBetween(forward, r);
    float k = 0.0f;
    if (depthInAir > 0.0f) {
        // Deep in the air and with the sun low, the light has crossed the most of it.
        k = engine::Mathf::Clamp(depthInAir * engine::Mathf::Clamp01(1.0f - std::abs(C - 90.0f) / 90.0f), 0.0f, 1.0f);
    } else if (C <= 90.0f && atmosphereHeight > 0.0f) {
        // Above the air on the night side: the sunlight passed the planet's centre at the distance
        // b, so it crossed the air as deep as the limb it grazed.
        const float b = std::sin(C * engine::Mathf::Deg2Rad) * r.magnitude();
        k = engine::Mathf::Clamp01((atmosphereHeight + oceanRadius - b) / atmosphereHeight);
    }
    return {1.0f - 0.01999998f * k, 1.0f - 0.45f * k, 1.0f - 0.78f * k, 1.0f};
}

bool SunVisibility::SunCovered() {
    engine::GameObject* vehicle = RocketManagement::RocketFocused.get();
    engine::GameObject* sun = world().Find(kSunName);
    engine::Camera* camera = engine::Camera::main();
    if (vehicle && sun) {
        const engine::Vector3 along = vehicle->transform().position() - sun->transform().position();
        if (along.sqrMagnitude() > 0.0f) transform().setRotation(engine::Quaternion::LookRotation(along, engine::Vector3::up()));
    }
    if (!camera) return false;
    const engine::Vector3 f = transform().forward();
    const engine::Vector3 eye = camera->transform().position();
    for (engine::GameObject* planet : world().FindGameObjectsWithTag(CelestialBody::kTag)) {
        if (planet->name() == kSunName) continue;
        const CelestialBody* body = planet->GetComponent<CelestialBody>();
        if (!body) continue;
        const engine::Vector3 toPlanet = planet->transform().position() - eye;
        const double distance = toPlanet.magnitude();
        // Angle between the way to the sun (-f) and the way to the planet's centre.
        const float alpha = AngleBetween(-f, toPlanet);
        // A camera inside the planet's radius (below the top of the solid sphere, as at sea level
        // where the ground is higher) sees it fill half the sky: covered below the horizon.
        const double ratio = distance > 0.0 ? std::min(body->Radius / distance, 1.0) : 1.0;
        if (alpha < std::asin(ratio) * 180.0 / std::numbers::pi) return true;
    }
    return false;
}

engine::Color SunVisibility::SunColor() const {
    engine::GameObject* nearest = RocketManagement::NearestPlanet.get();
    engine::GameObject* vehicle = RocketManagement::RocketFocused.get();
    if (!nearest || nearest->name() != kHomePlanetName || !vehicle) return engine::Color::white();
    const PartGravity* gravity = vehicle->GetComponent<PartGravity>();
    const CelestialBody* body = nearest->GetComponent<CelestialBody>();
    if (!gravity || !body) return engine::Color::white();
    return Tint(transform().forward(), gravity->position.toVector3(), gravity->AT, static_cast<float>(body->OceanRadius),
                body->AtmosphereHeight);
}

void SunVisibility::Update() {
    engine::Camera* camera = engine::Camera::main();
    FlareLayer* flares = camera ? camera->gameObject().GetComponent<FlareLayer>() : nullptr;
    if (!flares || !RocketManagement::RocketFocused) return;
    const bool covered = SunCovered();
    RocketManagement::sunVisibility = !covered;
    flares->setEnabled(!covered);
    if (engine::Light* light = gameObject().GetComponent<engine::Light>()) {
        light->cullingMask = covered ? kEclipsedMask : kSunlitMask;
        light->color = SunColor();
    }
}

void SetLightDir::Update() { Apply(); }
void SetLightDir::LateUpdate() { Apply(); }

void SetLightDir::Apply() {
    if (!sunLight_) sunLight_ = world().Find(SunVisibility::kSunLightName);
    engine::Renderer* renderer = gameObject().GetComponent<engine::Renderer>();
    if (!sunLight_ || !renderer) return;
    const engine::Vector3 f = sunLight_->transform().forward();
    renderer->material().SetVector("_LightDir", {f.x, f.y, f.z, 0.0f});
}

}  // namespace orvanta
