// The simulation guard: the flight scene flown for a fixed number of steps must end in exactly the
// state it ended in when the stored hash was taken. Any change that alters the simulation (the
// flight driver and its regimes, the vehicle bodies, the physics step, the part masses of the
// catalogue, the Kepler solvers, the planets, the background spacecraft, the order of the frame)
// shows here, even one too small for any accuracy test to notice.
//
// The scene is the game's own flight scene objects (the solar system, RocketManagement with the
// telemetry and HiddenSpacecraftsManager): the example design "Sky Hopper" launched at Kourou onto
// its pad and flown by the driver in its rigid regime, then under time warp in its orbital regime,
// with three background spacecraft (a low Earth orbit, a Moon transfer, an escape) that the
// manager moves along their orbits all the while.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "tests/game/flight/FlightFixture.h"

namespace orvanta {
namespace {

// The hash of the state at the end. When a change alters the simulation on purpose, put the new
// value here and say in the commit message that the simulation changed and why.
constexpr uint64_t kExpectedHash = 0x0efd2585142c5c3bull;
constexpr int kRigidSteps = 200;  // at normal speed, after the driver's 2 s start
constexpr int kWarpSteps = 200;   // then at warp level 4 (100x)
constexpr int kWarpLevel = 4;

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

uint64_t RunFixedScene() {
    engine::Random::Global().Seed(11);
    test::FlightScene f(MakePartsCatalogue(false));
    engine::GameObject& root = f.Launch("Sky Hopper", "Kourou");
    HiddenSpacecraftsManager& background = *f.objects.hidden;
    const CelestialBody& earth = f.Body("Earth");
    struct Start {
        engine::DoubleVector3 position, velocity;
    };
    const double r = earth.OceanRadius + 200000.0;
    const Start starts[] = {{{r, 0.0, 0.0}, {0.0, 0.0, test::CircularSpeed(earth, r)}},
                            {{0.0, r, 0.0}, {10800.0, 0.0, 500.0}},
                            {{-r, 0.0, 1.0e6}, {0.0, 12000.0, -3000.0}}};
    int32_t id = 10;
    for (const Start& s : starts)
        background.Add(test::FlightScene::Record(id++, "Earth", "Orbit", s.position, s.velocity), false);
    const std::vector<SpaceCrafts> recordsAtStart = background.AllSpacecrafts;
    const double earthAnomalyAtStart = earth.OE.EccentricAnomaly;

    f.Start();
    f.Step(kRigidSteps);
    EXPECT_EQ(RocketManagement::PhysicsRegime, RocketManagement::PhysicsRegimeTypes::Rigid);
    RocketManagement& driver = *f.objects.driver;
    driver.smD.value = kWarpLevel;
    driver.ChangeSimulationTime(0);
    f.Step(kWarpSteps);

    // The scene did what it is for: the vehicle stands on its pad, the driver warped, the planets
    // and the background spacecraft moved.
    const PartGravity& vehicle = *root.GetComponent<PartGravity>();
    EXPECT_EQ(vehicle.state, "Landed");
    EXPECT_EQ(RocketManagement::SimulationTime, 100.0f);
    EXPECT_EQ(RocketManagement::PhysicsRegime, RocketManagement::PhysicsRegimeTypes::Internal);
    EXPECT_NE(earth.OE.EccentricAnomaly, earthAnomalyAtStart);
    EXPECT_EQ(background.AllSpacecrafts.size(), recordsAtStart.size());
    for (size_t i = 0; i < recordsAtStart.size() && i < background.AllSpacecrafts.size(); ++i)
        EXPECT_GT((background.AllSpacecrafts[i].position - recordsAtStart[i].position).magnitude(), 1000.0) << i;

    StateHash hash;
    hash.Add(vehicle.position);
    hash.Add(vehicle.totalVelocity);
    hash.Add(vehicle.fixVelocity);
    hash.Add(root.transform().position());
    hash.Add(root.transform().rotation());
    if (const engine::Rigidbody* body = root.GetComponent<engine::Rigidbody>()) {
        hash.Add(body->velocity());
        hash.Add(body->angularVelocity());
    }
    for (engine::Transform* part : root.transform().children()) {
        hash.Add(part->position());
        hash.Add(part->rotation());
    }
    for (const char* name : {"Earth", "Moon", "Mars"}) {
        const CelestialBody& planet = f.Body(name);
        hash.Add(planet.localPosition);
        hash.Add(planet.localVelocity);
        hash.Add(planet.OE.EccentricAnomaly);
        hash.Add(planet.transform().position());
    }
    for (size_t i = 0; i < background.AllSpacecrafts.size(); ++i) {
        hash.Add(background.AllSpacecrafts[i].position);
        hash.Add(background.AllSpacecrafts[i].velocity);
        hash.Add(background.AllSpacecraftsPhysicsTimer[i]);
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
