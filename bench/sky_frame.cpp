// The cost of the sky and the sea in a rendered frame at 1280x720 offscreen, on the pad at noon
// and at sunset, at 500 m over the sea and from orbit at sunrise (app/SkyView.h).
//   BM_SkyFrame/<view>/1: the view with the atmosphere shell and the sea patch.
//   BM_SkyFrame/<view>/0: the same view without them (planet models, island, vehicle, flares).
// Compare the two of one view as a ratio from the same run. Skipped (with a message) where no
// offscreen OpenGL context can be made.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/SkyView.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSettings.h"
#include "game/flight/RocketManagement.h"
#include "game/scenes/GameWiring.h"

namespace {

const std::vector<std::string> kViews = {"pad-noon", "pad-sunset", "sea", "limb-sunrise"};

void BM_SkyFrame(benchmark::State& state) {
    orvanta::WireGameLayers();
    engine::GraphicsSettings settings;
    settings.mode = engine::GraphicsMode::Offscreen;
    settings.width = 1280;
    settings.height = 720;
    engine::Graphics graphics(settings);
    if (graphics.mode() != engine::GraphicsMode::Offscreen) {
        state.SkipWithError("no offscreen OpenGL context on this machine");
        return;
    }
    const engine::Color ambient = engine::RenderSettings::ambientLight;
    {
        engine::World world;
        world.AddSubsystem(graphics);
        orvanta::SkyViewSettings view;
        orvanta::NamedSkyView(kViews[static_cast<size_t>(state.range(0))], view);
        view.sky = state.range(1) != 0;
        orvanta::BuildSkyView(world, view);
        for (int i = 0; i < 3; ++i) world.Step(0.02);  // meshes and programs reach the card
        for (auto _ : state) world.Step(0.02);
        world.RemoveSubsystem(graphics);
    }
    engine::RenderSettings::ambientLight = ambient;
    orvanta::RocketManagement::RocketFocused = nullptr;
    orvanta::RocketManagement::NearestPlanet = nullptr;
    state.SetLabel(kViews[static_cast<size_t>(state.range(0))] + (state.range(1) ? " with sky and sea" : " without"));
}
BENCHMARK(BM_SkyFrame)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
