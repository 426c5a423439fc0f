// orvanta-tool as a player, a modder or a script runs it: output, exit codes, errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Json.h"
#include "tests/support/RunCommand.h"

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

}  // namespace
