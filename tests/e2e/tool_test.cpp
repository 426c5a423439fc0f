// orvanta-tool as a player, a modder or a script runs it: output, exit codes, errors.
#include <gtest/gtest.h>

#include <cmath>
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
                      // Values a 32-bit float cannot hold, which the game's orbit maths takes mu and t in.
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 1e40 --t 10", 2, "--mu 1e40"},
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 1e-50 --t 10", 2, "--mu 1e-50"},
                      ToolCase{"orbit elements --r 7e5,0,0 --v 0,3000,0 --mu 1e-40", 2, "--mu 1e-40"},
                      ToolCase{"orbit elements --r 7e5,0,0 --v 0,3000,0 --mu -4e14", 2, "--mu -4e14"},
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 4e12 --t 1e39", 2, "--t 1e39"},
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 4e12 --t -1e39", 2, "--t -1e39"},
                      ToolCase{"orbit propagate --r 7e5,nan,0 --v 0,3000,0 --mu 4e12 --t 10", 2, "--r 7e5,nan,0"},
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,1e400,0 --mu 4e12 --t 10", 2, "--v 0,1e400,0"},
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

// The refusal is one line that names the option, the value and the reason; nothing goes to stdout.
TEST(ToolCommands, OrbitRefusesAFloatOutOfRangeInOneLine) {
    // Standard error alone: the subshell sends it where standard output was and drops the latter.
    const CommandResult run = engine::test::RunCommand(
        std::string("(") + ORVANTA_TOOL + " orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 1e40 --t 10 2>&1 >/dev/null)");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "orvanta-tool orbit: --mu 1e40: beyond the range of a 32-bit float (at most 3.40282e+38)\n");
}

// The solvers near a parabola, through the tool: an anomaly that satisfies Kepler's equation, and a
// standing vehicle that falls straight down (t = sqrt(r0^3 / (2 mu)) (sqrt(x (1 - x)) + acos(sqrt(x)))
// with x = r / r0 = 1/2 at t = sqrt(r0^3 / (2 mu)) (1/2 + pi/4)).
TEST(ToolCommands, OrbitSolvesNearAParabola) {
    const CommandResult kepler = Tool("orbit kepler --M 0.18356 --e 0.975");
    ASSERT_EQ(kepler.exitCode, 0) << kepler.output;
    auto solved = engine::ParseJson(kepler.output, "orbit kepler");
    ASSERT_TRUE(solved.ok()) << solved.error();
    const double anomaly = solved.value()["EccentricAnomaly"].get<double>();
    EXPECT_NEAR(anomaly, 1.0084, 1e-4);
    EXPECT_NEAR(anomaly - 0.975 * std::sin(anomaly), 0.18356, 1e-12);

    const double r0 = 8e5, mu = 4e12;
    const double t = std::sqrt(r0 * r0 * r0 / (2.0 * mu)) * (0.5 + std::atan(1.0));
    const CommandResult fall = Tool("orbit propagate --r 800000,0,0 --v 0,0,0 --mu 4e12 --t " + std::to_string(t));
    ASSERT_EQ(fall.exitCode, 0) << fall.output;
    auto state = engine::ParseJson(fall.output, "orbit propagate");
    ASSERT_TRUE(state.ok()) << state.error();
    // Scene frame: x along the fall; t was rounded to a float and to the digits printed.
    EXPECT_NEAR(state.value()["position"]["x"].get<double>(), r0 / 2.0, 1.0) << fall.output;
    EXPECT_NEAR(state.value()["velocity"]["x"].get<double>(), -std::sqrt(2.0 * mu / r0), 1e-2) << fall.output;
}

}  // namespace
