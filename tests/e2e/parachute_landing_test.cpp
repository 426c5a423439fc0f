// Landings under a parachute on the real binary. The example return probe is launched onto its
// pad, the world is edited to hold it high above the pad (at rest, or already falling), and a
// script of tests/e2e/scripts opens its canopy with the stage button. The game's own lines in the
// log give the heights the canopy was refused and opened at and the touchdown speed, and the saved
// world holds the probe intact on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "tests/e2e/PlayOnPad.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Drop {
    const char* name;
    double height;     // m above the pad
    double fallSpeed;  // m/s, straight down
    const char* script;
    const char* options;
    int refusals;  // stage presses the game refuses ("too high") before the one that opens the canopy
};

void PrintTo(const Drop& drop, std::ostream* out) { *out << drop.name; }

// clang-format off
const Drop kDrops[] = {
    // From 2 km at rest: the canopy opens at once.
    {"FromTwoKilometres", 2000.0, 0.0, "parachute_landing.txt", "--fixed-dt 0.1 --seed 5 --frames 4200", 0},
    // From 20 km, already falling: pressed at about 6 km the game refuses the canopy and keeps it in
    // the stage list; pressed again at about 1.5 km it opens.
    {"FromTwentyKilometres", 20000.0, 120.0, "parachute_drop_20km.txt", "--fixed-dt 0.1 --seed 5 --frames 4200", 1},
};
// clang-format on

fs::path WorldFile(const fs::path& data) { return data / "Worlds/DefaultWorld/World.info"; }

engine::Json ReadWorld(const fs::path& data) {
    const auto text = engine::ReadTextFile(WorldFile(data));
    if (!text) {
        ADD_FAILURE() << text.error();
        return {};
    }
    auto parsed = engine::ParseJson(text.value(), "World.info");
    if (!parsed) {
        ADD_FAILURE() << text.value();
        return {};
    }
    return parsed.value();
}

double Length(const engine::Json& v) { return std::hypot(v["x"].get<double>(), v["y"].get<double>(), v["z"].get<double>()); }

// Moves the world's one spacecraft straight up from its pad by `height`, falling at `fallSpeed`, in
// "Suborbit"; returns the pad's distance from the planet's centre (0 when the world is not as launched).
double LiftAbovePad(const fs::path& data, double height, double fallSpeed) {
    engine::Json world = ReadWorld(data);
    if (!world.is_object() || world["spacecrafts"].size() != 1u) {
        ADD_FAILURE() << "one launched spacecraft\n" << world.dump(2);
        return 0.0;
    }
    engine::Json& craft = world["spacecrafts"][0];
    engine::Json& position = craft["position"];
    const double padRadius = Length(position);
    const double up[3] = {position["x"].get<double>() / padRadius, position["y"].get<double>() / padRadius,
                          position["z"].get<double>() / padRadius};
    const double r = padRadius + height;
    position = {{"x", up[0] * r}, {"y", up[1] * r}, {"z", up[2] * r}};
    craft["velocity"] = {{"x", -up[0] * fallSpeed}, {"y", -up[1] * fallSpeed}, {"z", -up[2] * fallSpeed}};
    craft["state"] = "Suborbit";
    EXPECT_TRUE(engine::WriteFileAtomic(WorldFile(data), world.dump(2)));
    return padRadius;
}

// The heights (m) of the game's log lines of one kind of parachute event.
std::vector<double> Heights(const std::string& output, const std::string& event) {
    std::vector<double> heights;
    const std::regex line("Parachute: \"[^\"]*\" " + event + " at (-?[0-9]+) m above Earth");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        heights.push_back(std::stod((*it)[1].str()));
    return heights;
}

class ParachuteLanding : public ::testing::TestWithParam<Drop> {};

TEST_P(ParachuteLanding, TheReturnProbeComesDownUnderItsCanopyBelowTenMetresASecondAndIntact) {
    const Drop& drop = GetParam();
    engine::test::TempDir dir;
    const auto data = dir / "drop";
    const auto launch = engine::test::LaunchOnPad(data, "Return Probe");
    ASSERT_EQ(launch.exitCode, 0) << launch.output;
    const double padRadius = LiftAbovePad(data, drop.height, drop.fallSpeed);
    ASSERT_GT(padRadius, 0.0);

    const auto run = engine::test::PlayScript(data, drop.script, drop.options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("event skipped"), std::string::npos) << "the stage button was on screen\n" << run.output;

    // Refused above 3 km (and the stage kept for the next press), opened below.
    const std::vector<double> refused = Heights(run.output, "not opened");
    ASSERT_EQ(refused.size(), static_cast<size_t>(drop.refusals)) << run.output;
    for (const double h : refused) EXPECT_GT(h, 3000.0) << run.output;
    if (drop.refusals > 0) {
        EXPECT_NE(run.output.find("(fadetext.cantdeployparachuteabove 3km)"), std::string::npos) << run.output;
    }
    const std::vector<double> opened = Heights(run.output, "opened");
    ASSERT_EQ(opened.size(), 1u) << run.output;
    EXPECT_LT(opened[0], 3000.0) << run.output;

    // The landing line: the speed against the ground and the parts still on the vehicle.
    std::smatch landing;
    const std::regex line("touched down at ([0-9.]+) m/s on Earth with ([0-9]+) parts");
    ASSERT_TRUE(std::regex_search(run.output, landing, line)) << "the probe landed\n" << run.output;
    const double touchdown = std::stod(landing[1].str());
    EXPECT_LT(touchdown, 10.0) << run.output;
    EXPECT_GT(touchdown, 2.0) << "it came down under the canopy, not lowered gently\n" << run.output;
    EXPECT_EQ(landing[2].str(), "2") << "probe and parachute both intact";

    const engine::Json world = ReadWorld(data);
    ASSERT_TRUE(world.is_object());
    const engine::Json& saved = world["spacecrafts"];
    ASSERT_EQ(saved.size(), 1u) << world.dump(2);
    EXPECT_EQ(saved[0]["state"], "Landed") << world.dump(2);
    EXPECT_EQ(saved[0]["accomplishments"], engine::Json::array({"land_Earth"})) << world.dump(2);
    EXPECT_NEAR(Length(saved[0]["position"]), padRadius, 20.0) << "back on the ground by the pad";
    // The spacecraft's design copy still holds the probe core and its parachute.
    const auto copy = engine::ReadTextFile(data / "Worlds/DefaultWorld/SpaceCrafts/1.build");
    ASSERT_TRUE(copy) << copy.error();
    const auto design = engine::ParseJson(copy.value(), "1.build");
    ASSERT_TRUE(design) << copy.value();
    std::vector<std::string> parts;
    for (const engine::Json& part : design.value()["Parts"]) parts.push_back(part["name"].get<std::string>());
    EXPECT_EQ(parts, (std::vector<std::string>{"Probe", "Parachute"})) << copy.value();
}

INSTANTIATE_TEST_SUITE_P(Drops, ParachuteLanding, ::testing::ValuesIn(kDrops),
                         [](const ::testing::TestParamInfo<Drop>& drop) { return std::string(drop.param.name); });

}  // namespace
