/*
 * Turns the throttle, the parts' on/off states and the propellant in attached parts into thrust,
 * heat, flame, smoke and sound. For a rocket engine, the frame update follows the part's state,
 * draws propellant and stores the resulting power, and the physics step then pushes the vehicle's
 * body with it. A propeller does its drawing and pushing together in the physics step. Both ask
 * the attached parts' nodes for a demand and scale power by the fraction supplied, shutting down
 * when a throttled engine gets nothing, solid boosters excepted. Nozzle and gimbal steering read
 * the shared control state and act on the focused vehicle only.
 */
#include "game/flight/EngineParts.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/RocketSoundEffectManager.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartHooks.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

// Also the flame intensity at or below which a rocket engine shows no flame.
constexpr float kNoSupply = 0.0001f;  // a supplied fraction below this is "no propellant"
constexpr int32_t kPropellerSound = 4;  // the propellers' engine sound number

// The vehicle body of the vehicle a part belongs to (its parent), or null.
PartGravity* VehicleOf(const engine::Component& part) {
    engine::Transform* root = part.transform().parent();
    return root ? root->gameObject().GetComponent<PartGravity>() : nullptr;
}

bool OnFocusedVehicle(const engine::Component& part) {
    const engine::Transform* root = part.transform().parent();
    return root && &root->gameObject() == RocketManagement::RocketFocused.get();
}

// The nodes of the parts a part is attached to, within its vehicle; a part without a node gives
// an empty entry, skipped when drawing.
std::vector<engine::Ref<pipeManager>> AttachedNodes(const engine::Component& self, const Part* part,
                                                    const std::function<engine::GameObject*(int32_t id)>& partWithId) {
    std::vector<engine::Ref<pipeManager>> nodes;
    // A part without a vehicle has nothing to draw from, whichever lookup the caller passes.
    if (!part || !self.transform().parent()) return nodes;
    for (const int32_t id : part->id_connected)
        if (engine::GameObject* other = partWithId(id)) nodes.emplace_back(other->GetComponent<pipeManager>());
    return nodes;
}

std::vector<engine::Ref<pipeManager>> AttachedNodes(const engine::Component& self, const Part* part) {
    const engine::Transform* vehicle = self.transform().parent();
    if (!vehicle) return {};
    // The search stays inside the part's own vehicle, so an id that is not found there adds no
    // source.
    return AttachedNodes(self, part, [vehicle](int32_t id) { return Utility::idFindInsideSC(id, *vehicle); });
}

// The supplied fraction summed over the sources, each asked for the full demand.
float Draw(std::vector<engine::Ref<pipeManager>>& sources, const std::string& fuel, float demand) {
    // The sum can exceed 1: two sources that each answer 1 give 2. Callers clamp it before using
    // it as power.
    float supplied = 0.0f;
    for (engine::Ref<pipeManager>& source : sources)
        if (pipeManager* node = source.get()) supplied += node->Use(fuel, demand);
    return supplied;
}

// Messages name the engine's object and are shown for the focused vehicle only.
void Announce(const engine::Component& engine, std::string_view key) {
    if (OnFocusedVehicle(engine)) RocketManagement::sceneHooks.FadeText2(engine.gameObject().name(), key);
}
void AnnounceDry(const engine::Component& engine) {
    if (OnFocusedVehicle(engine))
        RocketManagement::sceneHooks.FadeText3("fadetext.notenoughfuelon", engine.gameObject().name(), "fadetext.engine");
}

// Distance from the main camera; the last value when there is none.
float CameraDistance(const engine::Component& part, float last) {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? (camera->transform().position() - part.transform().position()).magnitude() : last;
}

// Without a vehicle the depth is 0, which the effects below treat as empty space: a fully expanded
// flame and invisible smoke.
float Depth(const engine::Component& part) {
    const PartGravity* body = VehicleOf(part);
    return body ? body->AT : 0.0f;
}

