#pragma once
// Air and water on a flown vehicle: drag, lift and buoyancy part by part, applied to the root's
// rigid body as one force at a centre of pressure; the loss of parts that hit the water too fast;
// heating in the airflow and in sunlight, cooling by radiation (faster with deployed radiators)
// and the loss of parts that overheat; and the cues of fast flight: the re-entry glow, the Mach
// cone, the wind and the sonic boom. The vehicle body (PartGravity) runs these passes.
#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/vehicle/Part.h"

namespace engine {
class GameObject;
class Material;
class World;
}  // namespace engine

namespace orvanta {

class PartGravity;

namespace OrvantaG {

// Single-precision fluid formulas (SI units).
struct FluidDynamics {
    // N: a thin lift surface at an angle of attack (radians) of wingArea m^2.
    static float Lift(float angleOfAttack, float wingArea, float airDensity, float velocity);
    // N: quadratic in thin air, turning linear in dense fluid (10 kg/m^3 and above).
    static float Drag(float dragCoefficient, float area, float airDensity, float velocity);
    // N: the weight of the fluid displaced by a volume.
    static float Buoyancy(float volume, float fluidDensity);
};

}  // namespace OrvantaG

class Aerodynamics {
public:
    static constexpr float kSpeedOfSound = 343.0f;      // m/s, the same at every height
    static constexpr float kWaterLossSpeed = 30.0f;     // m/s: a part entering water faster is lost
    static constexpr float kSplashSpeed = 10.0f;        // m/s of the vehicle for a splash
    static constexpr float kDenseFluid = 900.0f;        // kg/m^3: the part is in the water
    static constexpr uint32_t kPartMask = kPartQueryMask;  // the parts' layers, for the flow probes

    // Air density, kg/m^3, at depth factor AT of an atmosphere with this sea-level density.
    static float AirDensity(float groundLevelAirDensity, float AT) { return groundLevelAirDensity * AT * AT; }
    // 0 at 0.5 m above sea level to 1 at 0.5 m below, for a point r m from the body's centre.
    static float SubmergedFraction(double oceanRadius, double r);
    // The re-entry glow's colour: white up to 300 m/s, orange-red (1, 0.2, 0) from 600 m/s.
    static engine::Color GlowColor(float speed);
    // The glow's strength, 0 to 10, from the speed, the summed load and mass, and AT.
    static float GlowIntensity(float speed, float load, float totalMass, float AT);

    // The aerodynamic pass of one physics step.
    static void RocketFluidDynamics(PartGravity& vehicle);
    // The heating pass of one frame of dt seconds.
    static void Temperature(PartGravity& vehicle, float dt);
    // The Mach cone of the focused vehicle: shown above the speed of sound, opening with it.
    static void UpdateMachCone(PartGravity& vehicle);
    // Every part's collider shows the vehicle's own heating material.
    static void UpdateReentryMaterial(PartGravity& vehicle);

    // The flight scene's Mach cone "SonicBoom", hidden until a vehicle flies faster than sound.
    static engine::GameObject& AddMachCone(engine::World& world);
    // A vehicle's own heating material: the glow over its parts, dark until it flies fast.
    static std::shared_ptr<engine::Material> MakeReentryMaterial();
};

}  // namespace orvanta
