// orvanta-tool sky from the command line: a picture of a named view and its sunlight as JSON, and
// the refusals of values it cannot use.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Png.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::CommandResult;

// Runs the tool's sky command as a separate process and checks its exit code and printed text. A
// table of bad arguments must each end with exit code 2 and a message that names the cause. The
// eclipse test draws a small picture into a temporary directory, then checks the printed sunlight
// values and the size of the PNG.
CommandResult Sky(const std::string& arguments) {
    return engine::test::RunCommand(std::string(ORVANTA_TOOL) + " sky " + arguments);
}

TEST(SkyToolTest, ValuesItCannotUseAreRefusedWithTheirReason) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    const Case cases[] = {
        {"--view dusk --out x.png", "--view dusk: not one of pad-noon, pad-sunset, limb-sunrise, eclipse, sea"},
        {"--sun low --out x.png", "--sun low: not a finite number"},
        {"--altitude -5 --out x.png", "--altitude -5"},
        {"--view sea", "--out FILE is needed"},
        {"--out", "option --out needs a value"},
    };
    for (const Case& c : cases) {
        const CommandResult run = Sky(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST(SkyToolTest, AnEclipseIsPicturedWithTheSunHiddenAndOnlyTheShadowsLayersLit) {
    engine::test::TempDir dir;
    const std::string png = (dir.path() / "eclipse.png").string();
    const CommandResult run = Sky("--view eclipse --width 160 --height 90 --out '" + png + "'");
    // Both the exit code and the message must match before the test is skipped; an exit code of 1
    // for another reason still fails below.
    if (run.exitCode == 1 && run.output.find("no offscreen OpenGL context") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL context on this machine";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The JSON is matched as printed text, so the space after the colon and the hexadecimal form
    // of the mask count too.
    EXPECT_NE(run.output.find("\"sun_visible\": false"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"culling_mask\": \"0x21000\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"flare_elements\": 0"), std::string::npos) << run.output;
    const auto picture = engine::ReadPng(png);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture.value().width, 160);
    EXPECT_EQ(picture.value().height, 90);
}

}  // namespace
