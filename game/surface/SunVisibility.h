#pragma once
// The flight scene's sunlight. `SunVisibility`, on the directional light "Orvanta_SunLight", aims
// the light every frame from the sun at the focused vehicle, hides the lens flares and lights only
// the layers that stay lit while a planet covers the sun as seen from the camera (publishing the
// result in RocketManagement::sunVisibility for the heating), and reddens the light when it
// crosses the home planet's air low over the horizon or along the limb. `SetLightDir` hands that
// light's direction to the shader of a renderer as "_LightDir".
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Light;
class Renderer;
}  // namespace engine

namespace orvanta {

class SunVisibility : public engine::Component {
public:
    static constexpr const char* kSunLightName = "Orvanta_SunLight";
    static constexpr const char* kSunName = "the Sun";
    static constexpr const char* kHomePlanetName = "Earth";
    // Layers: 10 ground, 12 terrain, 13 parts, 17 what stays lit in the planet's shadow (the
    // bodies seen from afar and the sky).
    static constexpr uint32_t kEclipsedMask = 0x21000u;  // layers 12 and 17
    static constexpr uint32_t kSunlitMask = 0x23400u;    // layers 10, 12, 13 and 17

    // Kept for the scene data; the behaviour reads none of them.
    float debug = 1.0f;
    engine::Vector3 axis{0.0f, 1.0f, 0.0f};
    float speed = 1.0f;

    // Without a main camera carrying a FlareLayer, or without a focused vehicle, does nothing.
    // Otherwise: the eclipse test, the published visibility, the flares, the culling mask and the
    // colour of this object's light.
    void Update() override;

    // Turns this object to look from "the Sun" along its light towards the focused vehicle, then
    // tells whether a planet (other than the sun) covers the sun as seen from the main camera.
    bool SunCovered();
    // The light's colour for the focused vehicle: white away from the home planet, tinted towards
    // red by the air the sunlight crosses to reach it.
    engine::Color SunColor() const;

    // The tint of sunlight at a point planet-relative `r` (m) whose light travels along `forward`,
    // for a planet of that sea level and air height (m); `depthInAir` is the point's depth in the
    // air (0 at the top, 1 at sea level, 0 outside). Returns the light's colour.
    static engine::Color Tint(const engine::Vector3& forward, const engine::Vector3& r, float depthInAir,
                              float oceanRadius, float atmosphereHeight);
    // The angle between two directions in degrees; 0 when either is (nearly) zero.
    static float AngleBetween(const engine::Vector3& a, const engine::Vector3& b);
};

// On an object with a renderer: every frame and again after all updates, the first material of the
// renderer gets "_LightDir" = (forward axis of "Orvanta_SunLight", 0).
class SetLightDir : public engine::Component {
public:
    void Update() override;
    void LateUpdate() override;

private:
    void Apply();
    engine::Ref<engine::GameObject> sunLight_;
};

}  // namespace orvanta
