// orvanta-tool node on a world with a spacecraft in a low circular orbit: a planned prograde burn
// written into the focused spacecraft's record and its planned apoapsis against vis-viva, the node
// read back and cleared, and the inputs that are refused with nothing written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "game/content/SolarSystem.h"
#include "game/orbits/CelestialBody.h"
#include "game/world/WorldFile.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using engine::test::CommandResult;

// Builds the game's own solar system in a throwaway engine world and takes Earth's mu from it, so
// the orbit formulas below work with the game's value and not a copied constant.
double EarthMu() {
    engine::World world;
    BuildGameSolarSystem(world);
    return static_cast<double>(world.Find("Earth")->GetComponent<CelestialBody>()->mu());
}

// Each test gets its own data folder holding one world: spacecraft 4, focused and in orbit, and
// spacecraft 5, landed. The constructor body uses data, mu and r, which are ready by then because
// members are initialised first, in the order they are declared; data needs dir before it.
class NodeTool : public ::testing::Test {
protected:
    NodeTool() {
        World w;
        w.rocket_focused_id = 4;
        SpaceCrafts craft;
        craft.id = 4;
        craft.build_name = "Lunar Probe";
        craft.reference_planet = "Earth";
        craft.state = "Orbit";
        craft.position = {0.0, 0.0, -r};
        // A speed of sqrt(mu / r) at right angles to the position makes the orbit circular, so
        // before any burn both apsides equal r.
        craft.velocity = {std::sqrt(mu / r), 0.0, 0.0};
        SpaceCrafts parked = craft;
        parked.id = 5;
        parked.state = "Landed";
        w.spacecrafts = {craft, parked};
        EXPECT_TRUE(WorldFile::Write(worldInfo(), w));
    }

    // Drops stderr, so the output is only what the tool prints on stdout and can be parsed by
    // Json. The subshell passes on the tool's exit code.
    CommandResult Out(const std::string& arguments) const {
        return engine::test::RunCommand("(" + std::string(ORVANTA_TOOL) + " node " + arguments + " --data-dir '" +
                                        data.string() + "' 2>/dev/null)");
    }
    // For the refusals, whose reasons are looked for in the output.
    CommandResult Run(const std::string& arguments) const {
        return engine::test::RunCommand(std::string(ORVANTA_TOOL) + " node " + arguments + " --data-dir '" + data.string() + "'");
    }
    engine::Json Json(const CommandResult& run) const {
        auto parsed = engine::ParseJson(run.output, "tool output");
        EXPECT_TRUE(parsed.ok()) << run.output;
        return parsed.ok() ? parsed.value() : engine::Json();
    }
    fs::path worldInfo() const { return data / "Worlds" / "DefaultWorld" / "World.info"; }
    World ReadBack() const { return WorldFile::Read(worldInfo()).world; }

    engine::test::TempDir dir;
    fs::path data = dir / "Orvanta";
    double mu = EarthMu();
    // 737100 m from the planet's centre, which is 100 km up.
    double r = 637100.0 + 100000.0;
};

TEST_F(NodeTool, APlannedProgradeBurnRaisesTheApoapsisAsVisVivaSaysAndIsKeptInTheRecord) {
    const CommandResult set = Out("set --in 600 --prograde 900.5 --normal 0 --radial 0");
    // The message is evaluated only on failure; it runs the command again through Run because Out
    // threw the error text away.
    ASSERT_EQ(set.exitCode, 0) << Run("set --in 600 --prograde 900.5").output;
    const engine::Json out = Json(set);
    EXPECT_EQ(out["spacecraft"], 4);
    EXPECT_EQ(out["node"]["seconds_to_node"], 600.0);
    EXPECT_EQ(out["node"]["prograde"], 900.5);
    EXPECT_NEAR(out["node"]["delta_v"].get<double>(), 900.5, 1e-9);
    const double v = std::sqrt(mu / r) + 900.5;
    // Vis-viva, v² = mu (2/r - 1/a), solved for a. The burn point stays as the periapsis, so the
    // apoapsis is 2a - r; with no burn v² = mu/r gives a = r and an apoapsis of r. This holds only
    // while v is below escape speed, so a much larger burn would break the check.
    const double a = 1.0 / (2.0 / r - v * v / mu);
    EXPECT_NEAR(out["planned"]["apoapsis"].get<double>() / (2.0 * a - r), 1.0, 1e-6);
    // The ratios make the tolerance relative: 1e-6 of 737100 m is about 0.7 m.
    EXPECT_NEAR(out["planned"]["periapsis"].get<double>() / r, 1.0, 1e-6);
    EXPECT_NEAR(out["orbit"]["apoapsis"].get<double>() / r, 1.0, 1e-6);

    const World saved = ReadBack();
    ASSERT_TRUE(saved.spacecrafts[0].maneuver.has_value());
    EXPECT_EQ(saved.spacecrafts[0].maneuver->prograde, 900.5);
    // Only the focused spacecraft's record may change.
    EXPECT_FALSE(saved.spacecrafts[1].maneuver.has_value());

    const engine::Json info = Json(Out("info"));
    // Exact equality: the node must come back from the file without losing digits, and the plan
    // worked out from it must match.
    EXPECT_EQ(info["node"], out["node"]);
    EXPECT_EQ(info["planned"], out["planned"]);

    const CommandResult cleared = Out("clear");
    ASSERT_EQ(cleared.exitCode, 0);
    EXPECT_TRUE(Json(cleared)["node"].is_null());
    EXPECT_FALSE(ReadBack().spacecrafts[0].maneuver.has_value());
}

TEST_F(NodeTool, BadInputIsRefusedWithItsReasonAndNothingIsWritten) {
    const std::string before = engine::ReadTextFile(worldInfo()).value();
    struct Case {
        const char* arguments;
        int exitCode;
        const char* says;
    };
    // Exit code 2 marks a command line that is refused; the refusals further down, which depend on
    // the world, give 1.
    const Case cases[] = {
        {"", 2, "say set, clear or info"},
        {"launch", 2, "unknown action launch"},
        {"set --prograde 10", 2, "set needs --in and --prograde"},
        {"set --in soon --prograde 10", 2, "--in takes a finite number of seconds, not \"soon\""},
        {"set --in 60 --prograde inf", 2, "--prograde takes a finite number of m/s"},
        {"set --in 60 --prograde 10 --sideways 3", 2, "unknown option --sideways"},
        {"info --in 60", 2, "--in goes with set only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(engine::ReadTextFile(worldInfo()).value(), before);
    }

    // A landed focus cannot plan a burn; without a world there is nothing to plan on.
    World landed = ReadBack();
    landed.rocket_focused_id = 5;
    ASSERT_TRUE(WorldFile::Write(worldInfo(), landed));
    // Taken again after the focus moved, since the earlier text no longer matches the file.
    const std::string landedText = engine::ReadTextFile(worldInfo()).value();
    const CommandResult onGround = Run("set --in 60 --prograde 10");
    EXPECT_EQ(onGround.exitCode, 1);
    EXPECT_NE(onGround.output.find("is not on an orbit (Landed)"), std::string::npos) << onGround.output;
    EXPECT_EQ(engine::ReadTextFile(worldInfo()).value(), landedText);
    fs::remove_all(data / "Worlds");
    const CommandResult none = Run("info");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.output.find("there is no world"), std::string::npos) << none.output;
    // Asking for info must not create a world.
    EXPECT_FALSE(fs::exists(worldInfo()));
}

}  // namespace
}  // namespace orvanta