// Rocket engines burn and push only at exactly normal time; at other rates they stay on but idle.
bool NormalTime() { return RocketManagement::SimulationTime == 1.0f; }

}  // namespace

// ---- rocket engine ---------------------------------------------------------------------------

void RocketEngine::Start() {
    nozzleTransform = Nozzle ? &Nozzle->transform() : nullptr;
    ExhaustRenderer = flame ? flame->GetComponent<engine::Renderer>() : nullptr;
    const bool assembly = PartHooks::InAssemblyBuilding();
    // Own copies, so one engine's glow and flame do not light every engine of its kind.
    if (!assembly && Nozzle) Nozzle->material();
    if (engine::Renderer* renderer = ExhaustRenderer.get()) renderer->material();
    partComponent = GetComponent<Part>();
    if (assembly) return;
    FindFuelSources();
    sound = RocketSoundEffectManager::EngineSoundOf(engineSoundNumber);
    // Smoke is simulated in the universe's space, so puffs already released stay behind there
    // instead of moving with the vehicle.
    if (engine::ParticleSystem* particles = smoke.get())
        if (const PartGravity* body = VehicleOf(*this); body && body->Universe) {
            particles->simulationSpace = engine::ParticleSimulationSpace::Custom;
            particles->customSimulationSpace = &body->Universe->transform();
        }
}

// The part's currentState is the command and EngineOn the actual condition; this brings the second
// in line with the first before firing. Stopping must therefore also clear currentState, or the
// engine would ignite again on the next frame.
void RocketEngine::Update() {
    Part* part = partComponent.get();
    if (!part) return;
    if (PartHooks::InAssemblyBuilding()) {
        if (flame) flame->SetActive(part->currentState == 1);
        return;
    }
    if (EngineOn && part->currentState == 0) StopEngine();
    if (!EngineOn && part->currentState == 1) StartEngine();
    // Such an engine heats by 20 per second for each unit of totalPower. The nozzle starts to glow
    // above a temperature of 100: 150 gives an intensity of 150 / 10 - 10 = 5.
    if (NoCooling) {
        part->temperature += totalPower * engine::Time::deltaTime() * 20.0f;
        if (Nozzle) Nozzle->material().SetFloat("_Intensity", std::clamp(part->temperature / 10.0f - 10.0f, 0.0f, 10000.0f));
    }
    if (EngineOn) EngineFiring();
    // A gimbalFactor of 0 marks a fixed nozzle. Used as the weight in GimbalEngine, it would drop
    // the rest direction and leave only the sideways one.
    if (RocketControllerState::PointingMode == RocketControllerState::PointingModes::Off && OnFocusedVehicle(*this) &&
        gimbalFactor != 0.0f)
        GimbalEngine();
}

void RocketEngine::FixedUpdate() {
    if (PartHooks::InAssemblyBuilding() || !EngineOn || Power <= 0.0f || !NormalTime()) return;
    // EngineFiring sets this body, so there is no push before the first firing frame.
    engine::Rigidbody* body = rocket.get();
    if (!body) return;
    const engine::Transform& axis = nozzleTransform ? *nozzleTransform : transform();
    // The force acts at the engine's position along the nozzle's axis, so a swung nozzle or an
    // off-centre engine also turns the vehicle.
    body->AddForceAtPosition(axis.up() * ThrustForce(), transform().position());
}

// Outside pressure on the nozzle area reduces the thrust, but not below zero. With Thrust 1000,
// NozzleArea 0.5 and pressure 400 the full force is 800, and a totalPower of 0.5 gives 400.
// Without a vehicle the pressure counts as 0.
float RocketEngine::ThrustForce() const {
    const PartGravity* body = VehicleOf(*this);
    const float pressure = body ? body->externalPressure : 0.0f;
    return totalPower * std::max(0.0f, Thrust - NozzleArea * pressure);
}

