// A docking in orbit on the real binary, played from tests/e2e/scripts/docking.txt: the example
// docking pair is launched one after the other, each put on a low orbit of the home planet with
// `orvanta-tool world place` (the target before the chaser's launch clears the pad), the chaser
// 30 m behind the target and nose to nose with it. The script chooses the target on the map,
// taps the chaser's docking port for docking control and pushes it forward; the ports meet and
// dock, and the saved world holds one spacecraft with the parts of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "tests/e2e/PlayOnPad.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::test::CommandResult;

engine::Json ReadJson(const fs::path& file) {
    const auto text = engine::ReadTextFile(file);
    if (!text) {
        ADD_FAILURE() << text.error();
        return {};
    }
    auto json = engine::ParseJson(text.value(), file.string());
    if (!json) ADD_FAILURE() << json.error();
    return json ? json.value() : engine::Json();
}

// How many parts of each name a design holds.
std::map<std::string, int> PartNames(const engine::Json& design) {
    std::map<std::string, int> names;
    for (const engine::Json& part : design["Parts"]) ++names[part["name"].get<std::string>()];
    return names;
}

TEST(Docking, TheChaserFlownIntoTheTargetDocksAndTheWorldHoldsOneSpacecraftWithThePartsOfBoth) {
    engine::test::TempDir dir;
    const fs::path data = dir / "docking";
    const std::string tool = std::string(ORVANTA_TOOL) + " ";
    const std::string at = " --data-dir " + data.string();
    auto run = [&](const std::string& arguments) {
        const CommandResult result = engine::test::RunCommand(tool + arguments + at);
        EXPECT_EQ(result.exitCode, 0) << arguments << "\n" << result.output;
        return result;
    };
    ASSERT_EQ(engine::test::LaunchOnPad(data, "Docking Target").exitCode, 0);
    run("world place 1 --altitude 150000 --facing retrograde");
    ASSERT_EQ(engine::test::LaunchOnPad(data, "Docking Chaser").exitCode, 0);
    run("world place 2 --behind 1 --distance 30");
    const fs::path world = data / "Worlds/DefaultWorld/World.info";
    ASSERT_EQ(ReadJson(world)["spacecrafts"].size(), 2u) << "the target in orbit stayed when the chaser was launched";

    const CommandResult game = engine::test::PlayScript(data, "docking.txt", "--fixed-dt 0.05 --seed 4 --frames 600");
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(game.output.find("event skipped"), std::string::npos) << "every control was on screen\n" << game.output;
    EXPECT_NE(game.output.find("finished in frame"), std::string::npos) << game.output;

    const engine::Json saved = ReadJson(world);
    ASSERT_EQ(saved["spacecrafts"].size(), 1u) << saved.dump(2);
    const engine::Json& craft = saved["spacecrafts"][0];
    EXPECT_EQ(craft["id"], 2) << "the chaser took the target in";
    EXPECT_EQ(saved["rocket_focused_id"], 2);
    EXPECT_EQ(craft["state"], "Orbit");
    const engine::Json& tags = craft["accomplishments"];
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "dock"), 1) << tags;

    // The design copy: the parts of both designs, each id once, the two ports docked to each other.
    const fs::path shipped = fs::path(ORVANTA_SOURCE_ASSETS) / "Rockets/Saves";
    std::map<std::string, int> expected = PartNames(ReadJson(shipped / "Docking Chaser.build"));
    for (const auto& [name, count] : PartNames(ReadJson(shipped / "Docking Target.build"))) expected[name] += count;
    const engine::Json copy = ReadJson(data / "Worlds/DefaultWorld/SpaceCrafts/2.build");
    EXPECT_EQ(PartNames(copy), expected);
    std::set<int> ids;
    std::vector<const engine::Json*> ports;
    for (const engine::Json& part : copy["Parts"]) {
        EXPECT_TRUE(ids.insert(part["id"].get<int>()).second) << "id " << part["id"] << " twice";
        if (part["name"] == "Docking Port") ports.push_back(&part);
    }
    ASSERT_EQ(ports.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const engine::Json& port = *ports[static_cast<size_t>(i)];
        const engine::Json& other = *ports[static_cast<size_t>(1 - i)];
        EXPECT_EQ(port["state"], 1) << "docked";
        const engine::Json& links = port["id_connected"];
        EXPECT_NE(std::find(links.begin(), links.end(), other["id"]), links.end()) << "joined to the other port";
    }
}

}  // namespace
