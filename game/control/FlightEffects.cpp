/*
 * Turns a crash, a lost part or a water impact into a short-lived tree of particle systems with a
 * sound and, for explosions, a camera shake. The Spawn methods and ExplosionAt choose a kind, a
 * container and a scale, and the private Spawn then builds, places, scales, fires and schedules
 * the removal of the effect, in that order. Bursts are plain data from BurstsOf, which AddBurst
 * and AddShell turn into components. The containers are the shared state: their child counts are
 * the numbers of living effects that limit new small explosions and splashes.
 */
#include "game/control/FlightEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/control/CameraShake.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketSoundEffectManager.h"
#include "game/locale/GameAudio.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

// Smoke hides what is behind it: the particles' soft spot, blended by its alpha.
const std::shared_ptr<engine::Material>& SmokeMaterial(const engine::ParticleSystem& any) {
    // Built once, on the first call, from that caller's texture; later calls get the same material
    // and their argument is not read. The first system passed in must therefore already have a
    // shared material.
    static const std::shared_ptr<engine::Material> material = [&any] {
        auto m = engine::Material::Create("Transparent");
        m->name = "Smoke";
        m->setMainTexture(any.sharedMaterial()->mainTexture());
        return m;
    }();
    return material;
}

// BurstsOf fills this by position, so a field that is added or moved shifts the numbers in each of
// its rows.
struct Burst {
    const char* name;
    int count;
    float lifetime, speed, size, endSize, cone, gravity;
    engine::Color start, middle, end;  // over the particle's life, alpha included
    bool smoke;
};

// One particle burst pointing along the parent's up axis: kShells systems whose particles fly at
// different speeds, so the burst fills a volume instead of a thin expanding shell.
constexpr int kShells = 3;

// The shells share out one burst: shell 0, 1 and 2 fly at 1/3, 2/3 and all of the speed and live
// 1.05, 0.95 and 0.85 times the lifetime, so the slow inner particles last longest.
void AddShell(engine::World& world, engine::Transform& parent, const Burst& b, int shell, uint64_t seed) {
    engine::GameObject& object = world.CreateGameObject(b.name, &parent);
    object.transform().setLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));  // forward = up
    auto& p = object.AddComponent<engine::ParticleSystem>();
    p.playOnAwake = false;
    // Nothing may be emitted yet, because Spawn still has to place and scale the effect before
    // Fire releases the particles.
    p.Stop();
    p.simulationSpace = engine::ParticleSimulationSpace::World;
    const float share = static_cast<float>(shell + 1) / static_cast<float>(kShells);
    p.startLifetime = b.lifetime * (1.15f - 0.3f * share);
    p.startSpeed = b.speed * share;
    p.startSize = b.size;
    p.endSizeMultiplier = b.endSize;
    p.coneAngle = b.cone;
    p.gravityModifier = b.gravity;
    // The integer division drops the remainder: a count of 16 gives three shells of 5, and a count
    // below 3 still gives one particle per shell. Fire later emits exactly this number.
    p.maxParticles = std::max(1, b.count / kShells);
    p.startColor = engine::Color::white();
    p.colorOverLifetimeEnabled = true;
    // The middle colour is reached at 30% of the life, so the bright start passes quickly and the
    // fade to the end colour takes the rest. Alpha has its own keys at the same times.
    p.colorOverLifetime.SetKeys({{b.start, 0.0f}, {b.middle, 0.3f}, {b.end, 1.0f}},
                                {{b.start.a, 0.0f}, {b.middle.a, 0.3f}, {b.end.a, 1.0f}});
    p.SetRandomSeed(seed);
    if (b.smoke) p.setSharedMaterial(SmokeMaterial(p));
}

void AddBurst(engine::World& world, engine::Transform& parent, const Burst& b, uint64_t seed) {
    // Multiplying by the shell count keeps the seeds apart: burst 1 uses 3, 4 and 5, burst 2 uses
    // 6, 7 and 8. Equal seeds would give two shells the same random pattern.
    for (int shell = 0; shell < kShells; ++shell) AddShell(world, parent, b, shell, seed * kShells + static_cast<uint64_t>(shell));
}

