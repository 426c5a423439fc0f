// One frame of flight at the fixed step (0.02 s: exactly one physics step, then the frame's
// updates), with the game's flight scene: a focused spacecraft of 100 parts in a low orbit and
// 100 background records on other orbits around Earth.
//   BM_FlightStepRigid: at normal time (the engine's rigid bodies, gravity by the driver).
//   BM_FlightStepWarp: under the highest time warp (every vehicle on its Kepler orbit).
// The goal for the whole step is at most 1.5 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/scenes/FlightSceneObjects.h"
#include "game/scenes/GameWiring.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "game/world/SpaceCraftRecord.h"
#include "game/world/SpacecraftBuilder.h"
#include "game/world/WorldManager.h"

namespace {

using namespace orvanta;

// 99 fuel tanks in a column under a probe, each attached to the one below.
SavedRocket Column(int count) {
    SavedRocket design;
    design.name = "Column";
    design.version_number = DesignFileVersion();
    for (int i = 0; i < count; ++i) {
        Parts part;
        part.id = i + 1;
        part.name = i == count - 1 ? "Probe" : "Fuel Tank";
        part.pos = {0.0f, 1.6f * static_cast<float>(i), 0.0f};
        if (i > 0) part.id_connected.push_back(i);
        if (i + 1 < count) part.id_connected.push_back(i + 2);
        design.Parts.push_back(part);
    }
    return design;
}

struct FlightBench {
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("orvanta_bench_flight_" + std::to_string(::getpid()));
    engine::World world;
    engine::PhysicsWorld physics{world};
    FlightSceneObjects objects;

    explicit FlightBench(float factor) {
        WireGameLayers();
        engine::Paths::SetDataRoot(data);
        engine::GameObject& canvas = world.CreateGameObject("UI");
        auto& manager = world.CreateGameObject("WorldManager").AddComponent<WorldManager>();
        manager.partsList = MakePartsCatalogue(false);
        manager.reentryMaterial = engine::Material::Create("Transparent", engine::Color::clear());
        objects = AddFlightSceneObjects(world, canvas);
        world.Step(0.02);  // the bodies take their places
        CelestialBody* earth = nullptr;
        for (engine::GameObject* p : world.FindGameObjectsWithTag(CelestialBody::kTag))
            if (p->name() == "Earth") earth = p->GetComponent<CelestialBody>();
        const double r = earth->OceanRadius + 100000.0;
        const double v = std::sqrt(static_cast<double>(earth->mu()) / r);

        SpaceCrafts record;
        record.id = 1;
        record.reference_planet = "Earth";
        record.state = "Orbit";
        record.position = {r, 0.0, 0.0};
        record.velocity = {0.0, 0.0, v};
        const auto copy = SpacecraftBuilder::DesignCopyPath(record);
        std::filesystem::create_directories(copy.parent_path());
        (void)WriteDesign(copy, Column(100));
        RocketManagement::RocketFocused = SpacecraftBuilder::LoadFullSpacecraft(record, true);
        objects.hidden->Add(record, true);
        for (int i = 0; i < 100; ++i) {
            const double angle = 0.05 + 0.06 * i;  // rad along the same circle, far from the vehicle
            SpaceCrafts other = record;
            other.id = i + 2;
            other.position = {r * std::cos(angle), 0.0, r * std::sin(angle)};
            other.velocity = {-v * std::sin(angle), 0.0, v * std::cos(angle)};
            objects.hidden->Add(other, false);
        }
        while (!RocketManagement::safeForPhysics) world.Step(0.02);
        RocketManagement::actualSimulationTime = factor;
        for (int i = 0; i < 5; ++i) world.Step(0.02);
    }
    ~FlightBench() {
        engine::Paths::SetDataRoot({});
        std::error_code error;
        std::filesystem::remove_all(data, error);
    }
};

void Run(benchmark::State& state, float factor) {
    FlightBench bench(factor);
    if (RocketManagement::SimulationTime != factor) state.SkipWithError("the warp did not take");
    for (auto _ : state) bench.world.Step(0.02);
    state.counters["parts"] = static_cast<double>(RocketManagement::RocketFocused->transform().childCount());
    state.counters["records"] = static_cast<double>(bench.objects.hidden->AllSpacecrafts.size());
}

void BM_FlightStepRigid(benchmark::State& state) { Run(state, 1.0f); }
void BM_FlightStepWarp(benchmark::State& state) { Run(state, 10000.0f); }

BENCHMARK(BM_FlightStepRigid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlightStepWarp)->Unit(benchmark::kMicrosecond);

}  // namespace
