#pragma once
// A simple particle effect (exhaust, smoke, sparks): particles leave the object's position in a
// cone around its forward axis at `emissionRate` a second, live `startLifetime` seconds, fly at
// `startSpeed`, pulled by gravity x gravityModifier, and are drawn as camera-facing squares whose
// colour is startColor x colorOverLifetime (when enabled) and whose size goes from startSize to
// startSize x endSizeMultiplier over their life.
// Simulation space: Local particles move with the object, World ones stay where they were
// emitted, Custom ones move with customSimulationSpace.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSimulationSpace { Local, World, Custom };

class ParticleSystem : public Renderer {
public:
    // Draws with a shared "Additive" material with a soft round spot until given another.
    ParticleSystem();

    float startLifetime = 2.0f;  // s
    float startSpeed = 5.0f;     // m/s
    float startSize = 0.5f;      // m
    Color startColor = Color::white();
    float emissionRate = 20.0f;  // particles per second while emitting
    float coneAngle = 15.0f;     // degrees off the forward axis
    float gravityModifier = 0.0f;
    float endSizeMultiplier = 1.0f;
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    Ref<Transform> customSimulationSpace;  // when simulationSpace is Custom (else Local)

    void Play();
    // Stops emitting; the particles alive live on unless clear is set.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits count particles now, playing or not (up to maxParticles alive).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the effect by dt seconds (called every frame with the game's frame time).
    void Simulate(float dt);
    // The world position of a particle (index below particleCount()).
    Vector3 ParticlePosition(int index) const;
    // Seeds the effect's own random source, for effects that must repeat exactly.
    void SetRandomSeed(uint64_t seed) { random_.Seed(seed); }

    void Awake() override;
    void Update() override;

    Bounds bounds() const override;
    bool PrepareDraw(const Camera& camera, DrawItem& item) override;

private:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;  // in the simulation space, m/s
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    // Matrix from the simulation space to the world.
    Matrix4x4 SpaceToWorld() const;

    std::vector<Particle> particles_;
    Random random_;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    Mesh quads_;
};

}  // namespace engine
