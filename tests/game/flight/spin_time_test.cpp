// Scenery spin: an object with SpinTime turns about its own axis by speed x frame time x the
// simulation-time factor each frame, so after N frames of dt at warp W it has turned
// speed x dt x W x N degrees, and it stands still while the game is paused.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/SpinTime.h"

namespace orvanta {
namespace {

using engine::Quaternion;
using engine::Vector3;

struct Spin {
    const char* what;
    Vector3 axis;
    float speed;  // degrees per simulated second
    float warp;   // the simulation-time factor
    double dt;    // s a frame
    int frames;
};

// clang-format off
const Spin kSpins[] = {
    {"a second at the normal rate",            {0.0f, 1.0f, 0.0f}, 1.0f,     1.0f,     0.02, 50},
    {"five seconds at 3x, backwards",          {0.0f, 1.0f, 0.0f}, -2.0f,    3.0f,     0.05, 100},
    {"a planet's day, 40 s at 1000x",         {0.0f, 1.0f, 0.0f}, 0.013212f, 1000.0f, 0.1,  400},
    {"about a tilted axis at 10x",             {0.6f, 0.8f, 0.0f}, 4.5f,     10.0f,    0.1,  30},
    {"paused",                                 {0.0f, 1.0f, 0.0f}, 30.0f,    0.0f,     0.1,  20},
};
// clang-format on

void PrintTo(const Spin& spin, std::ostream* out) { *out << spin.what; }

class SpinTimeTest : public ::testing::TestWithParam<Spin> {
protected:
    void TearDown() override { RocketManagement::SimulationTime = 0.0f; }
};

TEST_P(SpinTimeTest, TurnsBySpeedTimesFrameTimeTimesTheWarpEachFrame) {
    const Spin& spin = GetParam();
    engine::World world;
    engine::GameObject& scenery = world.CreateGameObject("Scenery");
    const Quaternion start = Quaternion::Euler(20.0f, 35.0f, 10.0f);
    scenery.transform().setRotation(start);
    SpinTime& spinner = scenery.AddComponent<SpinTime>();
    spinner.axis = spin.axis;
    spinner.speed = spin.speed;
    RocketManagement::SimulationTime = spin.warp;
    for (int i = 0; i < spin.frames; ++i) world.Step(spin.dt);

    const double degrees = spin.speed * spin.dt * spin.warp * spin.frames;
    // Turned in its own frame: the start rotation, then about the axis.
    const Quaternion expected = start * Quaternion::AngleAxis(static_cast<float>(degrees), spin.axis);
    EXPECT_LT(Quaternion::Angle(scenery.transform().rotation(), expected), 0.05f) << spin.what << ": " << degrees << " degrees";
    // The axis itself stays where it points.
    const Vector3 axisBefore = start * spin.axis, axisAfter = scenery.transform().rotation() * spin.axis;
    EXPECT_LT((axisAfter - axisBefore).magnitude(), 1e-3f) << spin.what;
}

INSTANTIATE_TEST_SUITE_P(Spins, SpinTimeTest, ::testing::ValuesIn(kSpins));

}  // namespace
}  // namespace orvanta
