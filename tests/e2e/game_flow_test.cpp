// A player's first session on the real binary, played from a script: the first-run pop-ups, the
// planner, an example design launched from a chosen site, a setting changed, back to the title.
// The world file, its mission and the settings profile then hold what the player did.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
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

const char* const kFirstSession = R"(# the splash stands for 3 seconds
wait 70
click WelcomeStartButton
wait 10
click QualityOkButton
wait 5
click SettingsButton
wait 10
click FrameRateOption1
wait 2
click ApplyButton
wait 2
click UI/SettingsScreen/Panel/BackButton
wait 5
click PlayButton
wait 20
click DesignsButton
wait 5
click "Sky Hopper.build"
wait 5
click LaunchDesignButton
wait 5
click Kourou
wait 5
click LaunchButton
wait 120
quit
)";

TEST(GameFlow, AFirstSessionLaunchesAnExampleDesignFromTheChosenSiteAndKeepsTheSettings) {
    engine::test::TempDir dir;
    const auto script = dir / "session.txt";
    std::ofstream(script) << kFirstSession;
    const engine::test::CommandResult run = engine::test::RunCommand(
        "LC_ALL=en_US.UTF-8 " + std::string(ORVANTA_EXE) + " --headless --fixed-dt 0.05 --seed 3 --frames 2000 --data-dir " +
        (dir / "data").string() + " --input-script " + script.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("is on screen; event skipped"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Input script " + script.string() + " finished"), std::string::npos) << run.output;
    // The launch wrote the world and opened the flight scene, which saved the world on quitting.
    EXPECT_NE(run.output.find("Launch: spacecraft 1 (Sky Hopper) stands at Kourou; opening \"Launch\""), std::string::npos)
        << run.output;

    const auto world = ReadJson(dir / "data/Worlds/DefaultWorld/World.info");
    ASSERT_TRUE(world) << world.error();
    const auto& w = world.value();
    EXPECT_EQ(w["rocket_focused_id"], 1);
    EXPECT_EQ(w["lastGeneratedRocketName"], "Sky Hopper");
    EXPECT_EQ(w["lastGeneratedRocketLaunchLocation"], "Kourou");
    EXPECT_EQ(w["lastGeneratedRocketIsPersistent"], false);
    EXPECT_EQ(w["missionInt"], 0);
    ASSERT_EQ(w["spacecrafts"].size(), 1u);
    EXPECT_EQ(w["spacecrafts"][0]["build_name"], "Sky Hopper");
    EXPECT_EQ(w["spacecrafts"][0]["reference_planet"], "Earth");
    EXPECT_EQ(w["spacecrafts"][0]["state"], "Landed");
    EXPECT_EQ(w["spacecrafts"][0]["throttle"], 8);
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