// The bursts of each kind, sized for scale 1 (a vehicle of kReferenceMass).
std::vector<Burst> BurstsOf(FlightEffects::Kind kind) {
    using C = engine::Color;
    // Flames add their light to what is behind, so many overlapping ones must each be faint.
    const C white(0.7f, 0.62f, 0.45f, 1.0f), yellow(0.55f, 0.36f, 0.1f, 1.0f), orange(0.42f, 0.14f, 0.02f, 1.0f),
        ember(0.12f, 0.02f, 0.0f, 0.0f), smokeDark(0.16f, 0.15f, 0.14f, 0.85f), smokeGrey(0.38f, 0.36f, 0.34f, 0.55f),
        smokeClear(0.55f, 0.54f, 0.52f, 0.0f);
    switch (kind) {
        case FlightEffects::Kind::Explosion:
            return {{"Smoke", 72, 5.0f, 12.0f, 6.0f, 3.5f, 50.0f, -0.12f, smokeDark, smokeGrey, smokeClear, true},
                    {"Flame", 60, 1.1f, 16.0f, 5.0f, 2.2f, 85.0f, -0.15f, yellow, orange, ember, false},
                    {"Core", 6, 0.45f, 4.0f, 9.0f, 1.6f, 60.0f, 0.0f, white, yellow, ember, false},
                    {"Sparks", 60, 1.6f, 38.0f, 0.7f, 0.3f, 80.0f, 1.0f, white, orange, ember, false}};
        case FlightEffects::Kind::MiniExplosion:
            return {{"Smoke", 40, 4.0f, 6.0f, 4.5f, 3.0f, 80.0f, -0.05f, smokeDark, smokeGrey, smokeClear, true},
                    {"Flame", 50, 0.8f, 10.0f, 4.0f, 2.0f, 80.0f, -0.1f, yellow, orange, ember, false},
                    {"Core", 8, 0.35f, 2.0f, 6.5f, 1.5f, 50.0f, 0.0f, white, yellow, ember, false},
                    {"Sparks", 30, 1.2f, 24.0f, 0.5f, 0.3f, 80.0f, 1.0f, white, orange, ember, false}};
        case FlightEffects::Kind::TinyExplosion:
            return {{"Smoke", 16, 2.5f, 2.5f, 1.4f, 2.5f, 85.0f, -0.03f, smokeDark, smokeGrey, smokeClear, true},
                    {"Flame", 24, 0.5f, 5.0f, 1.4f, 1.8f, 85.0f, 0.0f, yellow, orange, ember, false},
                    {"Sparks", 16, 0.8f, 12.0f, 0.25f, 0.3f, 85.0f, 1.0f, white, orange, ember, false}};
        case FlightEffects::Kind::Splash: {
            const C foam(0.95f, 0.97f, 1.0f, 0.9f), spray(0.75f, 0.85f, 0.95f, 0.6f), clear(0.7f, 0.8f, 0.9f, 0.0f);
            return {{"Spray", 60, 1.6f, 14.0f, 1.2f, 2.5f, 25.0f, 1.0f, foam, spray, clear, true},
                    {"Foam", 30, 3.0f, 3.0f, 3.0f, 2.5f, 85.0f, 0.2f, foam, spray, clear, true}};
        }
    }
    return {};
}

void Fire(engine::GameObject& effect) {
    // The whole budget of each system goes out in a single call, which makes a burst rather than a
    // stream.
    for (engine::ParticleSystem* p : effect.GetComponentsInChildren<engine::ParticleSystem>()) p->Emit(p->maxParticles);
}

// Scales the effect and each of its direct children; particles grow and fly further with it.
void ScaleEffect(engine::GameObject& effect, float factor) {
    effect.transform().setLocalScale(effect.transform().localScale() * factor);
    // The systems are direct children of the effect, so one level reaches all of them. Their
    // lifetimes are left alone, so a larger effect does not last longer.
    for (engine::Transform* child : effect.transform().children()) {
        child->setLocalScale(child->localScale() * factor);
        if (auto* p = child->gameObject().GetComponent<engine::ParticleSystem>()) {
            p->startSize *= factor;
            p->startSpeed *= factor;
        }
    }
}

}  // namespace

