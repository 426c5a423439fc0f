// The cost of the engine's frame and of transform maths.
//   BM_FrameDispatch: one frame calling FixedUpdate, Update and LateUpdate of 10,000 components
//   with empty bodies (goal: <= 100 us), with heap allocations per frame reported (goal: 0).
//   BM_TransformPoint5Deep: a point through a 5-deep parent chain whose root moves every call,
//   next to BM_TransformPointCached where nothing moves.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct Empty : engine::Component {
    void FixedUpdate() override {}
    void Update() override {}
    void LateUpdate() override {}
};

void BM_FrameDispatch(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateGameObject("object").AddComponent<Empty>();
    for (int i = 0; i < 5; ++i) world.Step(0.02);
    const uint64_t before = engine::test::AllocationCount();
    for (auto _ : state) world.Step(0.02);  // exactly one fixed step per frame
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(engine::test::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["components"] = count;
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

engine::Transform& Chain(engine::World& world, engine::Transform*& root) {
    engine::Transform* parent = nullptr;
    for (int depth = 0; depth < 5; ++depth) {
        engine::Transform& t = world.CreateGameObject("link", parent).transform();
        t.setLocalPosition({1.0f, 2.0f, 3.0f});
        t.setLocalRotation(engine::Quaternion::Euler(10.0f * depth, 20.0f, 5.0f));
        t.setLocalScale({1.1f, 1.1f, 1.1f});
        if (!parent) root = &t;
        parent = &t;
    }
    return *parent;
}

void BM_TransformPoint5Deep(benchmark::State& state) {
    engine::World world;
    engine::Transform* root = nullptr;
    engine::Transform& leaf = Chain(world, root);
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        root->setLocalPosition({x, 0.0f, 0.0f});  // the chain must be recomposed
        benchmark::DoNotOptimize(leaf.TransformPoint({0.5f, 0.25f, 1.0f}));
    }
}
BENCHMARK(BM_TransformPoint5Deep);

void BM_TransformPointCached(benchmark::State& state) {
    engine::World world;
    engine::Transform* root = nullptr;
    engine::Transform& leaf = Chain(world, root);
    engine::Vector3 p{0.5f, 0.25f, 1.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(leaf.TransformPoint(p));
    }
}
BENCHMARK(BM_TransformPointCached);

}  // namespace
