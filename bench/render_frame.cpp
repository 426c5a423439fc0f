// The cost of a rendered frame at 1280x720 offscreen.
//   BM_EmptyFrame: one camera clearing the screen and an empty overlay.
//   BM_SceneFrame: the same camera over 200 lit meshes (five shapes, each its own material),
//   10 lines of 64 points and 1000 interface elements (900 images, 100 texts) on one canvas.
// Compare the two as a ratio from the same run. Both skip (with a message) where no offscreen
// OpenGL context can be made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "bench/InterfaceScene.h"

namespace {

using namespace engine;

struct Frame {
    Frame() : graphics(Settings()) {
        world.AddSubsystem(graphics);
        GameObject& eye = world.CreateGameObject("Main Camera");
        eye.transform().setPosition({0.0f, 12.0f, -30.0f});
        eye.transform().LookAt(Vector3::zero());
        eye.AddComponent<Camera>();
    }
    ~Frame() { world.RemoveSubsystem(graphics); }
    static GraphicsSettings Settings() {
        GraphicsSettings s;
        s.mode = GraphicsMode::Offscreen;
        s.width = 1280;
        s.height = 720;
        return s;
    }
    bool ready(benchmark::State& state) {
        if (graphics.mode() == GraphicsMode::Offscreen) return true;
        state.SkipWithError("no offscreen OpenGL context on this machine");
        return false;
    }
    World world;
    Graphics graphics;
};

void AddScene(World& world) {
    GameObject& sun = world.CreateGameObject("Sun");
    sun.transform().setEulerAngles({45.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>(LightType::Directional);
    const std::shared_ptr<Mesh> shapes[] = {MeshBuilders::Cube(), MeshBuilders::Sphere(0.6f), MeshBuilders::Cylinder(),
                                            MeshBuilders::Cone(0.6f, 0.2f), MeshBuilders::Prism(6)};
    for (int i = 0; i < 200; ++i) {
        GameObject& o = world.CreateGameObject("Part");
        o.transform().setPosition({(i % 20) * 1.6f - 15.0f, 0.0f, (i / 20) * 1.6f - 7.0f});
        o.AddComponent<MeshFilter>(shapes[i % 5]);
        o.AddComponent<MeshRenderer>(Material::Create("Lit", Color::HSVToRGB((i % 17) / 17.0f, 0.5f, 0.9f)));
    }
    for (int l = 0; l < 10; ++l) {
        LineRenderer& line = world.CreateGameObject("Orbit").AddComponent<LineRenderer>();
        std::vector<Vector3> points;
        for (int k = 0; k < 64; ++k) {
            const float a = 6.2831853f * k / 63.0f;
            points.push_back({std::cos(a) * (4.0f + l), 3.0f + 0.2f * l, std::sin(a) * (4.0f + l)});
        }
        line.SetPositions(points);
        line.setColors(Color(1.0f, 0.6f, 0.2f, 1.0f), Color(0.3f, 0.7f, 1.0f, 0.0f));
    }
    bench::AddBenchmarkInterface(world, false);
}

void BM_EmptyFrame(benchmark::State& state) {
    Frame frame;
    if (!frame.ready(state)) return;
    for (int i = 0; i < 3; ++i) frame.world.Step(0.02);
    for (auto _ : state) frame.world.Step(0.02);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_SceneFrame(benchmark::State& state) {
    Frame frame;
    if (!frame.ready(state)) return;
    AddScene(frame.world);
    for (int i = 0; i < 3; ++i) frame.world.Step(0.02);  // meshes, glyphs and programs reach the card
    for (auto _ : state) frame.world.Step(0.02);
    state.counters["overlay_commands"] = static_cast<double>(frame.graphics.overlayBatch().commands().size());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
