// A player's first session on the real binary, offscreen, played from the script
// tests/e2e/scripts/full_loop.txt: the first-run pop-ups, a setting changed, the planner, an
// example design launched from a chosen site, a flight ended from the pause menu after 30 s on the
// pad, its report, ground control, back to the title. The world file, its mission and the
// settings profile then hold what the player did.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

engine::Result<engine::Json> ReadJson(const std::filesystem::path& path) {
    const auto text = engine::ReadTextFile(path);
    if (!text) return engine::Error{text.error()};
    return engine::ParseJson(text.value(), path.string());
}

TEST(GameFlow, AFirstSessionFliesAnExampleDesignFromTheChosenSiteEndsTheFlightAndKeepsTheSettings) {
    engine::test::TempDir dir;
    const std::filesystem::path script = std::filesystem::path(ORVANTA_SOURCE_ASSETS) / ".." / "tests" / "e2e" / "scripts" / "full_loop.txt";
    // Three rendering threads: the machine is shared with the rest of the suite.
    const engine::test::CommandResult run = engine::test::RunCommand(
        "LC_ALL=en_US.UTF-8 LP_NUM_THREADS=3 " + std::string(ORVANTA_EXE) + " --offscreen --fixed-dt 0.05 --seed 3 --frames 3000 --data-dir " +
        (dir / "data").string() + " --input-script '" + script.string() + "'");
    if (run.output.find("null mode") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL context on this machine:\n" << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("is on screen; event skipped"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Input script " + script.string() + " finished"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Launch: spacecraft 1 (Sky Hopper) stands at Kourou; opening \"Launch\""), std::string::npos)
        << run.output;
    // The scenes in the order the player went through them, and the report of the ended flight:
    // Sky Hopper stood on its pad, so the first mission (reach space) is not fulfilled.
    size_t at = 0;
    for (const char* scene : {"MenuScene", "Planner", "Launch", "Planner", "MenuScene"}) {
        at = run.output.find("Scene \"" + std::string(scene) + "\" opened", at);
        ASSERT_NE(at, std::string::npos) << scene << "\n" << run.output;
        ++at;
    }
    EXPECT_NE(run.output.find("Flight report: end of flight, mission 1: window.failedmission"), std::string::npos)
        << run.output;

    const auto world = ReadJson(dir / "data/Worlds/DefaultWorld/World.info");
    ASSERT_TRUE(world) << world.error();
    const auto& w = world.value();
    // The ended flight left the world; the rest was saved with it (every planet's phase).
    EXPECT_EQ(w["rocket_focused_id"], -1);
    EXPECT_EQ(w["lastGeneratedRocketName"], "Sky Hopper");
    EXPECT_EQ(w["lastGeneratedRocketLaunchLocation"], "Kourou");
    EXPECT_EQ(w["lastGeneratedRocketIsPersistent"], false);
    EXPECT_EQ(w["missionInt"], 0);
    EXPECT_TRUE(w["spacecrafts"].empty()) << w;
    EXPECT_FALSE(w["planets"].empty());
    // Its design copy stays.
    EXPECT_TRUE(std::filesystem::exists(dir / "data/Worlds/DefaultWorld/SpaceCrafts/1.build"));

    const auto settings = ReadJson(dir / "data/GameSettings/SettingsProfile.txt");
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(settings.value()["language"], "english");
    EXPECT_EQ(settings.value()["runtime_fps"], 1);
    EXPECT_EQ(settings.value()["graphics_qualitylevel"], 3);  // the quality pop-up's slider stands at 0.6
    EXPECT_NE(run.output.find("Settings: first run"), std::string::npos);
    const auto log = engine::ReadTextFile(dir / "data/Logs/orvanta.log");
    ASSERT_TRUE(log);
    EXPECT_EQ(log.value().find("Error"), std::string::npos) << log.value();
}

}  // namespace
