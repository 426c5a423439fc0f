// The interface's share of a frame, with 1000 elements on one canvas (900 images, 100 texts, as
// in the frame benchmark) and nothing else in the world.
//   BM_BuildOverlay: walking the canvas and filling the overlay batch.
//   BM_RaycastAll: one hit test at a point over the elements (the event system makes one per
//   pointer per frame, the pointer-over-interface test one more).
//   BM_InterfaceFrame: a whole frame in null graphics mode: the event system following the mouse,
//   the controls' late updates and the overlay, next to BM_EmptyWorldFrame without the canvas.
// Compare them as ratios from one run.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/InputBackend.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "bench/InterfaceScene.h"

namespace {

using namespace engine;

ui::Canvas& AddInterface(World& world) {
    ui::Canvas& canvas = bench::AddBenchmarkInterface(world, true);
    world.CreateGameObject("EventSystem").AddComponent<ui::EventSystem>();
    return canvas;
}

void BM_BuildOverlay(benchmark::State& state) {
    World world;
    Graphics graphics;
    ui::Canvas& canvas = AddInterface(world);
    UIBatch batch;
    canvas.Draw(batch);
    for (auto _ : state) {
        batch.Clear();
        canvas.Draw(batch);
        benchmark::DoNotOptimize(batch.vertices().data());
    }
    state.counters["commands"] = static_cast<double>(batch.commands().size());
    state.counters["triangles"] = static_cast<double>(batch.indices().size() / 3);
}
BENCHMARK(BM_BuildOverlay)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
    World world;
    Graphics graphics;
    AddInterface(world);
    size_t hits = 0;
    for (auto _ : state) {
        hits = ui::EventSystem::RaycastAll({500.0f, 300.0f}).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

void Frames(benchmark::State& state, bool withInterface) {
    World world;
    Graphics graphics;
    world.AddSubsystem(graphics);
    NullInput input;
    if (withInterface) AddInterface(world);
    for (int i = 0; i < 3; ++i) world.Step(0.02);
    for (auto _ : state) world.Step(0.02);
    world.RemoveSubsystem(graphics);
}

void BM_EmptyWorldFrame(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_InterfaceFrame(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
