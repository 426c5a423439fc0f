// The simulation guard: a fixed scene run for a fixed number of steps must end in exactly the state
// it ended in when the stored hash was taken. Any change that alters the simulation (the physics
// step, the part masses of the catalogue, the Kepler solvers, the planets' driver, the order of
// the frame) shows here, even one too small for any accuracy test to notice.
//
// The scene: the example design "Sky Hopper" built as a world spacecraft, its body dynamic under
// gravity and dropped onto a static ground box; the game's solar system with the planets on their
// orbits, driven by PlanetManager at a time warp while the vehicle is focused; and a few orbit
// records (a low Earth orbit, a Moon transfer, an escape) advanced step by step with KeplerMath.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/render/Material.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/PlanetManager.h"
#include "game/orbits/SolarSystemBuilder.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/SpacecraftBuilder.h"
#include "game/world/WorldManager.h"

namespace orvanta {
namespace {

// The hash of the state after kFrames frames. When a change alters the simulation on purpose,
// put the new value here and say in the commit message that the simulation changed and why.
constexpr uint64_t kExpectedHash = 0x80e877d30de5dec7ull;
constexpr int kFrames = 300;
constexpr double kFrameTime = 0.02;  // s: one physics step a frame
constexpr float kWarp = 1000.0f;     // simulated seconds per second for the planets

// FNV-1a over the exact bytes of every number.
class StateHash {
public:
    void Add(double v) { Bytes(&v, sizeof v); }
    void Add(float v) { Bytes(&v, sizeof v); }
    void Add(const engine::Vector3& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const engine::DoubleVector3& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const engine::Quaternion& q) { Add(q.x), Add(q.y), Add(q.z), Add(q.w); }
    uint64_t value() const { return hash_; }

private:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

struct Orbiter {
    OrbitalElements elements;
    float mu;
};

uint64_t RunFixedScene() {
    engine::Random::Global().Seed(11);
    engine::World world;
    engine::PhysicsWorld physics{world};
    world.CreateGameObject("Target");
    world.CreateGameObject("Spacecrafts");
    WorldManager& manager = world.CreateGameObject("WorldManager").AddComponent<WorldManager>();
    manager.partsList = MakePartsCatalogue(false);
    manager.reentryMaterial = engine::Material::Create("Transparent");

    // The ground: a static box whose top is at y = 0.
    engine::GameObject& ground = world.CreateGameObject("Ground");
    ground.transform().setPosition({0.0f, -5.0f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().setSize({200.0f, 10.0f, 200.0f});

    auto design = ReadDesign(std::filesystem::path(ORVANTA_SOURCE_ASSETS) / "Rockets" / "Saves" / "Sky Hopper.build");
    EXPECT_TRUE(design.ok()) << design.error();
    if (!design) return 0;
    engine::GameObject& root = SpacecraftBuilder::InstantiateSpaceCraft("Sky Hopper", {}, {}, {});
    for (const Parts& part : design.value().Parts)
        SpacecraftBuilder::InstantiatePart(part, root, true, *manager.partsList);
    PartGravity& vehicle = *root.GetComponent<PartGravity>();
    vehicle.CacheParts();
    vehicle.CenterOfMass();
    vehicle.CalculateMomentOfInertia();
    root.transform().setPosition({0.0f, 4.0f, 0.0f});
    root.transform().setEulerAngles({3.0f, 0.0f, 2.0f});  // tilted, so it lands on an edge and rocks
    engine::Rigidbody& body = *root.GetComponent<engine::Rigidbody>();
    body.setIsKinematic(false);
    body.setUseGravity(true);

    BuildSolarSystem(world, SolarSystemBodies(), nullptr, 1e-6f);
    RocketManagement::RocketFocused = &root;
    RocketManagement::NearestPlanet = world.Find("Earth");
    RocketManagement::SimulationTime = kWarp;

    const float earthMu = 9.81f * 6.371e6f * 6.371e6f;
    std::vector<Orbiter> orbiters;
    for (const auto& [r, v] : {std::pair<engine::DoubleVector3, engine::DoubleVector3>{{6.571e6, 0, 0}, {0, 0, 7790.0}},
                               {{0, 6.6e6, 0}, {10800.0, 0, 500.0}},
                               {{-7.0e6, 0, 1.0e6}, {0, 12000.0, -3000.0}}})
        orbiters.push_back({KeplerMath::FindKeplarianOrbitalElements(r, v, earthMu, "Earth"), earthMu});

    const double earthAnomalyAtStart = world.Find("Earth")->GetComponent<CelestialBody>()->OE.EccentricAnomaly;
    for (int frame = 0; frame < kFrames; ++frame) {
        world.Step(kFrameTime);
        for (Orbiter& o : orbiters)
            KeplerMath::OrbitalElementsAfterTime(o.elements, o.mu, static_cast<float>(kFrameTime) * kWarp);
    }

    // The scene did what it is for: the vehicle fell and stands on the ground, the planets moved.
    EXPECT_LT(body.position().y, 3.5f);
    EXPECT_GT(body.position().y, -0.5f) << "the vehicle fell through the ground";
    EXPECT_NE(world.Find("Earth")->GetComponent<CelestialBody>()->OE.EccentricAnomaly, earthAnomalyAtStart);

    StateHash hash;
    hash.Add(body.position());
    hash.Add(body.rotation());
    hash.Add(body.velocity());
    hash.Add(body.angularVelocity());
    for (engine::Transform* part : root.transform().children()) {
        hash.Add(part->position());
        hash.Add(part->rotation());
    }
    for (const engine::GameObject* object : {world.Find("Earth"), world.Find("Moon"), world.Find("Mars")}) {
        EXPECT_NE(object, nullptr);
        if (!object) continue;
        const CelestialBody& planet = *object->GetComponent<CelestialBody>();
        hash.Add(planet.localPosition);
        hash.Add(planet.localVelocity);
        hash.Add(planet.OE.EccentricAnomaly);
        hash.Add(object->transform().position());
    }
    for (const Orbiter& o : orbiters) {
        hash.Add(KeplerMath::PositionFromOrbitalElements(o.elements));
        hash.Add(o.elements.EccentricAnomaly);
    }
    return hash.value();
}

std::string Hex(uint64_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << std::setw(16) << std::setfill('0') << v << "ull";
    return s.str();
}

TEST(SimulationGuard, TheFixedSceneEndsInTheStoredState) {
    const uint64_t first = RunFixedScene();
    ASSERT_EQ(RunFixedScene(), first) << "the same scene run twice in one process ended in different states";
    EXPECT_EQ(first, kExpectedHash)
        << "The simulation changed: the fixed scene now ends in state " << Hex(first) << ", the stored one is "
        << Hex(kExpectedHash) << ". If the change is meant, set kExpectedHash in "
        << "tests/game/determinism/simulation_hash_test.cpp to " << Hex(first)
        << " and say in the commit message that the simulation changed and why.";
}

}  // namespace
}  // namespace orvanta
