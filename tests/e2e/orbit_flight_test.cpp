// The flight to orbit on the real binary, played from tests/e2e/scripts/orbit_flight.txt: the
// two-stage example orbiter is launched, throttled up, turned by the level-flight heading, staged
// and carried by time warp to its apoapsis, where the upper stage puts it on an orbit above the
// air. The same script played twice writes the same world, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "tests/e2e/PlayOnPad.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr double kEarthRadius = 637100.0;            // m
constexpr double kEarthAirTop = 637000.0 + 25000.0;  // m from the centre: sea level plus the air

struct Flight {
    std::string output;
    std::string worldText;
    engine::Json world;
    engine::Json copy;  // the spacecraft's design copy
};

Flight FlyToOrbit(const fs::path& data) {
    Flight flight;
    const auto run = engine::test::PlayOnPad(data, "Orbiter Two", "orbit_flight.txt", "--fixed-dt 0.1 --seed 3 --frames 4000");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    flight.output = run.output;
    const auto text = engine::ReadTextFile(data / "Worlds/DefaultWorld/World.info");
    if (!text) {
        ADD_FAILURE() << text.error();
        return flight;
    }
    flight.worldText = text.value();
    if (auto world = engine::ParseJson(flight.worldText, "World.info")) flight.world = world.value();
    if (const auto copy = engine::ReadTextFile(data / "Worlds/DefaultWorld/SpaceCrafts/1.build"))
        if (auto json = engine::ParseJson(copy.value(), "1.build")) flight.copy = json.value();
    return flight;
}

TEST(OrbitFlight, TheExampleOrbiterReachesAStableOrbitTheSameWayEveryTime) {
    engine::test::TempDir dir;
    const Flight first = FlyToOrbit(dir / "first");
    EXPECT_EQ(first.output.find("event skipped"), std::string::npos) << "every control was on screen\n" << first.output;
    EXPECT_NE(first.output.find("finished in frame"), std::string::npos) << first.output;

    ASSERT_TRUE(first.world.is_object()) << first.worldText;
    const engine::Json& spacecrafts = first.world["spacecrafts"];
    ASSERT_EQ(spacecrafts.size(), 1u) << "the spent first stage fell back into the sea\n" << first.worldText;
    const engine::Json& craft = spacecrafts[0];
    EXPECT_EQ(craft["id"], 1);
    EXPECT_EQ(first.world["rocket_focused_id"], 1);
    EXPECT_EQ(craft["state"], "Orbit");
    EXPECT_EQ(craft["accomplishments"], engine::Json::array({"reach_space", "stable_orbit"}));
    // Both apsides beyond the air, the orbit closed around Earth.
    EXPECT_GT(craft["perigee"].get<double>(), kEarthAirTop);
    EXPECT_GE(craft["apogee"].get<double>(), craft["perigee"].get<double>());
    EXPECT_LT(craft["apogee"].get<double>(), 3.0 * kEarthRadius);

    // What is left is the upper stage with its tank burnt dry; the first stage's parts went with
    // the separation.
    ASSERT_TRUE(first.copy.is_object());
    std::vector<std::string> parts;
    for (const auto& part : first.copy["Parts"]) {
        parts.push_back(part["name"].get<std::string>());
        for (const auto& fluid : part["fluid"]) EXPECT_LT(fluid["volume"].get<double>(), 1e-3) << "burnt";
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"Capsule", "Parachute", "Separator", "Fuel Tank", "Engine Small"}));

    const Flight second = FlyToOrbit(dir / "second");
    EXPECT_EQ(second.worldText, first.worldText) << "the same script gives the same world";
}

}  // namespace
