/*
 * Works out what air and water do to a flying vehicle: forces and torque, heat, the reentry glow,
 * and the cone and sound of supersonic flight. RocketFluidDynamics sums lift, drag and buoyancy
 * over the parts into one force on the rigidbody, then leaves the summed load in the vehicle's
 * Drag and in its glow material. Temperature heats the parts facing the airflow, cools them all,
 * and breaks off one that passes its limit. Both read the vehicle's position, totalVelocity and
 * AT, so these must be current before the calls. The last functions make the cone and glow
 * material and keep them matched to the vehicle.
 */
#include "game/flight/Aerodynamics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/vehicle/Part.h"

namespace orvanta {

namespace OrvantaG {

// The thin-aerofoil rule: a lift coefficient of 2 pi per radian times the dynamic pressure and the
// area.
float FluidDynamics::Lift(float angleOfAttack, float wingArea, float airDensity, float velocity) {
    return angleOfAttack * 2.0f * std::numbers::pi_v<float> * wingArea * airDensity * velocity * velocity * 0.5f;
}

// Blends a linear and a quadratic law by density: up to 10 the quadratic share shrinks, and from
// there on drag is purely linear in velocity. In water of density 1000, doubling the speed
// therefore doubles the drag instead of quadrupling it.
float FluidDynamics::Drag(float dragCoefficient, float area, float airDensity, float velocity) {
    const float a = std::clamp(airDensity / 10.0f, 0.0f, 1.0f);
    return dragCoefficient * 10.0f * area * airDensity * velocity * a +
           dragCoefficient * area * airDensity * velocity * velocity * (1.0f - a) * 0.5f;
}

// Uses a fixed 9.81 for gravity, whichever body the vehicle is at.
float FluidDynamics::Buoyancy(float volume, float fluidDensity) { return volume * fluidDensity * 9.81f; }

}  // namespace OrvantaG

namespace {

using OrvantaG::FluidDynamics;

// The part's collider object and the part it belongs to (the collider's parent).
const Part* PartOfCollider(const engine::Collider* collider) {
    if (!collider) return nullptr;
    const engine::Transform* parent = collider->transform().parent();
    return parent ? parent->gameObject().GetComponent<Part>() : nullptr;
}

}  // namespace

// Runs from 0 at half a unit above the ocean surface through 0.5 at the surface to 1 half a unit
// below it. The subtraction stays in double because a float would lose the fraction at planetary
// radii.
float Aerodynamics::SubmergedFraction(double oceanRadius, double r) {
    return std::clamp(static_cast<float>(oceanRadius + 0.5 - r), 0.0f, 1.0f);
}

// White up to speed 300, turning to orange-red at 600; at 450 h is 0.5, which gives (1, 0.6, 0.5).
engine::Color Aerodynamics::GlowColor(float speed) {
    const float h = std::clamp(speed / 300.0f - 1.0f, 0.0f, 1.0f);
    return {1.0f, 1.0f - 0.8f * h, 1.0f - h, 1.0f};
}

// The final -1 is a threshold that keeps slow or lightly loaded flight dark. With load / totalMass
// at 10, speed 2000 and AT 0.5, g is 2 and s is 2, so the result is 2 * 4 * 1 - 1 = 7. Below AT
// 0.1 the glow fades with the air. totalMass must not be zero.
float Aerodynamics::GlowIntensity(float speed, float load, float totalMass, float AT) {
    const float g = std::clamp(load * 0.1f / totalMass + 1.0f, 0.0f, 2.0f);
    const float s = speed / 1000.0f;
    return std::clamp(g * s * s * std::clamp(10.0f * AT, 0.0f, 1.0f) - 1.0f, 0.0f, 10.0f);
}

void Aerodynamics::RocketFluidDynamics(PartGravity& vehicle) {
    const CelestialBody* body = vehicle.celestialBody.get();
    engine::Rigidbody* rb = vehicle.rb.get();
    if (!body || !rb) return;
    engine::Transform& root = vehicle.transform();
    const engine::Vector3 v = vehicle.totalVelocity.toVector3();
    const float speed = v.magnitude();
    const engine::Vector3 flow = speed > 0.00001f ? v / speed : engine::Vector3::zero();
    const engine::Vector3 radial = vehicle.position.normalized().toVector3();
    const float airDensity = AirDensity(body->groundLevelAirDensity, vehicle.AT);
    const float water = body->oceanFluidDensity;

    engine::Vector3 totalForce, weightedPosition;
    float totalLoad = 0.0f;
    // Parts lost to the water leave at once; the copy keeps the walk over the others intact.
    const std::vector<engine::Transform*> children = root.children();
    for (engine::Transform* child : children) {
        // TinyCollision below may end the whole vehicle, so this is checked again before each
        // part.
        if (vehicle.requestedDestroy) return;
        // An earlier loss in this same walk may have detached this child, which the copied list
        // still holds.
        if (child->parent() != &root) continue;
        Part* part = child->gameObject().GetComponent<Part>();
        if (!part || child->gameObject().isBeingDestroyed()) continue;
        // The offset between two nearby scene points is small enough for floats; only the distance
        // from the body's centre needs doubles.
        const engine::DoubleVector3 at = vehicle.position + engine::DoubleVector3(child->position() - root.position());
        const float w = SubmergedFraction(body->OceanRadius, at.magnitude());
        const float density = airDensity + w * water;
        const engine::Vector3 liftAxis = child->TransformDirection(part->LiftDirection);
        const float along = engine::Vector3::Dot(flow, liftAxis);

        // Takes airDensity, not the mixed density, so water adds drag and buoyancy but no lift.
        // The factor 1 - |along| drops to 0 when the part moves straight along its lift axis.
        const float lift = FluidDynamics::Lift(part->LiftCoefficient * (1.0f - std::abs(along)) * std::numbers::pi_v<float>,
                                               part->Width * part->Depth, airDensity, speed);
        const float buoyancy =
            FluidDynamics::Buoyancy(part->actualVolume * w, water) + FluidDynamics::Buoyancy(part->actualVolume, airDensity);
        const engine::Vector3 u = child->InverseTransformDirection(flow);
        // The box's faces weighted by how squarely the flow meets them: motion along local y
        // counts 4 * Width * Depth alone.
        const float area = 4.0f * (part->Width * part->Height * std::abs(u.x) + part->Depth * part->Height * std::abs(u.z) +
                                   part->Width * part->Depth * std::abs(u.y));
        const float drag = FluidDynamics::Drag(part->DragCoefficient, area, density, speed);

        if (density > kDenseFluid) {
            if (speed > kWaterLossSpeed) {
                vehicle.TinyCollision(*part, "water", child->position());
                continue;
            }
            if (speed > kSplashSpeed && RocketManagement::controlHooks.splash)
                RocketManagement::controlHooks.splash(child->position(), radial);
        }
        // The caps keep one extreme part from throwing the vehicle about; lift may reach ten times
        // the limit of the other two.
        const float d = std::clamp(drag, 0.0f, 100000.0f);
        const float b = std::clamp(buoyancy, 0.0f, 100000.0f);
        const float l = std::clamp(lift, 0.0f, 1000000.0f);
        const float load = l + d + b;
        // Gives lift its sign, so that it opposes the motion along the lift axis. It ramps through
        // zero instead of jumping: along 0.05 gives half strength, 0.1 or more gives full.
        const float side = std::clamp(10.0f * along, -1.0f, 1.0f);
        totalForce += radial * b - liftAxis * (l * side) - flow * d;
        totalLoad += load;
        weightedPosition += child->localPosition() * load;
    }
    // The guard avoids dividing by zero in vacuum. The force acts at the centre of mass, so the
    // turning effect of the load-weighted pressure centre has to be added as a torque; planar
    // pointing goes without it.
    if (totalLoad != 0.0f) {
        const engine::Vector3 pressureCentre = root.TransformPoint(weightedPosition / totalLoad);
        rb->AddForce(totalForce);
        if (!RocketControllerState::PreferPlanarPointing)
            rb->AddTorque(engine::Vector3::Cross(pressureCentre - rb->worldCenterOfMass(), totalForce));
    }
    // Holds the sum of all load magnitudes, lift and buoyancy included, set against the motion; it
    // is not the net force applied above.
    vehicle.Drag = flow * -totalLoad;

    if (engine::Material* glow = vehicle.ReentryMaterial.get()) {
        glow->SetVector("_ReentryDirection", engine::Vector4(vehicle.Drag.normalized(), 0.0f));
        glow->SetFloat("_Intensity", GlowIntensity(speed, totalLoad, vehicle.totalMass, vehicle.AT));
        glow->SetColor("_Color", GlowColor(speed));
    }

    if (vehicle.IsFocused()) {
        const FlightControlHooks& effects = RocketManagement::controlHooks;
        // Silent up to speed 10, fully faded in at 20, and never louder than 0.1.
        if (effects.windVolume)
            effects.windVolume(
                0.5f * std::clamp(totalLoad * std::clamp(speed / 10.0f - 1.0f, 0.0f, 1.0f) / 100000.0f, 0.0f, 0.2f));
        const float lastSpeed = static_cast<float>(vehicle.lastVelocity.magnitude());
        // Sounds on entering the band of 5 either side of the speed of sound, from above or below.
        // Comparing with lastVelocity stops it repeating while the speed stays in the band.
        if (std::abs(speed - kSpeedOfSound) < 5.0f && !(std::abs(lastSpeed - kSpeedOfSound) < 5.0f) && effects.sonicBoom)
            effects.sonicBoom();
    }
}

void Aerodynamics::Temperature(PartGravity& vehicle, float dt) {
    const CelestialBody* body = vehicle.celestialBody.get();
    if (!body) return;
    const engine::Vector3 v = vehicle.totalVelocity.toVector3();
    const float speed = v.magnitude();
    const engine::Vector3 flow = speed > 0.00001f ? v / speed : engine::Vector3::zero();
    const float airflowHeat = vehicle.AT * vehicle.AT * body->groundLevelAirDensity * speed * speed * 0.0002f * dt;

    engine::Transform& root = vehicle.transform();
    if (airflowHeat > 0.0f)
        for (engine::Transform* child : root.children()) {
            Part* part = child->gameObject().GetComponent<Part>();
            if (!part) continue;
            engine::RaycastHit hit;
            // Looks back at the part from 20 units ahead along the motion. If another part is hit
            // first, it shields this one, which then takes no airflow heat.
            if (engine::Physics::Raycast(child->position() + flow * 20.0f, -flow, hit, 30.0f, kPartMask) &&
                PartOfCollider(hit.collider.get()) == part)
                part->temperature += airflowHeat;
        }

    float sunlight = 0.0f;
    if (RocketManagement::sunVisibility)
        if (const engine::Transform* sun = vehicle.sunTransform.get()) {
            // Inverse square of the distance from the scene origin: 1 at 150000000 units, 4 at
            // half that.
            const float d = sun->position().magnitude() / 150000000.0f;
            sunlight = 1.0f / (d * d);
        }
    // Each radiator in state 1 adds a full share of cooling to every part, so two of them triple
    // it.
    float radiators = 1.0f;
    for (const auto& ref : vehicle.parts)
        if (const Part* part = ref.get(); part && part->currentState == 1 && part->gameObject().name() == "Radiator")
            radiators += 1.0f;

    // Despite the name this is a ratio to the part's own limit, so parts with different limits can
    // be compared.
    vehicle.maxTemperature = 0.0f;
    for (const auto& ref : vehicle.parts) {
        Part* part = ref.get();
        if (!part || part->gameObject().isBeingDestroyed()) continue;
        const float ratio = part->temperature / part->maximumTemperature;
        if (ratio > 1.0f) {
            vehicle.TinyCollision(*part, "overheat", part->transform().position());
            // Losing a part can change the list being walked, so the loop stops here; the
            // remaining parts are handled on the next call.
            return;
        }
        if (ratio > vehicle.maxTemperature) {
            vehicle.maxTemperature = ratio;
            vehicle.maxTemperaturePartType = part->type;
        }
        const float rate = radiators * (-0.0001f * part->temperature * part->temperature) + sunlight;
        // Limits a step to 1 either way, so a high SimulationTime cannot swing the temperature
        // wildly. With sunlight 1 and no radiators, heating and cooling balance at 100.
        const float change = std::clamp(dt * rate * RocketManagement::SimulationTime, -1.0f, 1.0f);
        part->temperature = std::clamp(part->temperature + change, 0.0f, 100000.0f);
    }
}

void Aerodynamics::UpdateMachCone(PartGravity& vehicle) {
    engine::Renderer* cone = vehicle.SonicBoom.get();
    if (!cone || !vehicle.IsFocused()) return;
    const engine::Vector3 v = vehicle.totalVelocity.toVector3();
    const float speed = v.magnitude();
    // A shock needs air: above the atmosphere (AT 0) a fast vehicle makes none.
    const bool shown = speed > kSpeedOfSound && vehicle.AT > 0.0f;
    cone->setEnabled(shown);
    if (!shown) return;
    // Tangent of the Mach angle, whose sine is sound speed over speed. The shown test guarantees a
    // ratio below 1, as asin needs. At twice the speed of sound the angle is 30 degrees and a
    // about 0.58, giving an expansion ratio near 6.8.
    const float a = std::tan(std::asin(kSpeedOfSound / speed));
    engine::Material& material = cone->material();
    material.SetFloat("_FlameLength", 10.0f);
    material.SetFloat("_ExpansionRatio", 10.0f * a + 1.0f);
    material.SetFloat("_Transparency", 0.1f / a);
    engine::Transform& t = cone->transform();
    // LookRotation aims z along the motion; the quarter turn about x then brings the mesh's y axis
    // onto that line.
    t.SetPositionAndRotation(vehicle.transform().position(),
                             engine::Quaternion::LookRotation(v / speed) * engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
}

// Puts the one shared material on the first child of each part, so the values set in
// RocketFluidDynamics reach them all. Parts attached later need another call.
void Aerodynamics::UpdateReentryMaterial(PartGravity& vehicle) {
    if (!vehicle.ReentryMaterial) return;
    for (engine::Transform* child : vehicle.transform().children()) {
        if (!child->gameObject().GetComponent<Part>() || child->childCount() == 0) continue;
        if (auto* renderer = child->GetChild(0).gameObject().GetComponent<engine::Renderer>())
            renderer->setSharedMaterial(vehicle.ReentryMaterial);
    }
}

// Starts disabled; UpdateMachCone turns it on once its renderer is the vehicle's SonicBoom.
engine::GameObject& Aerodynamics::AddMachCone(engine::World& world) {
    engine::GameObject& cone = world.CreateGameObject("SonicBoom");
    cone.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Cylinder(0.5f, 1.0f, 32));
    auto& renderer = cone.AddComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(engine::Material::Create("MachCone", {0.85f, 0.9f, 1.0f, 1.0f}));
    renderer.setEnabled(false);
    return cone;
}

// Each vehicle needs its own, because direction, intensity and colour are written per vehicle.
// Zero intensity keeps it dark until the first update.
std::shared_ptr<engine::Material> Aerodynamics::MakeReentryMaterial() {
    auto glow = engine::Material::Create("Reentry", engine::Color::white());
    glow->SetFloat("_Intensity", 0.0f);
    return glow;
}

}  // namespace orvanta
