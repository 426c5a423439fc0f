// Every launch site of the home planet on the real binary at a low frame rate: a design launched
// there stands on its pad through the first seconds of the flight. The ground's collider is built
// a little every frame; at a few frames a second it once came too late at Tanegashima, and the
// rocket on its pad was lost to the soil.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "tests/e2e/PlayOnPad.h"
#include "tests/support/TempDir.h"

namespace {

class LaunchSites : public ::testing::TestWithParam<const char*> {};

TEST_P(LaunchSites, ARocketStandsOnItsPadThroughTheFirstSecondsAtTenFramesASecond) {
    engine::test::TempDir dir;
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data / "Rockets/Saves");
    std::filesystem::copy_file(std::filesystem::path(ORVANTA_SOURCE_ASSETS) / "Rockets/Saves/Sky Hopper.build",
                               data / "Rockets/Saves/Sky Hopper.build");
    const auto launch = engine::test::RunCommand(std::string(ORVANTA_TOOL) + " launch \"Sky Hopper\" --site " + GetParam() +
                                                 " --data-dir " + data.string());
    ASSERT_EQ(launch.exitCode, 0) << launch.output;
    const std::filesystem::path script = dir / "wait.txt";
    ASSERT_TRUE(engine::WriteFileAtomic(script, "wait 80\nquit\n").ok());
    const auto run = engine::test::RunCommand("LC_ALL=en_US.UTF-8 " + std::string(ORVANTA_EXE) +
                                              " --headless --fixed-dt 0.1 --seed 1 --scene Launch --data-dir " +
                                              data.string() + " --input-script " + script.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("was lost"), std::string::npos) << run.output;
    const auto text = engine::ReadTextFile(data / "Worlds/DefaultWorld/World.info");
    ASSERT_TRUE(text.ok());
    const engine::Json world = engine::ParseJson(text.value(), "World.info").value();
    ASSERT_EQ(world["spacecrafts"].size(), 1u) << text.value();
    EXPECT_EQ(world["spacecrafts"][0]["state"], "Landed");
}

INSTANTIATE_TEST_SUITE_P(HomePlanet, LaunchSites, ::testing::Values("Alcantara", "Kourou", "Baikonur", "Tanegashima"));

}  // namespace
