// The terrain's cost on one core, on the home planet's real height map near the launch site
// "Alcantara":
//   BM_FullRebuild/normals:0 and /normals:1: every face rebuilt down to the deepest level with the
//   vehicle 50 m above the pad, without and with CalculateNormals. "vertices_per_second" is the
//   goal figure (at least 3 million); "vertices" the size of one rebuild; "frames" how many frames
//   the work limit spreads it over.
//   BM_DescentFrame: one frame of a vehicle coming down at 300 m/s between 3 km and 1 km over the
//   site, its terrain rebuilt as it goes; the time per frame is what the terrain takes out of the
//   frame within its work limit, "frame_share_60fps" that time as a share of a 60 fps frame, and
//   "pac_limit" the mean work limit of the face below.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/content/LaunchSites.h"
#include "game/content/SolarSystem.h"
#include "game/surface/PlanetSurfaces.h"
#include "tests/game/surface/TerrainScene.h"

namespace {

using engine::DoubleVector3;
using orvanta::test::TerrainScene;

struct Site {
    DoubleVector3 up;
    double radius;
};

Site Alcantara() {
    for (const orvanta::LaunchLocation& site : orvanta::GameLaunchSites())
        if (site.name == "Alcantara") return {site.position.normalized(), site.position.magnitude()};
    return {{0, 1, 0}, 637100.0};
}

orvanta::PlanetTest2& EarthTerrain(TerrainScene& scene, bool normals) {
    const orvanta::BodyDefinition& earth = *orvanta::FindDefinition(orvanta::SolarSystemBodies(), "Earth");
    scene.planet->setName("Earth");
    orvanta::PlanetTest2& terrain = orvanta::AttachTerrain(*scene.planet, *orvanta::FindSurface("Earth"), earth.radius,
                                                           earth.oceanRadius, earth.atmosphereHeight);
    terrain.CalculateNormals = normals;
    for (const auto& face : terrain.terrainFaces) face->calculateNormals = normals;
    scene.terrain = &terrain;
    return terrain;
}

void BM_FullRebuild(benchmark::State& state) {
    const bool normals = state.range(0) != 0;
    TerrainScene scene;
    const Site site = Alcantara();
    scene.Place(site.up * (site.radius + 50.0));
    orvanta::PlanetTest2& terrain = EarthTerrain(scene, normals);
    scene.RunUntilReady(100000);
    double vertices = 0.0, frames = 0.0;
    for (auto _ : state) {
        for (const auto& face : terrain.terrainFaces)
            face->StartRoutine(face->ConstructMesh(terrain.Resolution, terrain.LODResolution, terrain.lodDistance,
                                                   terrain.planetSize, scene.vehicle->transform().position(),
                                                   scene.body->position, false, scene.body->totalVelocity));
        frames += scene.RunUntilReady(100000);
        for (const auto& face : terrain.terrainFaces) vertices += face->lastVertexCount;
    }
    state.counters["vertices_per_second"] = benchmark::Counter(vertices, benchmark::Counter::kIsRate);
    state.counters["vertices"] = vertices / static_cast<double>(state.iterations());
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullRebuild)->ArgName("normals")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DescentFrame(benchmark::State& state) {
    TerrainScene scene;
    const Site site = Alcantara();
    const double top = site.radius + 3000.0, bottom = site.radius + 1000.0;
    scene.Place(site.up * top);
    EarthTerrain(scene, true);
    scene.RunUntilReady(100000);
    scene.body->totalVelocity = site.up * -300.0;
    double height = top;
    double limits = 0.0;
    for (auto _ : state) {
        height -= 300.0 * 0.02;
        if (height < bottom) height = top;
        scene.Place(site.up * height);
        scene.world.Step(0.02);
        const orvanta::TerrainFF& below = scene.face(3);  // the face "right": the site lies over it
        const int base = below.lastVertexCount / 100 > 0 ? std::max(below.lastVertexCount / 100, 6) : 5000;
        limits += orvanta::TerrainFF::WorkLimit(base, below.localUp, scene.body->position, scene.body->position,
                                                scene.body->totalVelocity, scene.terrain->planetSize,
                                                scene.terrain->lodDistance.back(), below.lastLODDepth,
                                                static_cast<int>(scene.terrain->lodDistance.size()));
    }
    state.counters["pac_limit"] = limits / static_cast<double>(state.iterations());
    state.counters["frame_share_60fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DescentFrame)->Unit(benchmark::kMillisecond);

}  // namespace
