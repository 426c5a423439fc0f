// Designs shaped to be slow: the cost of reading one and finding its sections must grow with the
// file, whatever its shape. Each benchmark reads the design from its text (as a ".build" file is
// read) and numbers its sections; "part" is the time per part, which should stay flat from 1,000
// to 100,000 parts (a 100,000-part file is about 3 MB).
//   BM_LoadDesign_SameId/N     every part has the same id and lists it
//   BM_LoadDesign_Reversed/N   one chain listed from its top down, so each part is reached only
//                              through the one after it in the file
//   BM_LoadDesign_Stages/N     stages of 10 parts, each a chain, as a tall rocket would be
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Utility.h"

namespace {

using namespace orvanta;

enum class Shape { SameId, Reversed, Stages };

// The design as a compact ".build" text: only what the section search reads, about 30 bytes a part.
std::string DesignText(Shape shape, int count) {
    std::string text = "{\"name\": \"Hostile\", \"version_number\": \"" + DesignFileVersion() + "\", \"Parts\": [";
    for (int i = 0; i < count; ++i) {
        int32_t id = 0;
        std::vector<int32_t> connected;
        switch (shape) {
            case Shape::SameId:
                id = 7;
                connected = {7};
                break;
            case Shape::Reversed:
                id = count - i;  // listed from the top: part k is attached to k - 1 and k + 1
                if (id > 1) connected.push_back(id - 1);
                if (id < count) connected.push_back(id + 1);
                break;
            case Shape::Stages:
                id = i + 1;
                if (i % 10 != 0) connected.push_back(i);
                if (i % 10 != 9 && i + 1 < count) connected.push_back(i + 2);
                break;
        }
        text += std::string(i ? "," : "") + "{\"id\":" + std::to_string(id) + ",\"id_connected\":[";
        for (size_t k = 0; k < connected.size(); ++k) text += (k ? "," : "") + std::to_string(connected[k]);
        text += "]}";
    }
    return text + "]}";
}

void LoadDesign(benchmark::State& state, Shape shape) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = DesignText(shape, count);
    for (auto _ : state) {
        auto design = DesignFromText(text, "hostile.build");
        benchmark::DoNotOptimize(Utility::findSections(design.value()));
    }
    state.counters["part"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_LoadDesign_SameId(benchmark::State& state) { LoadDesign(state, Shape::SameId); }
void BM_LoadDesign_Reversed(benchmark::State& state) { LoadDesign(state, Shape::Reversed); }
void BM_LoadDesign_Stages(benchmark::State& state) { LoadDesign(state, Shape::Stages); }
BENCHMARK(BM_LoadDesign_SameId)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDesign_Reversed)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDesign_Stages)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
