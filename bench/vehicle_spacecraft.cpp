// Building spacecraft from design records and splitting them, with the game's own catalogue.
//   BM_BuildSpacecraft/N: a spacecraft of N parts (tanks, engines, separators, pipe hubs, a probe
//     on top) built from an in-memory record: the root, every part, pipes, shrouds, the part cache
//     and the sharing lists, as a world copy is built in flight. N = 20 and 200 give the scaling.
//   BM_SplitIntoSections: a 200-part spacecraft whose graph is 10 sections of 20 parts, split into
//     10 spacecraft (the building is not timed).
//   BM_FindSections: the section numbers alone, for the same 200-part record.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/PartGravity.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/world/SpacecraftBuilder.h"
#include "game/world/WorldManager.h"

namespace {

using namespace orvanta;

// A stack of `count` parts in `sections` sections of equal length, each a chain from the bottom
// up: within a section every part is attached to the one below it.
SavedRocket Stack(int count, int sections) {
    static const char* const kCycle[] = {"Engine Medium", "Fuel Tank", "Fuel Tank", "Fuel Line", "Separator"};
    SavedRocket design;
    design.name = "Bench";
    design.version_number = DesignFileVersion();
    const int perSection = count / sections;
    for (int i = 0; i < count; ++i) {
        Parts part;
        part.id = i + 1;
        part.name = i == count - 1 ? "Probe" : kCycle[i % 5];
        part.pos = {0.0f, 1.6f * static_cast<float>(i), 0.0f};
        const bool sectionStart = i % perSection == 0;
        const bool sectionEnd = i % perSection == perSection - 1;
        if (!sectionStart) part.id_connected.push_back(i);
        if (!sectionEnd && i + 1 < count) part.id_connected.push_back(i + 2);
        if (part.name == std::string("Fuel Tank")) {
            part.pctm.push_back({1.0f, 0.75f, 0.0f, i % 8});
            // The upper tank of each pair receives the pipe of the hub above it.
            part.piping.push_back(i % 5 == 2 ? Piping{{}, {}, {}, {i + 2}, {}, {0}} : Piping{});
            part.fluid.push_back({"C", 0.0f, 1000.0f, 2.0f});
        }
        if (part.name == std::string("Fuel Line")) part.piping.push_back({{}, {}, {i}, {}, {0}, {}});
        design.Parts.push_back(std::move(part));
    }
    return design;
}

struct Scene {
    Scene() {
        manager.partsList = MakePartsCatalogue(false);
        manager.reentryMaterial = engine::Material::Create("Transparent");
    }
    engine::GameObject& Build(const SavedRocket& design) {
        engine::GameObject& root = SpacecraftBuilder::InstantiateSpaceCraft(design.name, {0.0, 700000.0, 0.0}, {}, {});
        for (const Parts& part : design.Parts) SpacecraftBuilder::InstantiatePart(part, root, false, *manager.partsList);
        PartGravity& body = *root.GetComponent<PartGravity>();
        body.CacheParts();
        body.SetSpacecraftHeight();
        connectSpacecraftPipes(root);
        UpdateFairings(root);
        body.FindMainPart();
        body.AdjustRotationToMainPart();
        UpdateAllPipeManagerData();
        return root;
    }
    void Clear() {
        for (engine::Transform* craft : spacecrafts.transform().children()) world.Destroy(craft->gameObject());
        world.Step(0.02);
    }

    engine::World world;
    engine::GameObject& spacecrafts = world.CreateGameObject("Spacecrafts");
    WorldManager& manager = world.CreateGameObject("WorldManager").AddComponent<WorldManager>();
};

void BM_BuildSpacecraft(benchmark::State& state) {
    Scene scene;
    const SavedRocket design = Stack(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&scene.Build(design));
        state.PauseTiming();
        scene.Clear();
        state.ResumeTiming();
    }
    state.counters["parts"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BuildSpacecraft)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SplitIntoSections(benchmark::State& state) {
    Scene scene;
    const SavedRocket design = Stack(200, 10);
    size_t crafts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Clear();
        engine::GameObject& root = scene.Build(design);
        state.ResumeTiming();
        crafts = SpacecraftBuilder::RearrangeSpacecraft(root).size();
    }
    state.counters["spacecraft"] = static_cast<double>(crafts);
}
BENCHMARK(BM_SplitIntoSections)->Unit(benchmark::kMillisecond);

void BM_FindSections(benchmark::State& state) {
    const SavedRocket design = Stack(200, 10);
    for (auto _ : state) benchmark::DoNotOptimize(Utility::findSections(design));
}
BENCHMARK(BM_FindSections)->Unit(benchmark::kMicrosecond);

}  // namespace