engine::GameObject& FlightEffects::Build(engine::World& world, Kind kind, engine::Transform* parent) {
    // Indexed by the value of the kind, so the names must stay in the order of the enum.
    static constexpr const char* kNames[] = {"Explosion", "MiniExplosion", "TinyExplosion", "Splash"};
    engine::GameObject& effect = world.CreateGameObject(kNames[static_cast<int>(kind)], parent);
    // The seeds start again for each effect, so two effects of the same kind get the same ones.
    uint64_t seed = 1;
    for (const Burst& b : BurstsOf(kind)) AddBurst(world, effect.transform(), b, seed++);
    return effect;
}

// Null both when there is no current world and when the world has no such component, so callers
// have to check.
FlightEffects* FlightEffects::Current() {
    engine::World* w = engine::World::currentOrNull();
    return w ? w->FindObjectOfType<FlightEffects>() : nullptr;
}

// Finds the root by name on each call and adds children until the index exists. Asking for the
// splashes first thus also makes the explosions container, which keeps index 0 for explosions and
// 1 for splashes.
engine::Transform& FlightEffects::Container(int index) {
    engine::GameObject* root = world().Find(kContainerName);
    if (!root) root = &world().CreateGameObject(kContainerName);
    engine::Transform& r = root->transform();
    while (r.childCount() <= index) world().CreateGameObject(r.childCount() == 0 ? "Explosions" : "Splashes", &r);
    return r.GetChild(index);
}

engine::Transform& FlightEffects::Explosions() { return Container(0); }
engine::Transform& FlightEffects::Splashes() { return Container(1); }

// The pose and the scale must be set before Fire: the particles live in world space and take their
// size and speed when emitted, so later changes would come too late for them.
engine::GameObject& FlightEffects::Spawn(Kind kind, engine::Transform& container, const engine::Vector3& position,
                                         const engine::Quaternion& rotation, float scale) {
    engine::GameObject& effect = Build(world(), kind, &container);
    effect.transform().setPosition(position);
    effect.transform().setRotation(rotation);
    if (scale != 1.0f) ScaleEffect(effect, scale);
    Fire(effect);
    // The delay has to outlast the particles. The longest life set is the smoke of the large
    // explosion, 5 s times 1.05 or 5.25 s, which fits in the 6 s.
    world().Destroy(effect, kEffectSeconds);
    return effect;
}

// Without a source or a clip the effect stays silent. Callers pass a volume that falls with
// distance and can go below zero, which is clamped here: 0.5 minus distance / 1000 gives 0.3 at
// 200 units and 0 from 500 on.
void FlightEffects::SoundOf(engine::GameObject& effect, const engine::AudioSource* like, float volume) {
    if (!like || !like->clip()) return;
    auto& source = effect.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setVolume(engine::Mathf::Clamp01(volume));
    source.outputAudioMixerGroup = like->outputAudioMixerGroup;
    effect.AddComponent<RandomSound>().Song = {like->clip()};
}

void FlightEffects::Shake() {
    // The amount is set, not added, so several explosions at once shake no harder than one.
    if (CameraShake* shake = CameraShakeComponent.get()) shake->shakeAmount = kExplosionShake;
}

float FlightEffects::CameraDistance(const engine::Vector3& from) const {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the distance is 0, which leaves callers at their full volume.
    return camera ? engine::Vector3::Distance(camera->transform().position(), from) : 0.0f;
}

float FlightEffects::VehicleMass(const PartGravity& vehicle) {
    // A total of zero or less counts as not weighed yet. The sum below then covers only direct
    // children with a Part, and is 0 if there are none.
    if (vehicle.totalMass > 0.0f) return vehicle.totalMass;
    float mass = 0.0f;  // kg
    for (const engine::Transform* child : vehicle.transform().children())
        if (const Part* part = child->gameObject().GetComponent<Part>()) mass += part->actualMass;
    return mass;
}

