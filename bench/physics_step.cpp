// The cost of the physics world in a vehicle-sized scene: one compound body of 100 box colliders
// (5 x 5 x 4) resting on static ground, with 20 more bodies of 10 colliders each (5 x 2 plates)
// resting beside it.
//   BM_PhysicsStep: one fixed step (goal: <= 1 ms).
//   BM_PhysicsStepSceneMoved: the same, with the scene shifted under the bodies before every step
//   as the flight driver does (ground and bodies teleported), so the sync runs every time.
//   BM_Raycast1000: 1000 ray casts down into the scene from random points above it; the "per_ray"
//   counter is the time of one cast (goal: <= 1 us).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"

namespace {

using namespace engine;

struct Scene {
    World world;
    PhysicsWorld physics{world};
    Transform* universe = nullptr;
    std::vector<Transform*> bodies;

    Scene() {
        universe = &world.CreateGameObject("Universe").transform();
        GameObject& ground = world.CreateGameObject("Ground", universe);
        ground.transform().setLocalPosition({0.0f, -0.5f, 0.0f});
        ground.setLayer(12);
        ground.AddComponent<BoxCollider>().setSize({200.0f, 1.0f, 200.0f});

        bodies.push_back(&Body(Vector3(0.0f, 0.0f, 0.0f), 5, 4, 5));
        for (int i = 0; i < 20; ++i)
            bodies.push_back(&Body(Vector3(-30.0f + 12.0f * static_cast<float>(i % 5), 0.0f,
                                           12.0f + 10.0f * static_cast<float>(i / 5)),
                                   5, 1, 2));
        for (int i = 0; i < 150; ++i) physics.FixedStep(0.02f);  // let everything settle
    }

    // A body of nx * ny * nz unit boxes, its lowest layer on the ground.
    Transform& Body(const Vector3& at, int nx, int ny, int nz) {
        GameObject& root = world.CreateGameObject("Craft", universe);
        root.transform().setLocalPosition(at);
        root.setLayer(13);
        root.AddComponent<Rigidbody>().setMass(static_cast<float>(nx * ny * nz) * 100.0f);
        for (int x = 0; x < nx; ++x)
            for (int y = 0; y < ny; ++y)
                for (int z = 0; z < nz; ++z) {
                    GameObject& part = world.CreateGameObject("Part", &root.transform());
                    part.setLayer(13);
                    part.transform().setLocalPosition(
                        {static_cast<float>(x), 0.5f + static_cast<float>(y), static_cast<float>(z)});
                    part.AddComponent<BoxCollider>();
                }
        return root.transform();
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.physics.FixedStep(0.02f);
    state.counters["colliders"] = 300;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepSceneMoved(benchmark::State& state) {
    Scene scene;
    float shift = 0.0f;
    for (auto _ : state) {
        shift = -shift + (shift > 0.0f ? 0.0f : 0.25f);  // back and forth, a quarter metre
        scene.universe->setPosition({shift, 0.0f, 0.0f});
        scene.physics.FixedStep(0.02f);
    }
}
BENCHMARK(BM_PhysicsStepSceneMoved)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000(benchmark::State& state) {
    Scene scene;
    Random random(7);
    std::vector<Vector3> origins;
    for (int i = 0; i < 1000; ++i) origins.push_back({random.Range(-35.0f, 30.0f), 20.0f, random.Range(-5.0f, 45.0f)});
    int hits = 0;
    for (auto _ : state) {
        for (const Vector3& origin : origins) {
            RaycastHit hit;
            hits += Physics::Raycast(origin, Vector3::down(), hit, 50.0f, Physics::kDefaultRaycastLayers);
            benchmark::DoNotOptimize(hit.distance);
        }
    }
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

}  // namespace
