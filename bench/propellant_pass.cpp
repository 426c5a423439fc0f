// One frame's propellant pass of a 100-part vehicle: every fuel-flow node shares with the tanks it
// is attached to, and every lit engine draws from the tanks it is attached to. Three columns of 30
// "C" tanks, each tank attached to the ones above and below, three engines under each column, and
// a probe on top: 3 x 30 + 9 + 1 = 100 parts.
// The whole physics step has 1.5 ms; this pass runs once per frame inside it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/flight/EngineParts.h"
#include "game/flight/RocketManagement.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace orvanta;

constexpr int kColumns = 3;
constexpr int kTanksPerColumn = 30;
constexpr int kEnginesPerColumn = 3;

struct Vehicle {
    engine::World world;
    engine::GameObject& root = world.CreateGameObject("Vehicle");
    std::vector<pipeManager*> nodes;
    std::vector<RocketEngine*> engines;

    engine::GameObject& Add(int32_t id, std::vector<int32_t> connected) {
        engine::GameObject& object = world.CreateGameObject("Part", &root.transform());
        Part& part = object.AddComponent<Part>();
        part.id = id;
        part.id_connected = std::move(connected);
        part.actualVolume = 6.0f;
        return object;
    }

    Vehicle() {
        int32_t id = 1;
        for (int c = 0; c < kColumns; ++c) {
            const int32_t first = id;
            for (int t = 0; t < kTanksPerColumn; ++t, ++id) {
                std::vector<int32_t> links;
                if (t > 0) links.push_back(id - 1);
                if (t + 1 < kTanksPerColumn) links.push_back(id + 1);
                if (t + 1 == kTanksPerColumn)
                    for (int e = 0; e < kEnginesPerColumn; ++e) links.push_back(first + kTanksPerColumn + e);
                pipeManager& node = Add(id, links).AddComponent<pipeManager>();
                node.typeOfTank = true;
                node.fluidContent.chemical_formula = "C";
                node.fluidContent.density = 800.0f;
                node.fluidContent.volume = 6.0f;
                nodes.push_back(&node);
            }
            for (int e = 0; e < kEnginesPerColumn; ++e, ++id) {
                engine::GameObject& object = Add(id, {id - 1 - e});
                pipeManager& node = object.AddComponent<pipeManager>();
                node.typeOfEngine = true;
                nodes.push_back(&node);
                RocketEngine& engine = object.AddComponent<RocketEngine>();
                engine.Thrust = 14000.0f;
                engine.Efficiency = 285.0f;
                engines.push_back(&engine);
            }
        }
        Add(id, {1});  // the probe
        for (pipeManager* node : nodes) node->UpdateConnectedPipeManagers();
        RocketManagement::SimulationTime = 1.0f;
        world.Step(0.02);  // starts everything and sets the frame time the draws use
        for (RocketEngine* engine : engines) {
            engine->EngineOn = true;
            engine->Power = 10.0f;
            engine->FindFuelSources();
        }
    }
    void Refill() {
        for (pipeManager* node : nodes)
            if (node->typeOfTank) node->fluidContent.volume = 6.0f;
    }
};

void BM_PropellantPass(benchmark::State& state) {
    Vehicle v;
    int frames = 0;
    const uint64_t before = engine::test::AllocationCount();
    for (auto _ : state) {
        for (pipeManager* node : v.nodes) node->Share();
        for (RocketEngine* engine : v.engines) engine->EngineFiring();
        if (++frames == 1000) {  // long before a tank runs dry
            state.PauseTiming();
            v.Refill();
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(engine::test::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["parts"] = static_cast<double>(v.root.transform().childCount());
}
BENCHMARK(BM_PropellantPass);

}  // namespace
