// The real orvanta binary, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::CommandResult;

// Starts the game as a separate process and judges it by its exit code, its printed output and the
// logs it leaves in a temporary data root. The arguments are appended as they stand, so a path
// with spaces would need quoting by the caller.
CommandResult RunGame(const std::string& arguments) {
    return engine::test::RunCommand(std::string(ORVANTA_EXE) + " " + arguments);
}

TEST(RunGame, HeadlessRunOfAFixedNumberOfFramesEndsCleanlyAndWritesItsLog) {
    engine::test::TempDir data;
    const CommandResult run = RunGame("--headless --frames 120 --fixed-dt 0.02 --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream log(data / "Logs" / "orvanta.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Orvanta stopped after 120 frames"), std::string::npos) << text.str();

    // The second start keeps the first run's log as the previous one.
    EXPECT_EQ(RunGame("--headless --frames 1 --data-dir " + data.path().string()).exitCode, 0);
    // Depends on both runs sharing one data root: in a fresh one the second start would find no
    // earlier log to keep.
    EXPECT_TRUE(std::filesystem::exists(data / "Logs" / "orvanta.prev.log"));
}

TEST(RunGame, VersionHelpAndBadOptions) {
    const CommandResult version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Compares the whole output, so even one extra printed line fails the test.
    EXPECT_EQ(version.output, std::string("orvanta ") + ORVANTA_VERSION + "\n");
    EXPECT_EQ(RunGame("--help").exitCode, 0);

    const CommandResult unknown = RunGame("--warp 9");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.output, "orvanta: unknown option '--warp' (see --help)\n");
    // A value that is no number ends with the same code 2 as an unknown option, and so does an
    // unknown scene below.
    EXPECT_EQ(RunGame("--headless --frames many").exitCode, 2);
    engine::test::TempDir data;
    EXPECT_EQ(RunGame("--headless --frames 1 --scene Nowhere --data-dir " + data.path().string()).exitCode, 2);
}

}  // namespace