void FlightEffects::SpawnCollision(const PartGravity& vehicle, const engine::Vector3& position) {
    // Each unit of fluid volume counts as 1000 kg, whatever the fluid, so a volume of 0.7 adds 700
    // kg.
    float fluidMass = 0.0f;  // kg
    for (const engine::Transform* child : vehicle.transform().children())
        if (const pipeManager* node = child->gameObject().GetComponent<pipeManager>())
            fluidMass += node->fluidContent.volume * 1000.0f;
    const float mass = VehicleMass(vehicle);
    // For a vehicle of 3000 kg the limit is 600 kg: 700 kg of fluid gives the large explosion, and
    // exactly 600 kg the medium one.
    const bool large = fluidMass > mass / 5.0f;
    // The direction of the vehicle's position serves as the local up, and the effect is turned so
    // that its bursts rise along it.
    const engine::Vector3 up = vehicle.position.normalized().toVector3();
    engine::GameObject& effect = Spawn(large ? Kind::Explosion : Kind::MiniExplosion, Explosions(), position,
                                       engine::Quaternion::FromToRotation(engine::Vector3::up(), up), mass / kReferenceMass);
    if (RocketSoundEffectManager* sounds = rsem.get())
        SoundOf(effect, large ? sounds->ExplosionSound2.get() : sounds->ExplosionSound3.get(),
                0.5f - CameraDistance(vehicle.transform().position()) / 1000.0f);
    Shake();
}

void FlightEffects::SpawnTinyExplosion(const engine::Vector3& position) {
    engine::Transform& container = Explosions();
    // The test runs before the new effect is added, so one may still start beside ten living ones.
    // Crash explosions share the container and count too, though they are never refused. A refused
    // explosion makes no sound and no shake.
    if (container.childCount() > kMaxExplosions) return;
    engine::GameObject& effect = Spawn(Kind::TinyExplosion, container, position, engine::Quaternion::identity(), 1.0f);
    if (RocketSoundEffectManager* sounds = rsem.get())
        SoundOf(effect, sounds->ExplosionSound1.get(), 0.5f - CameraDistance(position) / 1000.0f);
    Shake();
}

float FlightEffects::SplashScale(float mass) {
    // The water thrown up grows with the body's size, the cube root of its mass.
    const float scale = std::cbrt(std::max(mass, 0.0f) / kReferenceMass);
    // A NaN mass passes through max and cbrt, and clamp would not catch it, so it is tested first.
    // Otherwise 24000 kg gives 2, while 3 kg gives 0.1, raised to 0.25.
    return std::isnan(scale) ? kSplashScaleMin : std::clamp(scale, kSplashScaleMin, kSplashScaleMax);
}

void FlightEffects::SpawnSplash(const engine::Vector3& position, const engine::Vector3& direction, float mass) {
    engine::Transform& container = Splashes();
    // With a limit of 1 this lets a second splash start beside a living one and refuses a third,
    // sound included.
    if (container.childCount() > kMaxSplashes) return;
    Spawn(Kind::Splash, container, position,
          direction.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(direction) : engine::Quaternion::identity(),
          SplashScale(mass));
    // The sound is played through the manager and not attached to the effect, unlike that of an
    // explosion. Its volume starts at 0.3 and reaches zero at 300 units.
    if (RocketSoundEffectManager* sounds = rsem.get())
        RocketSoundEffectManager::PlayAt(sounds->SplashSound.get(), 0.3f - CameraDistance(position) / 1000.0f);
}

void FlightEffects::ExplosionAt(const engine::Vector3& position) {
    const PartGravity* nearest = nullptr;
    // Starting at infinity lets the first body at a finite distance win; on a tie the earlier one
    // stays.
    float best = std::numeric_limits<float>::infinity();
    for (const PartGravity* body : world().FindObjectsOfType<PartGravity>()) {
        const float d = engine::Vector3::Distance(body->transform().position(), position);
        if (d < best) best = d, nearest = body;
    }
    // There is no limit on the distance, so the nearest vehicle sets the size, tilt and sound of
    // the explosion even when it is far from the given place.
    if (nearest) {
        SpawnCollision(*nearest, position);
        return;
    }
    engine::GameObject& effect = Spawn(Kind::MiniExplosion, Explosions(), position, engine::Quaternion::identity(), 1.0f);
    if (RocketSoundEffectManager* sounds = rsem.get())
        SoundOf(effect, sounds->ExplosionSound3.get(), 0.5f - CameraDistance(position) / 1000.0f);
    Shake();
}

}  // namespace orvanta
