#pragma once
// A flight scene as far as the world and the launch need it, over a fresh data root: the design
// library's scene (messages, catalogue, folders), a small solar system (Sun, Earth, Moon),
// "Spacecrafts" with the launch step and the background list, and "WorldManager". Nothing is loaded
// until the first frame (OpenFlight), when the world manager starts. The process-wide values of the
// world and the launch are reset on the way in and out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/OrvantaPlanets.h"
#include "game/orbits/SolarSystemBuilder.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "game/world/MissionManager.h"
#include "game/world/RocketGenerator.h"
#include "game/world/WorldFile.h"
#include "game/world/WorldManager.h"
#include "tests/game/world/DesignLibraryScene.h"

namespace orvanta::test {

inline BodyDefinition Body(const char* name, const char* orbiting, double radius, double gravity, double a = 0.0,
                           double e = 0.0, double anomaly = 0.0) {
    BodyDefinition body;
    body.name = name;
    body.orbiting = orbiting;
    body.radius = body.oceanRadius = radius;
    body.surfaceGravity = gravity;
    body.semiMajorAxis = a;
    body.eccentricity = e;
    body.eccentricAnomaly = anomaly;
    return body;
}

inline std::vector<BodyDefinition> SmallSolarSystem() {
    return {Body("Sun", "", 7e7, 274.0), Body("Earth", "Sun", 637100.0, 9.81, 1.5e10, 0.0167, 30.0),
            Body("Moon", "Earth", 173700.0, 1.62, 3.84e7, 0.05, 200.0)};
}

inline Planet NamedPlanet(const char* name) {
    Planet planet;
    planet.name = name;
    return planet;
}

inline LaunchLocation Site(const char* name, const char* planet, engine::DoubleVector3 position,
                           engine::Vector3 forward = {0.0f, 0.0f, 1.0f}) {
    LaunchLocation site;
    site.name = name;
    site.planet_name = planet;
    site.position = position;
    site.forward = forward;
    return site;
}

// A world record on Earth's surface, a little way east of the pad for each id.
inline SpaceCrafts Craft(int32_t id, const std::string& name = "Craft") {
    SpaceCrafts c;
    c.id = id;
    c.launch_id = id;
    c.build_name = name;
    c.reference_planet = "Earth";
    c.state = "Orbit";
    c.position = {700000.0 + 1000.0 * id, 1234.5, -250.25};
    c.velocity = {1.5, 7500.0, -3.25};
    c.apogee = 710000.0f;
    c.perigee = 690000.0f;
    c.rotation = {10.0f, 20.0f, 30.0f};
    c.throttle = 42.0f;
    c.accomplishments = {"reach_space"};
    return c;
}

inline void ExpectSameRecord(const SpaceCrafts& a, const SpaceCrafts& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.launch_id, b.launch_id);
    EXPECT_EQ(a.build_name, b.build_name);
    EXPECT_EQ(a.reference_planet, b.reference_planet);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.accomplishments, b.accomplishments);
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.y, b.position.y);
    EXPECT_EQ(a.position.z, b.position.z);
    EXPECT_EQ(a.velocity.x, b.velocity.x);
    EXPECT_EQ(a.velocity.y, b.velocity.y);
    EXPECT_EQ(a.velocity.z, b.velocity.z);
    EXPECT_EQ(a.apogee, b.apogee);
    EXPECT_EQ(a.perigee, b.perigee);
    EXPECT_EQ(a.rotation.x, b.rotation.x);
    EXPECT_EQ(a.rotation.y, b.rotation.y);
    EXPECT_EQ(a.rotation.z, b.rotation.z);
    EXPECT_EQ(a.throttle, b.throttle);
}

class WorldScene : public DesignLibraryScene {
protected:
    WorldScene() {
        CallScene::VABMode = false;
        for (const char* folder : {"Worlds/DefaultWorld/SpaceCrafts", "Worlds/DefaultWorld/Thumbs",
                                   "Worlds/Quicksave/SpaceCrafts", "Worlds/Quicksave/Thumbs"})
            fs::create_directories(data(folder));
        generator.partsList = catalogue;
        generator.pl = &planetCatalogue;
        manager.partsList = catalogue;
        manager.reentryMaterial = engine::Material::Create("Transparent", engine::Color::clear());
        manager.SpacecraftManager = &spacecrafts;
        planetCatalogue.celestial_bodies = {NamedPlanet("Earth"), NamedPlanet("Moon")};
    }

    fs::path worldInfo() const { return data("Worlds/DefaultWorld/World.info"); }
    fs::path copy(int32_t id, const char* worldFolder = "DefaultWorld") const {
        return data(fs::path("Worlds") / worldFolder / "SpaceCrafts" / (std::to_string(id) + ".build"));
    }
    void WriteWorld(const World& w) { ASSERT_TRUE(WorldFile::Write(worldInfo(), w)); }
    void WriteCopy(int32_t id, const SavedRocket& design) { ASSERT_TRUE(WriteDesign(copy(id), design)); }
    World ReadWorld() const {
        const WorldFile::ReadResult read = WorldFile::Read(worldInfo());
        EXPECT_EQ(read.status, WorldFile::Status::Read) << read.error;
        return read.world;
    }
    // The first frame of the flight scene: the world manager starts and loads the world.
    void OpenFlight() { Step(); }
    // Writes the world and a design copy of `parts` probes for its focused spacecraft (named as
    // its record), then opens the flight scene.
    void OpenWorld(const World& w, int parts = 1) {
        WriteWorld(w);
        for (const SpaceCrafts& c : w.spacecrafts)
            if (c.id == w.rocket_focused_id) WriteCopy(c.id, ProbeDesign(c.build_name, parts));
        OpenFlight();
    }

    std::vector<BodyDefinition> bodies = SmallSolarSystem();
    SolarSystemObjects solar = BuildSolarSystem(world, bodies, nullptr, 1e-6f);
    engine::GameObject& spacecrafts = world.CreateGameObject(kSpacecraftsName);
    HiddenSpacecraftsManager& background = spacecrafts.AddComponent<HiddenSpacecraftsManager>();
    RocketGenerator& generator = spacecrafts.AddComponent<RocketGenerator>();
    WorldManager& manager = world.CreateGameObject("WorldManager").AddComponent<WorldManager>();
    OrvantaPlanets planetCatalogue;
};

}  // namespace orvanta::test
