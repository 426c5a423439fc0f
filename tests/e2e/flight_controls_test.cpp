// The flight controls on the real binary, played from tests/e2e/scripts/flight_controls.txt: an
// example orbiter launched onto its pad gets full throttle from the keyboard, its pointing modes
// are switched by their buttons and the first stage is fired by the stage button. The world then
// holds the throttle and the fired part's state.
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

engine::Result<engine::Json> ReadJson(const fs::path& path) {
    const auto text = engine::ReadTextFile(path);
    if (!text) return engine::Error{text.error()};
    return engine::ParseJson(text.value(), path.string());
}

TEST(FlightControls, ThrottleKeyPointingButtonsAndStageButtonReachTheWorld) {
    engine::test::TempDir dir;
    const fs::path data = dir / "data";
    const auto run = engine::test::PlayOnPad(data, "Orbiter Two", "flight_controls.txt", "--fixed-dt 0.05 --seed 3 --frames 400");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("event skipped"), std::string::npos) << "every control was on screen\n" << run.output;
    EXPECT_NE(run.output.find("finished in frame"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Unknown pointing mode"), std::string::npos) << run.output;

    const auto world = ReadJson(data / "Worlds/DefaultWorld/World.info");
    ASSERT_TRUE(world) << world.error();
    ASSERT_GE(world.value()["spacecrafts"].size(), 1u);
    EXPECT_EQ(world.value()["spacecrafts"][0]["id"], 1);
    EXPECT_EQ(world.value()["spacecrafts"][0]["throttle"], 100) << "z gives full throttle";

    // The stages fire from the bottom: the lower engine first.
    const auto copy = ReadJson(data / "Worlds/DefaultWorld/SpaceCrafts/1.build");
    ASSERT_TRUE(copy) << copy.error();
    std::vector<std::string> fired;
    for (const auto& part : copy.value()["Parts"])
        if (part["state"] != 0) fired.push_back(part["name"].get<std::string>());
    EXPECT_EQ(fired, (std::vector<std::string>{"Engine Large"}));
}

}  // namespace
