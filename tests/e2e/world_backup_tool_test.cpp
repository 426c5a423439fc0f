// orvanta-tool world backups / world restore on a world whose saves kept their earlier versions.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "game/world/WorldBackups.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::CommandResult;

// The tests run the real command-line tool as a child process and judge it by its exit code, its
// output and the files it leaves behind. The fixture saves four versions of one world into a
// temporary folder before each test, so three earlier versions lie in the backup folder with known
// contents. Listing is checked against those contents, restoring by reading the files back, and
// refused commands by finding the current world unchanged.
CommandResult Tool(const std::string& arguments) {
    return engine::test::RunCommand(std::string(ORVANTA_TOOL) + " " + arguments);
}

// The text depends on the count alone, so a saved file can be recognised later by comparing it
// with a fresh call. WorldWith(2) holds {"id": 1}, {"id": 2} in its list.
std::string WorldWith(int spacecraft) {
    std::string list;
    for (int id = 1; id <= spacecraft; ++id) list += std::string(id > 1 ? ", " : "") + "{\"id\": " + std::to_string(id) + "}";
    return "{\"name\": \"DefaultWorld\", \"spacecrafts\": [" + list + "], \"planets\": []}";
}

class WorldBackupTool : public ::testing::Test {
protected:
    // Each write pushes the file before it into the backups. After the four writes the current
    // file is WorldWith(3), backup 1 the truncated text, backup 2 WorldWith(2) and backup 3
    // WorldWith(1).
    void SetUp() override {
        ASSERT_TRUE(engine::EnsureDirectory(info.parent_path()));
        for (const std::string& version : versions)
            ASSERT_TRUE(engine::WriteFileKeepingBackups(info, version, orvanta::WorldBackupFolder(info),
                                                        orvanta::kWorldBackupsKept));
    }
    std::string Data() const { return " --data-dir " + dir.path().string(); }

    engine::test::TempDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in declaration
    // order.
    const std::filesystem::path info = orvanta::WorldInfoPath("DefaultWorld", dir.path());
    // Saved in this order: the last is the current file.
    const std::vector<std::string> versions = {WorldWith(1), WorldWith(2), "{\"spacecrafts\": [", WorldWith(3)};
};

TEST_F(WorldBackupTool, ListsTheBackupsNewestFirstWithTimeSizeAndSpacecraft) {
    const CommandResult run = Tool("world backups" + Data());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto json = engine::ParseJson(run.output, "output");
    ASSERT_TRUE(json) << run.output;
    const engine::Json& backups = json.value()["backups"];
    ASSERT_EQ(backups.size(), 3u) << run.output;
    const engine::Json expectedCounts[] = {nullptr, 2, 1};  // the truncated save is not a world
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(backups[i]["index"], i + 1);
        // Backup 1 is the newest, so the order of versions is reversed: i = 0 gives versions[2],
        // the truncated save, and i = 2 gives versions[0].
        EXPECT_EQ(backups[i]["size"], versions[2 - i].size());
        EXPECT_EQ(backups[i]["spacecraft"], expectedCounts[i]) << run.output;
        // The time is that of the test run, so only its shape can be checked.
        EXPECT_TRUE(std::regex_match(backups[i]["time"].get<std::string>(),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    }
    EXPECT_EQ(json.value()["file"], info.string());
}

TEST_F(WorldBackupTool, RestoreBringsOneBackAndKeepsTheCurrentWorld) {
    const CommandResult run = Tool("world restore 2" + Data());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(engine::ReadTextFile(info).value(), WorldWith(2));
    const auto folder = orvanta::WorldBackupFolder(info);
    // The replaced world becomes backup 1 and pushes the others up by one, so the restored
    // version, still kept, is now number 3 instead of 2.
    EXPECT_EQ(engine::ReadTextFile(engine::BackupPath(info, folder, 1)).value(), WorldWith(3));
    EXPECT_EQ(engine::ReadTextFile(engine::BackupPath(info, folder, 3)).value(), WorldWith(2));

    // And back again: the world before the restore is backup 1 now.
    ASSERT_EQ(Tool("world restore 1" + Data()).exitCode, 0);
    EXPECT_EQ(engine::ReadTextFile(info).value(), WorldWith(3));
}

TEST_F(WorldBackupTool, BadArgumentsAndMissingBackupsChangeNothing) {
    struct Case {
        std::string arguments;
        int exitCode;
        const char* says;
    };
    // Exit code 2 means the arguments were refused, 1 that a well-formed command failed. Number 4
    // is within 1 to 5, but only three backups exist, so it gives 1.
    const Case cases[] = {
        {"world", 2, "usage: orvanta-tool world"},
        {"world restore" + Data(), 2, "usage"},
        {"world restore 6" + Data(), 2, "N must be 1 to 5, got '6'"},
        {"world restore two" + Data(), 2, "N must be 1 to 5"},
        {"world backups --colour" + Data(), 2, "usage"},
        {"world restore 4" + Data(), 1, "World.info.4: cannot open: No such file or directory"},
        {"world restore 1 --world Elsewhere" + Data(), 1, "Elsewhere/Backups/World.info.1"},
    };
    for (const Case& c : cases) {
        const CommandResult run = Tool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_EQ(engine::ReadTextFile(info).value(), WorldWith(3));
    }
    // Listing a world that has no backups succeeds with an empty list, while restoring from it
    // above fails.
    const CommandResult none = Tool("world backups --world Elsewhere" + Data());
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_NE(none.output.find("\"backups\": []"), std::string::npos) << none.output;
}

}  // namespace
