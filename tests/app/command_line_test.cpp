// The orvanta command line: every option, its values and its errors.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace orvanta {
namespace {

// Mixes both ways of giving a value, as the next argument (--frames 120) and after an equals sign
// (--fixed-dt=0.02), so support for just one of them would fail.
TEST(CommandLine, AcceptsEveryOptionWithSeparateOrInlineValues) {
    const auto parsed = ParseCommandLine({"--headless", "--frames", "120", "--fixed-dt=0.02", "--data-dir", "/tmp/o",
                                          "--scene", "Planner", "--seed=7", "--screenshot", "shot.png",
                                          "--input-script=play.txt", "--record-input", "played.txt"});
    // Stops the test at a parse error, because the option checks below mean nothing for a rejected
    // line.
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.graphics, GraphicsMode::Headless);
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_DOUBLE_EQ(parsed.options.fixedDt.value(), 0.02);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/o");
    EXPECT_EQ(parsed.options.scene, "Planner");
    EXPECT_EQ(parsed.options.seed, 7u);
    EXPECT_EQ(parsed.options.screenshot, "shot.png");
    EXPECT_EQ(parsed.options.inputScript, "play.txt");
    EXPECT_EQ(parsed.options.recordInput, "played.txt");
    // The graphics modes share one field, so the default and --offscreen each need a command line
    // of their own.
    EXPECT_EQ(ParseCommandLine({}).options.graphics, GraphicsMode::Windowed);
    EXPECT_EQ(ParseCommandLine({"--offscreen"}).options.graphics, GraphicsMode::Offscreen);
}

// One rejected command line with its complete message, not just a fragment of it.
struct BadLine {
    std::vector<std::string> args;
    const char* expectedError;
};

class CommandLineErrors : public ::testing::TestWithParam<BadLine> {};

// The message is compared in full, so any change of wording in the parser must be repeated in the
// cases below.
TEST_P(CommandLineErrors, GiveOneLineNamingTheProblem) {
    const auto parsed = ParseCommandLine(GetParam().args);
    EXPECT_EQ(parsed.error, GetParam().expectedError);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
}

// "12x" checks that trailing characters are not dropped to give 12. "nan" matters because it
// compares false with both bounds, so a test for values outside the range would let it through.
// "--frames" alone has no value, while "--data-dir=" has an empty one, and the two get different
// messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(BadLine{{"--fly"}, "unknown option '--fly' (see --help)"},
                      BadLine{{"-h"}, "unknown option '-h' (see --help)"},
                      BadLine{{"--frames"}, "--frames needs a value N"},
                      BadLine{{"--frames", "ten"}, "--frames expects a whole number of frames, 0 or more, got 'ten'"},
                      BadLine{{"--frames", "-1"}, "--frames expects a whole number of frames, 0 or more, got '-1'"},
                      BadLine{{"--frames", "12x"}, "--frames expects a whole number of frames, 0 or more, got '12x'"},
                      BadLine{{"--fixed-dt", "0"}, "--fixed-dt expects seconds between 0 and 1, for example 0.02, got '0'"},
                      BadLine{{"--fixed-dt", "nan"},
                              "--fixed-dt expects seconds between 0 and 1, for example 0.02, got 'nan'"},
                      BadLine{{"--seed", "-3"}, "--seed expects a whole number, 0 or more, got '-3'"},
                      BadLine{{"--data-dir="}, "--data-dir expects a folder, got ''"},
                      BadLine{{"--record-input="}, "--record-input expects a file name, got ''"},
                      BadLine{{"--headless=yes"}, "--headless takes no value"}));

// The list is kept by hand: a new option is checked only once it is added here, with its
// placeholder.
TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = HelpText();
    for (const char* option : {"--help", "--version", "--headless", "--offscreen", "--frames N", "--fixed-dt S",
                               "--data-dir DIR", "--scene NAME", "--seed N", "--screenshot FILE",
                               "--input-script FILE", "--record-input FILE"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace orvanta
