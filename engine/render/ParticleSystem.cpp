/*
 * Simulates particles in a chosen space and turns them into one mesh of camera-facing quads.
 * Update passes frame time to Simulate, which ages, moves and removes particles and then, while
 * playing, emits those that are due. Positions and velocities are stored in the simulation space;
 * SpaceToWorld gives the conversion, inverted when world values go in and used directly when
 * positions come out. PrepareDraw rebuilds quads_ for each camera, so a filled DrawItem describes
 * this effect only until the next call.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// A soft round spot, bright in the middle and fading to nothing at the rim.
std::shared_ptr<Texture2D> SpotTexture() {
    constexpr int kSize = 32;
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres map into -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875.
            const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
            const float f = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // Smooths the linear falloff so it flattens at the centre and the rim: f = 0.25
            // becomes about 0.16, while 0.5 stays 0.5.
            t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, f * f * (3.0f - 2.0f * f)));
        }
    t->Apply();
    return t;
}

const std::shared_ptr<Material>& ParticleMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Additive");
        m->name = "Particle";
        m->setMainTexture(SpotTexture());
        return m;
    }();
    return material;
}

}  // namespace

ParticleSystem::ParticleSystem() {
    setSharedMaterial(ParticleMaterial());
    quads_.name = "Particles";
    quads_.MarkDynamic();
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() { playing_ = true; }

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // Drops the fraction of a particle still owed, so a later Play starts counting from zero.
    emitDebt_ = 0.0f;
    if (clear) Clear();
}

Matrix4x4 ParticleSystem::SpaceToWorld() const {
    switch (simulationSpace) {
        case ParticleSimulationSpace::World: return Matrix4x4::identity();
        case ParticleSimulationSpace::Custom:
            if (customSimulationSpace) return customSimulationSpace->localToWorldMatrix();
            [[fallthrough]];
        case ParticleSimulationSpace::Local: break;
    }
    return transform().localToWorldMatrix();
}

void ParticleSystem::Emit(int count) {
    const Matrix4x4 worldToSpace = SpaceToWorld().inverse();
    const Vector3 origin = worldToSpace.MultiplyPoint3x4(transform().position());
    // The clamp stays below 90 degrees, where the tangent has no finite value. At 45 degrees the
    // spread is 1, so directions lean at most 45 degrees off the axis.
    const float spread = std::tan(Mathf::Clamp(coneAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        // A direction inside the cone around the local forward axis.
        const Vector2 d = random_.insideUnitCircle() * spread;
        const Vector3 worldDir = transform().TransformDirection(Vector3(d.x, d.y, 1.0f).normalized());
        Particle p;
        p.position = origin;
        // Speed is applied in world space and then converted, so the scale of the simulation space
        // does not alter it.
        p.velocity = worldToSpace.MultiplyVector(worldDir * startSpeed);
        // The small minimum keeps PrepareDraw from dividing by zero when it computes age over
        // lifetime.
        p.lifetime = std::max(startLifetime, 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Stored velocities are in the simulation space, so world-down gravity is converted too;
    // particles of a tilted object still fall straight down.
    const Vector3 gravity = SpaceToWorld().inverse().MultiplyVector(Vector3(0.0f, -9.81f * gravityModifier, 0.0f));
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles within the same
    // step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    // Carries fractions between steps: at 20 a second and steps of 0.016 s the debt grows by 0.32,
    // reaches 1.28 on the fourth step, emits one particle and keeps 0.28.
    emitDebt_ += std::max(emissionRate, 0.0f) * dt;
    const int due = static_cast<int>(emitDebt_);
    // The whole part is paid off even if Emit stops at maxParticles, so no burst follows when
    // places become free.
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
}

Vector3 ParticleSystem::ParticlePosition(int index) const {
    if (index < 0 || index >= particleCount()) return Vector3::zero();
    return SpaceToWorld().MultiplyPoint3x4(particles_[static_cast<size_t>(index)].position);
}

Bounds ParticleSystem::bounds() const {
    Bounds b(transform().position(), Vector3::zero());
    const Matrix4x4 toWorld = SpaceToWorld();
    for (const Particle& p : particles_) b.Encapsulate(toWorld.MultiplyPoint3x4(p.position));
    b.Expand(startSize * std::max(endSizeMultiplier, 1.0f));
    return b;
}

bool ParticleSystem::PrepareDraw(const Camera& camera, DrawItem& item) {
    if (particles_.empty()) return false;
    const Matrix4x4 toWorld = SpaceToWorld();
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    vertices.reserve(particles_.size() * 4);
    colors.reserve(particles_.size() * 4);
    uv.reserve(particles_.size() * 4);
    triangles.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const float life = Mathf::Clamp01(p.age / p.lifetime);
        // With startSize 0.5 and endSizeMultiplier 3, a particle halfway through its life is 1.0
        // wide, so half is 0.5.
        const float half = 0.5f * startSize * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, life);
        Color c = startColor;
        if (colorOverLifetimeEnabled) c *= colorOverLifetime.Evaluate(life);
        const Vector3 centre = toWorld.MultiplyPoint3x4(p.position);
        const Vector3 r = right * half, u = up * half;
        // Indices count from this quad's first corner: the second particle has base 4 and
        // triangles 4, 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
        colors.insert(colors.end(), {c, c, c, c});
        uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    quads_.Clear();
    quads_.setVertices(std::move(vertices));
    quads_.setColors(std::move(colors));
    quads_.setUv(std::move(uv));
    quads_.setTriangles(std::move(triangles));
    item.mesh = &quads_;
    // The corners are already in world space, so the object's matrix must not be applied again.
    item.localToWorld = Matrix4x4::identity();
    return true;
}

}  // namespace engine
