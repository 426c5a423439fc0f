// Reading and writing record files, through the design record (what every ".build" file goes
// through):
// - BM_ReadKeysPerKey: an object with 1,000 and with 100,000 keys; the time per key (items) of
//   the two should match, since reading is linear in the size of the file.
// - BM_ReadDesign / BM_WriteDesign: a design of 200 parts from and to text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/vehicle/DesignRecord.h"

namespace {

using orvanta::Parts;
using orvanta::SavedRocket;

SavedRocket ManyParts(int count) {
    SavedRocket design;
    design.name = "Benchmark";
    design.version_number = "0.9.0";
    for (int i = 1; i <= count; ++i) {
        Parts part;
        part.name = i % 2 ? "Fuel Tank" : "Engine Small";
        part.id = i;
        part.id_father = i - 1;
        part.id_connected = {i - 1, i + 1};
        part.pos = {0.25f * static_cast<float>(i), 1.0f / static_cast<float>(i), -3.5f};
        part.rot = {0.0f, 90.0f, static_cast<float>(i % 360)};
        part.pctm.push_back({0.75f, 1.5f, 0.0f, i % 4});
        part.piping.push_back({{}, {}, {i + 1}, {i - 1}, {0}, {0}});
        part.fluid.push_back({"N2H4", 0.0f, 1021.0f, 0.1f * static_cast<float>(i)});
        design.Parts.push_back(part);
    }
    return design;
}

// A design object with `keys` keys besides its own, as a tool or a hand edit might leave.
std::string WideObject(int64_t keys) {
    std::string text = "{\"name\": \"Wide\"";
    for (int64_t i = 0; i < keys; ++i) text += ",\n  \"extra" + std::to_string(i) + "\": " + std::to_string(i);
    return text + "}\n";
}

void BM_ReadKeysPerKey(benchmark::State& state) {
    const std::string text = WideObject(state.range(0));
    for (auto _ : state) {
        auto design = orvanta::DesignFromText(text, "wide.build");
        benchmark::DoNotOptimize(design);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadKeysPerKey)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ReadDesign(benchmark::State& state) {
    const std::string text = orvanta::DesignToText(ManyParts(200));
    for (auto _ : state) {
        auto design = orvanta::DesignFromText(text, "parts.build");
        benchmark::DoNotOptimize(design);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadDesign)->Unit(benchmark::kMicrosecond);

void BM_WriteDesign(benchmark::State& state) {
    const SavedRocket design = ManyParts(200);
    for (auto _ : state) {
        std::string text = orvanta::DesignToText(design);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteDesign)->Unit(benchmark::kMicrosecond);

}  // namespace
