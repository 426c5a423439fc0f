// The stage plan of a 200-part vehicle in the assembly building, as the stage panel recomputes it
// after every change and the flight display a few times a second, with the game's own catalogue:
// a three-stage core (a large, a medium and a small engine under their tank stacks, separators
// between), four pairs of solid boosters round the first stage (each a stack of solid tanks on an
// SRB, the pairs at four heights so they fire one pair at a time), a side tank on each first-stage
// tank fed to the core through a fuel line, fins on the first stage to make up 200 parts, and a
// probe on top.
// The goal is at most 1 ms for the whole plan.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/StagePlan.h"
#include "game/scenes/GameWiring.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/CallScene.h"

namespace {

using namespace orvanta;
using engine::Vector3;

constexpr int kParts = 200;
constexpr int kFirstStageTanks = 12;
constexpr int kUpperStageTanks = 8;
constexpr int kBoosterPairs = 4;
constexpr int kBoosterTanks = 3;

struct Hall {
    Hall() {
        WireGameLayers();
        CallScene::VABMode = true;
        construction.setLayer(kPartLayer);
        // Stage one: the large engine and its stack, a piped side tank on each tank.
        engine::GameObject* below = &Add("Engine Large", {0.0f, 0.0f, 0.0f}, nullptr);
        engine::GameObject* firstTanks[kFirstStageTanks];
        for (int t = 0; t < kFirstStageTanks; ++t) {
            const float y = 2.0f + 2.0f * static_cast<float>(t);
            engine::GameObject& tank = Add("Fuel Tank", {0.0f, y, 0.0f}, below);
            engine::GameObject& line = Add("Fuel Line", {1.5f, y, 0.0f}, &tank);
            engine::GameObject& side = Add("Fuel Tank", {-3.0f, y, 0.0f}, &tank);
            line.GetComponent<pipeManager>()->originPipeEnd_id.Set(0, side.GetComponent<Part>()->id);
            firstTanks[t] = &tank;
            below = &tank;
        }
        // The boosters: a pair at each of four heights, on opposite sides.
        for (int p = 0; p < kBoosterPairs; ++p) {
            const float a = 0.7853982f * static_cast<float>(p);
            const float y = 1.0f + 2.0f * static_cast<float>(p);
            for (const float side : {1.0f, -1.0f}) {
                const Vector3 at(side * 2.5f * std::cos(a), 0.0f, side * 2.5f * std::sin(a));
                engine::GameObject* stack = &Add("SRB", at + Vector3(0.0f, y - 2.0f, 0.0f), nullptr);
                for (int t = 0; t < kBoosterTanks; ++t)
                    stack = &Add("Solid Fuel Tank", at + Vector3(0.0f, y + 2.0f * static_cast<float>(t), 0.0f), stack);
                Utility::idConnect(*stack, *firstTanks[p + kBoosterTanks]);
            }
        }
        // Stages two and three above separators.
        float y = 2.0f * static_cast<float>(kFirstStageTanks) + 1.5f;
        for (const char* engineName : {"Engine Medium", "Engine Small"}) {
            below = &Add("Separator", {0.0f, y, 0.0f}, below);
            below = &Add(engineName, {0.0f, y + 0.5f, 0.0f}, below);
            y += 2.5f;
            for (int t = 0; t < kUpperStageTanks; ++t, y += 2.0f) below = &Add("Fuel Tank", {0.0f, y, 0.0f}, below);
        }
        Add("Probe", {0.0f, y, 0.0f}, below);
        // Fins on the first stage's tanks to make up the count.
        for (int f = 0; id_ < kParts; ++f) {
            const float a = 2.0943951f * static_cast<float>(f % 3) + 0.5f;
            engine::GameObject& tank = *firstTanks[(f / 3) % kFirstStageTanks];
            const Vector3 at = tank.transform().position() + Vector3(1.05f * std::sin(a), 0.0f, 1.05f * std::cos(a));
            Add("Fin", at, &tank, {0.0f, a * 57.29578f, 0.0f});
        }
        ConstructionHandler::UpdateMainRocketParts();
    }
    ~Hall() { CallScene::VABMode = false; }

    engine::GameObject& Add(const std::string& name, Vector3 pos, engine::GameObject* to, Vector3 rot = {}) {
        Parts record;
        record.name = name;
        record.id = ++id_;
        record.id_father = -1;
        record.pos = pos;
        record.rot = rot;
        const engine::Template& entry = catalogue->Parts[static_cast<size_t>(catalogue->IndexOf(name))];
        if (const pipeManager* node = entry.instance().GetComponent<pipeManager>()) record.piping.push_back(PipingOf(*node));
        if (const Part* kind = entry.instance().GetComponent<Part>(); kind->adaptModel || kind->colorable)
            record.pctm.push_back({kind->Width, kind->Height, 0.0f, 0});
        engine::GameObject& part = *builder.UpdateOrCreatePart(record);
        if (to) Utility::idConnect(part, *to);
        return part;
    }

    engine::World world;
    engine::PhysicsWorld physics{world};
    const std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(false);
    const std::shared_ptr<engine::Material> highlight = engine::Material::Create("Transparent", engine::Color::clear());
    const AssemblyBuilder builder{*catalogue, highlight};
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
    int32_t id_ = 0;
};

void BM_StagePlan200Parts(benchmark::State& state) {
    Hall hall;
    size_t stages = 0;
    for (auto _ : state) {
        const StagePlan plan = PlanVehicleStages(hall.construction.transform(), kStandardGravity);
        stages = plan.stages.size();
        benchmark::DoNotOptimize(plan.totalDeltaV);
    }
    if (static_cast<int>(hall.construction.transform().childCount()) != kParts)
        state.SkipWithError("the hall does not hold 200 parts");
    else if (stages < 3 + kBoosterPairs)
        state.SkipWithError("the plan has fewer stages than the vehicle is built with");
    state.counters["stages"] = static_cast<double>(stages);
}
BENCHMARK(BM_StagePlan200Parts)->Unit(benchmark::kMicrosecond);

}  // namespace
