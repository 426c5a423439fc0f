// A landing under a parachute on the real binary, played from tests/e2e/scripts/parachute_landing.txt:
// the example return probe is launched onto its pad, the world is edited to hold it 2 km
// above the pad at rest, and the script opens its canopy. The game's own landing line in the log
// gives the touchdown speed, and the saved world holds the probe intact on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "tests/e2e/PlayOnPad.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double kDropHeight = 2000.0;  // m above the pad

TEST(ParachuteLanding, TheReturnProbeComesDownUnderItsCanopyBelowTenMetresASecondAndIntact) {
    engine::test::TempDir dir;
    const auto data = dir / "drop";
    const auto launch = engine::test::LaunchOnPad(data, "Return Probe");
    ASSERT_EQ(launch.exitCode, 0) << launch.output;

    // Lift the launched probe straight up from its pad, at rest.
    const auto worldFile = data / "Worlds/DefaultWorld/World.info";
    auto text = engine::ReadTextFile(worldFile);
    ASSERT_TRUE(text) << text.error();
    auto parsed = engine::ParseJson(text.value(), "World.info");
    ASSERT_TRUE(parsed) << text.value();
    engine::Json world = parsed.value();
    ASSERT_EQ(world["spacecrafts"].size(), 1u) << text.value();
    engine::Json& craft = world["spacecrafts"][0];
    engine::Json& position = craft["position"];
    const double x = position["x"], y = position["y"], z = position["z"];
    const double padRadius = std::sqrt(x * x + y * y + z * z);
    const double scale = (padRadius + kDropHeight) / padRadius;
    position = {{"x", x * scale}, {"y", y * scale}, {"z", z * scale}};
    craft["state"] = "Suborbit";
    ASSERT_TRUE(engine::WriteFileAtomic(worldFile, world.dump(2)));

    const auto run = engine::test::PlayScript(data, "parachute_landing.txt", "--fixed-dt 0.1 --seed 5 --frames 4200");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("event skipped"), std::string::npos) << "the stage button was on screen\n" << run.output;
    EXPECT_EQ(run.output.find("cantdeployparachute"), std::string::npos) << run.output;

    // The landing line: the speed against the ground and the parts still on the vehicle.
    std::smatch landing;
    const std::regex line("touched down at ([0-9.]+) m/s on Earth with ([0-9]+) parts");
    ASSERT_TRUE(std::regex_search(run.output, landing, line)) << "the probe landed\n" << run.output;
    const double touchdown = std::stod(landing[1].str());
    EXPECT_LT(touchdown, 10.0) << run.output;
    EXPECT_GT(touchdown, 2.0) << "it came down under the canopy, not lowered gently\n" << run.output;
    EXPECT_EQ(landing[2].str(), "2") << "probe and parachute both intact";

    text = engine::ReadTextFile(worldFile);
    ASSERT_TRUE(text) << text.error();
    parsed = engine::ParseJson(text.value(), "World.info");
    ASSERT_TRUE(parsed) << text.value();
    const engine::Json& saved = parsed.value()["spacecrafts"];
    ASSERT_EQ(saved.size(), 1u) << text.value();
    EXPECT_EQ(saved[0]["state"], "Landed") << text.value();
    EXPECT_EQ(saved[0]["accomplishments"], engine::Json::array({"land_Earth"})) << text.value();
    const engine::Json& at = saved[0]["position"];
    const double radius = std::hypot(at["x"].get<double>(), at["y"].get<double>(), at["z"].get<double>());
    EXPECT_NEAR(radius, padRadius, 20.0) << "back on the ground by the pad";
}

}  // namespace