void RocketEngine::StartEngine() {
    EngineOn = true;
    const PartGravity* body = VehicleOf(*this);
    Power = body ? body->ThrottlePower : 0.0f;
    Announce(*this, "fadetext.engineignited");
    // A solid booster burns at full power whatever the throttle says; EngineFiring leaves this
    // value alone.
    if (SRB) Power = 1.0f;
}

void RocketEngine::StopEngine() {
    // Once lit, a solid booster stays on; without propellant its power and flame fall to zero but
    // EngineOn remains true.
    if (SRB) return;
    EngineOn = false;
    if (Part* part = partComponent.get()) part->currentState = 0;
    SetFlameParticles(0.0f);
    FireIntensity = 0.0f;
    Announce(*this, "fadetext.engineshutdown");
}

// The reason is announced before the shutdown message that StopEngine adds.
void RocketEngine::RunOutOfFuel() {
    AnnounceDry(*this);
    StopEngine();
}

void RocketEngine::FindFuelSources() { FuelSources = AttachedFuelNodes(); }

std::vector<engine::Ref<pipeManager>> RocketEngine::AttachedFuelNodes() const {
    // The component lookup covers calls made before Start has stored the part.
    return AttachedNodes(*this, partComponent ? partComponent.get() : GetComponent<Part>());
}

std::vector<engine::Ref<pipeManager>> RocketEngine::AttachedFuelNodes(
    const std::function<engine::GameObject*(int32_t id)>& partWithId) const {
    return AttachedNodes(*this, partComponent ? partComponent.get() : GetComponent<Part>(), partWithId);
}

void RocketEngine::EngineFiring() {
    PartGravity* body = VehicleOf(*this);
    // Only the focused vehicle follows the throttle; engines elsewhere keep the power they last
    // had.
    if (body && !SRB && OnFocusedVehicle(*this)) Power = body->ThrottlePower;
    // An engine at zero throttle stays on without drawing propellant, and leaving here keeps it
    // from being taken for a dry one.
    if (!EngineOn || Power <= 0.0f || !NormalTime()) {
        SetFlameParticles(0.0f);
        totalPower = flowRate = 0.0f;
        return;
    }
    if (FuelSources.empty()) FindFuelSources();
    // With Power 0.5 and two sources answering 0.4 each, supplied is 0.8 and totalPower 0.4. If
    // both answer 1, the clamp holds totalPower at 0.5, while flowRate counts the unclamped sum.
    const float supplied = Draw(FuelSources, FuelType, Demand(Power));
    flowRate = supplied * Demand(Power);
    if (Power != 0.0f && supplied < kNoSupply && !SRB) RunOutOfFuel();
    // Read again on each firing frame, so the thrust goes to the vehicle the part hangs under now.
    rocket = body ? body->rb.get() : nullptr;
    totalPower = std::clamp(supplied, 0.0f, 1.0f) * Power;
    FireIntensity = totalPower * static_cast<float>(particleintensity);
    // If the engine has just run dry, EngineOn is already false and this call keeps the flame
    // dark.
    SetFlameParticles(FireIntensity);
}

