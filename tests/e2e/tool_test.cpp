// orvanta-tool as a player, a modder or a script runs it: output, exit codes, errors.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "engine/platform/JsonDocument.h"
#include "engine/platform/Files.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::CommandResult;

CommandResult Tool(const std::string& arguments) {
    return engine::test::RunCommand(std::string(ORVANTA_TOOL) + " " + arguments);
}

struct ToolCase {
    const char* arguments;
    int exitCode;
    const char* outputContains;
};

class ToolCommands : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolCommands, ExitWithTheirDocumentedCodes) {
    const ToolCase& c = GetParam();
    const CommandResult run = Tool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.outputContains), std::string::npos) << c.arguments << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolCommands,
    ::testing::Values(ToolCase{"--help", 0, "orbit"}, ToolCase{"", 2, "Usage"}, ToolCase{"warp", 2, "unknown command"},
                      ToolCase{"translations check", 0, "each with a text in all 12 languages"},
                      ToolCase{"translate --lang french window.close", 0, "Fermer"},
                      ToolCase{"translate --lang klingon window.close", 2, "unknown language"},
                      ToolCase{"orbit kepler --M 1 --e 0.5", 0, "EccentricAnomaly"},
                      ToolCase{"orbit kepler --M one --e 0.5", 2, "orvanta-tool orbit"},
                      ToolCase{"orbit bodies", 0, "Earth"},
                      ToolCase{"design info /nonexistent/craft.build", 1, "/nonexistent/craft.build"},
                      ToolCase{"design info /dev/zero", 1, "/dev/zero: cannot read: not a regular file"},
                      ToolCase{"catalogue", 0, "Fuel Tank"}));

TEST(ToolCommands, OrbitElementsOfACircularOrbitAreConsistentJson) {
    // A circular orbit of radius 7e6 m about a body with mu 4e14: speed sqrt(mu / r).
    const CommandResult run = Tool("orbit elements --r 7000000,0,0 --v 0,0,7559.289460184544 --mu 4e14");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto parsed = engine::ParseJson(run.output, "orbit elements");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_NEAR(parsed.value()["Eccentricity"].get<double>(), 0.0, 1e-6);
    EXPECT_NEAR(parsed.value()["SemiMajorAxis"].get<double>(), 7e6, 1.0);
}

// A design with its parts pasted twice, the second time as an empty list: normalising keeps the
// parts and warns about the key; writing onto a device is refused and leaves the device alone.
TEST(ToolCommands, DesignNormaliseKeepsTheFirstOfARepeatedKeyAndWritesOnlyFiles) {
    engine::test::TempDir dir;
    const std::string example = std::string(ORVANTA_SOURCE_ASSETS) + "/Rockets/Saves/Sky Hopper.build";
    std::string text = engine::ReadTextFile(example).value();
    text.insert(text.rfind('}'), ",\n  \"Parts\": []\n");
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "pasted.build", text));

    const CommandResult run = Tool("design normalise '" + (dir / "pasted.build").string() + "' '" +
                                   (dir / "out.build").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("duplicate key \"Parts\""), std::string::npos) << run.output;
    ASSERT_EQ(Tool("design normalise '" + example + "' '" + (dir / "example.build").string() + "'").exitCode, 0);
    const std::string out = engine::ReadTextFile(dir / "out.build").value();
    EXPECT_NE(out.find("\"Parts\": [\n"), std::string::npos) << out;
    EXPECT_EQ(out, engine::ReadTextFile(dir / "example.build").value());

    struct stat before {};
    ASSERT_EQ(stat("/dev/full", &before), 0);
    const CommandResult full = Tool("design normalise '" + example + "' /dev/full");
    EXPECT_EQ(full.exitCode, 1) << full.output;
    EXPECT_NE(full.output.find("/dev/full: cannot replace: not a regular file but a character device"),
              std::string::npos)
        << full.output;
    struct stat after {};
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}

}  // namespace
