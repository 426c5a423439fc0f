#pragma once
// A planet with terrain and a vehicle above it, for the terrain tests and benchmarks:
//   TerrainScene scene;                      // a small bumpy planet, the vehicle 50 m up
//   scene.config.lodDistance = {0, 600};     // change the terrain before Build
//   scene.Build();                           // the terrain is made and built around the vehicle
// The planet stands at the origin; the vehicle is where its body's position says.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/DoubleVector.h"
#include "engine/platform/Png.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/surface/HeightMap.h"
#include "game/surface/PlanetTest2.h"
#include "game/surface/TerrainFF.h"

namespace orvanta::test {

// A rough map that repeats across: every pixel its own hashed brightness. The width is not a
// multiple of 4, so the faces' middle lines do not fall on pixel borders.
inline std::shared_ptr<const HeightMap> BumpyMap(int width = 30, int height = 15) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
        h ^= h >> 15;
        const auto grey = static_cast<uint8_t>(h & 0xFF);
        image.rgba[i * 4] = image.rgba[i * 4 + 1] = image.rgba[i * 4 + 2] = grey;
        image.rgba[i * 4 + 3] = 255;
    }
    return std::make_shared<const HeightMap>(image);
}

struct TerrainConfig {
    int Resolution = 9;
    int LODResolution = 5;
    double planetSize = 2000.0;  // m
    double hScale = 0.05;        // up to 100 m of relief
    double nScale = 0.5;
    float frequency = 3.0f;
    // Level 0 cells are about 400 m here, level 1 cells 100 m, level 2 cells 25 m.
    std::vector<double> lodDistance = {0.0, 1500.0, 500.0, 150.0};
    bool CalculateNormals = true;
    std::shared_ptr<const HeightMap> map = BumpyMap();
    std::vector<FlatSpot> flatSpots;
};

class TerrainScene {
public:
    TerrainScene() {
        planet = &world.CreateGameObject("TestPlanet");
        vehicle = &world.CreateGameObject("Vehicle");
        body = &vehicle->AddComponent<PartGravity>();
        RocketManagement::RocketFocused = vehicle;
        RocketManagement::NearestPlanet = planet;
        Place(engine::DoubleVector3(0.3, 1.0, 0.2).normalized() * (config.planetSize + 150.0));
    }
    ~TerrainScene() {
        RocketManagement::RocketFocused = nullptr;
        RocketManagement::NearestPlanet = nullptr;
    }

    // The vehicle at a planet-centred position (m).
    void Place(const engine::DoubleVector3& position) {
        body->position = position;
        vehicle->transform().setPosition(position.toVector3());
    }

    // Makes the terrain and runs frames until every face has finished its first rebuild.
    PlanetTest2& Build(int maxFrames = 2000) {
        engine::GameObject& holder = world.CreateGameObject("Surface", &planet->transform());
        engine::GameObject& object = world.CreateGameObject("Terrain", &holder.transform());
        object.SetActive(false);
        terrain = &object.AddComponent<PlanetTest2>();
        terrain->Resolution = config.Resolution;
        terrain->LODResolution = config.LODResolution;
        terrain->planetSize = config.planetSize;
        terrain->hScale = config.hScale;
        terrain->nScale = config.nScale;
        terrain->frequency = config.frequency;
        terrain->lodDistance = config.lodDistance;
        terrain->CalculateNormals = config.CalculateNormals;
        terrain->hMap2 = config.map;
        terrain->flatSpots = config.flatSpots;
        object.SetActive(true);
        RunUntilReady(maxFrames);
        return *terrain;
    }

    // Runs frames until no face is rebuilding; returns the number of frames.
    int RunUntilReady(int maxFrames = 2000) {
        int frames = 0;
        do {
            world.Step(0.02);
            ++frames;
        } while (Rebuilding() && frames < maxFrames);
        return frames;
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }

    bool Rebuilding() const {
        for (const auto& face : terrain->terrainFaces)
            if (!face->ready) return true;
        return false;
    }

    TerrainFF& face(int i) const { return *terrain->terrainFaces[i]; }

    // A level's vertices in planet-centred metres (the mesh is stored relative to the vehicle).
    std::vector<engine::DoubleVector3> PlanetVertices(int faceIndex, int level) const {
        const TerrainFF& f = face(faceIndex);
        const engine::Vector3 place = f.levelObjects()[level]->transform().localPosition();
        std::vector<engine::DoubleVector3> out;
        for (const engine::Vector3& v : f.mesh[level]->vertices())
            out.push_back(engine::DoubleVector3(v) + engine::DoubleVector3(place));
        return out;
    }

    TerrainConfig config;
    engine::World world;
    engine::GameObject* planet = nullptr;
    engine::GameObject* vehicle = nullptr;
    PartGravity* body = nullptr;
    PlanetTest2* terrain = nullptr;
};

}  // namespace orvanta::test