void RocketEngine::SetFlameParticles(float Intensity) {
    engine::Material* flameMaterial = ExhaustRenderer ? &ExhaustRenderer->material() : nullptr;
    if (Intensity <= kNoSupply || !EngineOn) {
        if (flame) flame->SetActive(false);
        if (flameMaterial) flameMaterial->SetFloat("_FlameLength", 0.0f);
        if (engine::ParticleSystem* particles = exhaust.get()) particles->Stop();
        if (engine::ParticleSystem* particles = smoke.get()) particles->Stop();
        return;
    }
    // Volume is full within 100 m and then falls with the inverse of distance: at intensity 1 it
    // is 0.5 near by and 0.25 at 200 m. The small minimum avoids a division by zero.
    distToCamera = CameraDistance(*this, distToCamera);
    // The engines of one sound number share its source: the loudest, by power and distance, is
    // heard, and the sound manager lets the volume die away once none raises it.
    RocketSoundEffectManager::Raise(sound.get(), std::clamp(100.0f / std::max(distToCamera, 1e-3f), 0.0f, 1.0f) * Intensity * 0.5f);
    if (flame) flame->SetActive(true);
    const float AT = Depth(*this);
    if (flameMaterial) {
        flameMaterial->SetFloat("_FlameLength", Intensity * 20.0f);
        // The flame widens as the air thins: at intensity 1 the ratio is 8 at AT 0, 6 at AT 0.25
        // and 0 at AT 1.
        flameMaterial->SetFloat("_ExpansionRatio", Intensity * 8.0f * std::clamp(1.0f - AT, 0.0f, 1.0f));
    }
    if (engine::ParticleSystem* particles = exhaust.get()) {
        // An exhaust shows its strength either by how long its particles live or by their
        // brightness and opacity.
        if (changeExhaustLifeTime) {
            particles->startLifetime = Intensity;
        } else {
            particles->startColor = {Intensity, Intensity, Intensity, Intensity};
        }
        if (!particles->isPlaying()) particles->Play();
    }
    if (engine::ParticleSystem* particles = smoke.get()) {
        // Smoke needs air: it is invisible up to AT 0.3, and at AT 0.5 its opacity is 0.3 times
        // the intensity.
        particles->startColor = {1.0f, 1.0f, 1.0f, std::clamp((AT - 0.3f) * 1.5f, 0.0f, 1.0f) * Intensity};
        if (!particles->isPlaying()) particles->Play();
    }
}

// Points the nozzle between its rest direction and the sideways direction that turns the vehicle
// about the commanded reference. A larger gimbalFactor means a smaller swing: with a unit rest
// direction at right angles to g, a factor of 5 gives about 11 degrees.
void RocketEngine::GimbalEngine() {
    const engine::Transform* vehicle = transform().parent();
    if (!vehicle) return;
    const engine::Vector3 p = transform().localPosition();
    const engine::Vector3 g = engine::Vector3::Cross(RocketControllerState::TorqueReferenceVector, p).normalized();
    GimbalReferenceDirection = g;
    const engine::Quaternion own = transform().rotation();
    const engine::Vector3 w = (vehicle->rotation() * g + own * OriginalNozzleDirection * gimbalFactor).normalized();
    // The turn starts from the part's own rotation, not the nozzle's current one, so it does not
    // build up from frame to frame.
    const engine::Quaternion turned = engine::Quaternion::FromToRotation(transform().up(), w) * own;
    if (engine::Transform* nozzle = nozzleTransform.get()) nozzle->setRotation(turned);
    if (flame) flame->transform().setRotation(turned);
}

// ---- propeller engine ------------------------------------------------------------------------

void PropellerEngine::Start() {
    if (!PartHooks::InAssemblyBuilding()) sound = RocketSoundEffectManager::EngineSoundOf(kPropellerSound);
    vab = GetComponent<Part>();
    FindFuelSources();
}

void PropellerEngine::Update() {
    Part* part = vab.get();
    if (!part || PartHooks::InAssemblyBuilding()) return;
    if (EngineOn && part->currentState == 0) StopEngine();
    if (!EngineOn && part->currentState == 1) StartEngine();
    part->temperature += totalPower * engine::Time::deltaTime() * 50.0f;
}

void PropellerEngine::FixedUpdate() {
    if (PartHooks::InAssemblyBuilding() || !EngineOn) return;
    EngineFiring();
}

