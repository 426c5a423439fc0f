#pragma once
// The sky of a planet: `AFS`, on the atmosphere shell (an object with a mesh renderer, a sphere of
// radius `outerRadius` in its own units, scaled so that `innerRadius` units are the planet's sea
// level). Once a frame, after every other update, it hands the shell's material the camera and the
// sun as the shell sees them and the constants of the single-scattering model of an Earth-like
// atmosphere (Rayleigh and Mie scattering, GPU Gems 2 chapter 16), in units where the planet's
// radius is 6371.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
class World;
}

namespace orvanta {

class AFS : public engine::Component {
public:
    static constexpr const char* kCameraName = "Main Camera";

    engine::Ref<engine::GameObject> mainCamera;  // "Main Camera" when not set
    engine::Ref<engine::GameObject> sunLight;    // "Orvanta_SunLight" when not set
    engine::Vector3 sunLightDirection;           // towards the sun, in the shell's axes

    engine::Vector4 waveLength{0.65f, 0.57f, 0.475f, 0.5f};  // red, green, blue (micrometres)
    engine::Vector4 invWaveLength;                           // 1 / wavelength^4
    float innerRadius = 6371.0f, innerRadius2 = 0.0f;        // sea level, and its square
    float outerRadius = 6530.28f, outerRadius2 = 0.0f;       // top of the air, and its square
    float ESun = 15.0f;                                      // the sun's brightness
    float Kr = 0.0025f, Km = 0.0015f;                        // Rayleigh and Mie scattering
    float KrESun = 0.0f, KmESun = 0.0f, Kr4PI = 0.0f, Km4PI = 0.0f;
    float scale = 0.0f;        // 1 / (outerRadius - innerRadius)
    float scaleDepth = 0.25f;  // height of the air's mean density, as a fraction of its thickness
    float scaleOverScaleDepth = 0.0f;
    float samples = 4.0f;      // integration samples along a ray
    float g = -0.95f, g2 = 0.0f;  // Mie phase asymmetry and its square
    // The camera's distance from the shell's centre (shell units), and its square.
    float cameraHeight = 0.0f, cameraHeight2 = 0.0f;

    // Finds the camera and the sun light, and derives the model's constants from the wavelengths,
    // radii, brightness and scattering constants.
    void Start() override;
    // The camera and sun of this frame, then every value to the shell's first material.
    void LateUpdate() override;

    // The camera's position in the shell's units, relative to its centre.
    engine::Vector3 cameraPosition() const { return cameraPosition_; }

private:
    engine::Vector3 cameraPosition_;
};

class CelestialBody;

// The home planet's air and sea under its object `planet`: the air shell ("Atmosphere", scaled so
// the shader's inner radius is the sea's) with its scattering values, and the sea patch ("Water" /
// "Sea") that follows the vehicle. Returns the air's values, whose camera the caller sets.
AFS& AddAirAndSea(engine::World& world, engine::GameObject& planet, const CelestialBody& body);

}  // namespace orvanta
