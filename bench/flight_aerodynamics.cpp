// The air's work on a vehicle of 100 parts (99 fuel tanks in a column under a probe) flying at
// 1500 m/s through Earth's air at 20 km, with the game's flight scene and catalogue:
//   BM_AerodynamicPass: one physics step's drag, lift and buoyancy of every part, the centre of
//     pressure, the force and torque on the rigid body, and the glow's values.
//   BM_HeatingPass: one frame's heating: a flow probe per part, sunlight, radiation.
// The goal for both together is at most 0.2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/Aerodynamics.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/scenes/FlightSceneObjects.h"
#include "game/scenes/GameWiring.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/world/SpaceCraftRecord.h"
#include "game/world/SpacecraftBuilder.h"
#include "game/world/WorldManager.h"

namespace {

using namespace orvanta;

constexpr int kParts = 100;

struct AirBench {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("orvanta_bench_air_" + std::to_string(::getpid()));
    engine::World world;
    engine::PhysicsWorld physics{world};
    PartGravity* body = nullptr;

    AirBench() {
        WireGameLayers();
        engine::Paths::SetDataRoot(data);
        auto& manager = world.CreateGameObject("WorldManager").AddComponent<WorldManager>();
        manager.partsList = MakePartsCatalogue(false);
        manager.reentryMaterial = engine::Material::Create("Transparent", engine::Color::clear());
        AddFlightSceneObjects(world, world.CreateGameObject("UI"));
        world.Step(0.02);
        const CelestialBody* earth = nullptr;
        for (engine::GameObject* p : world.FindGameObjectsWithTag(CelestialBody::kTag))
            if (p->name() == "Earth") earth = p->GetComponent<CelestialBody>();

        SavedRocket column;
        column.name = "Column";
        column.version_number = DesignFileVersion();
        for (int i = 1; i <= kParts; ++i) {
            Parts part;
            part.id = i;
            part.name = i == kParts ? "Probe" : "Fuel Tank";
            part.pos = {0.0f, 1.6f * static_cast<float>(i - 1), 0.0f};
            part.id_connected = {i - 1, i + 1};
            if (i == 1) part.id_connected.erase(part.id_connected.begin());
            if (i == kParts) part.id_connected.pop_back();
            column.Parts.push_back(part);
        }
        SpaceCrafts record;
        record.id = 1;
        record.reference_planet = "Earth";
        record.state = "Suborbit";
        record.position = {earth->OceanRadius + 20000.0, 0.0, 0.0};
        record.velocity = {-1500.0, 0.0, 0.0};
        const auto copy = SpacecraftBuilder::DesignCopyPath(record);
        std::filesystem::create_directories(copy.parent_path());
        (void)WriteDesign(copy, column);
        RocketManagement::RocketFocused = SpacecraftBuilder::LoadFullSpacecraft(record, true);
        while (!RocketManagement::safeForPhysics) world.Step(0.02);
        world.Step(0.02);
        body = RocketManagement::FocusedBody();
        for (const auto& part : body->parts) part->maximumTemperature = 1e9f;  // none burns up
    }
    ~AirBench() {
        engine::Paths::SetDataRoot({});
        std::error_code error;
        std::filesystem::remove_all(data, error);
    }
};

void BM_AerodynamicPass(benchmark::State& state) {
    AirBench bench;
    if (!bench.body || !(bench.body->AT > 0.0f)) state.SkipWithError("not in the air");
    for (auto _ : state) Aerodynamics::RocketFluidDynamics(*bench.body);
    state.counters["parts"] = static_cast<double>(bench.body->parts.size());
}

void BM_HeatingPass(benchmark::State& state) {
    AirBench bench;
    if (!bench.body || !(bench.body->AT > 0.0f)) state.SkipWithError("not in the air");
    for (auto _ : state) Aerodynamics::Temperature(*bench.body, 0.02f);
    state.counters["parts"] = static_cast<double>(bench.body->parts.size());
}

BENCHMARK(BM_AerodynamicPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeatingPass)->Unit(benchmark::kMicrosecond);

}  // namespace