void PropellerEngine::EngineFiring() {
    // This is the controller's shared throttle, 0 to 10, not the vehicle's own value.
    const float power = RocketControllerState::ThrottlePower;
    if (FuelSources.empty()) FindFuelSources();
    // Thrust 1000, Efficiency 5 and power 2 make a demand of 40. Efficiency must not be 0.
    const float supplied = Draw(FuelSources, FuelType, Thrust / (Efficiency * 10.0f) * power);
    if (supplied < kNoSupply && power != 0.0f) RunOutOfFuel();
    totalPower = std::clamp(supplied, 0.0f, 1.0f) * power;
    // The propeller spins up by 0.1 per second but drops at once with totalPower: reaching 0.5
    // from rest takes 5 seconds.
    currentPower = std::clamp(currentPower + 0.1f * engine::Time::deltaTime(), 0.0f, totalPower);
    SetFlameParticles(currentPower);
    const PartGravity* body = VehicleOf(*this);
    if (engine::Rigidbody* rb = body ? body->rb.get() : nullptr) {
        rocket = rb;
        // Thrust falls with the square of AT, as air density does: currentPower 0.5, Thrust 1000
        // and AT 0.5 give 125. A body found here implies a vehicle, so reading its AT needs no
        // further check.
        rb->AddForceAtPosition(-transform().up() * (currentPower * Thrust * body->AT * body->AT), transform().position());
    }
}

void PropellerEngine::SetFlameParticles(float Intensity) {
    if (engine::Transform* blades = Propeller.get())
        blades->setLocalRotation(blades->localRotation() *
                                 engine::Quaternion::Euler(0.0f, 0.0f, engine::Time::deltaTime() * PropellerRotationSpeed * Intensity));
    distToCamera = CameraDistance(*this, distToCamera);
    // Unlike the rocket engine's, this volume falls in a straight line and reaches zero at 200 m.
    RocketSoundEffectManager::Raise(sound.get(), Intensity * 0.5f * std::clamp(1.0f - distToCamera / 200.0f, 0.0f, 1.0f));
    if (engine::ParticleSystem* particles = smoke.get()) {
        particles->startColor = {1.0f, 1.0f, 1.0f, std::clamp((Depth(*this) - 0.3f) * 0.1f, 0.0f, 1.0f) * Intensity};
        if (Intensity > 0.0f && !particles->isPlaying()) particles->Play();
        if (Intensity <= 0.0f && particles->isPlaying()) particles->Stop();
    }
}

void PropellerEngine::StartEngine() {
    EngineOn = true;
    Announce(*this, "fadetext.engineignited");
}

void PropellerEngine::StopEngine() {
    EngineOn = false;
    SetFlameParticles(0.0f);
    if (Part* part = vab.get()) part->currentState = 0;
    Announce(*this, "fadetext.engineshutdown");
    // The next ignition spins up from rest.
    currentPower = 0.0f;
}

void PropellerEngine::RunOutOfFuel() {
    AnnounceDry(*this);
    StopEngine();
}

void PropellerEngine::FindFuelSources() { FuelSources = AttachedNodes(*this, vab ? vab.get() : GetComponent<Part>()); }

// ---- tank display and gimbal -----------------------------------------------------------------

void FuelTank::Activate() {
    if (TankMeasures) TankMeasures->SetActive(true);
}

void Gimbal::Start() { vab = GetComponent<Part>(); }

void Gimbal::Update() {
    if (!opened || PartHooks::InAssemblyBuilding() || !OnFocusedVehicle(*this)) return;
    const engine::Vector2 stick = RocketControllerState::JoystickGyro;
    const float a = 13.0f * stick.x, b = 13.0f * stick.y;
    // Taken before the new tilt is set, to measure how far this frame turns the gimbal.
    const engine::Vector3 before = transform().localEulerAngles();
    transform().setLocalEulerAngles({a, 0.0f, b});
    if (StaticParts) StaticParts->setLocalEulerAngles({-a, 0.0f, -b});
    // Comparing rotations rather than angles avoids false jumps where an angle wraps around.
    const float turned = engine::Quaternion::Angle(engine::Quaternion::Euler(before), transform().localRotation());
    // The sound marks a sudden push, not a held stick. From rest, a deflection of 0.8 on one axis
    // turns 10.4 degrees and plays it; 0.75 turns 9.75 and stays silent, as does the return to
    // centre.
    if (stick.magnitude() > 0.7f && turned > 10.0f)
        if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) source->Play();
}

}  // namespace orvanta
