// Screenshots of the real orvanta binary: the last frame of an offscreen run as a PNG file.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Png.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::CommandResult;

// Starts the built game as a separate process and judges it by exit code, printed text and the PNG
// file it leaves. Both tests give the run a temporary directory for its data and its picture. The
// offscreen test reads the picture back and checks its size, opacity and variety of colours, and
// is skipped where no OpenGL context can be had. The headless test expects a failure that leaves
// no file.
CommandResult Orvanta(const std::string& arguments) {
    return engine::test::RunCommand(std::string(ORVANTA_EXE) + " " + arguments);
}

TEST(Screenshot, AnOffscreenRunWritesTheTitleSceneAsAFullSizePng) {
    engine::test::TempDir dir;
    const auto shot = dir / "shot.png";
    const CommandResult run = Orvanta("--offscreen --frames 30 --fixed-dt 0.02 --data-dir " + (dir / "data").string() +
                            " --screenshot " + shot.string());
    // Tested before the exit code, so a machine without an OpenGL context skips the test instead
    // of failing it.
    if (run.output.find("null mode") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL context on this machine:\n" << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Screenshot written to " + shot.string()), std::string::npos) << run.output;
    auto image = engine::ReadPng(shot);
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ(image.value().width, 1280);
    EXPECT_EQ(image.value().height, 720);
    // A picture, not a cleared screen: many different colours, every pixel opaque.
    std::array<bool, 4096> seen{};
    int colours = 0;
    const auto& px = image.value().rgba;
    for (size_t i = 0; i < px.size(); i += 4) {
        ASSERT_EQ(px[i + 3], 255);
        // Four bits of each channel pack into an index below 4096: (200, 100, 50) gives 12, 6 and
        // 3, so 12 * 256 + 6 * 16 + 3 = 3171.
        const int key = (px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | px[i + 2] >> 4;
        if (!seen[static_cast<size_t>(key)]) seen[static_cast<size_t>(key)] = true, ++colours;
    }
    EXPECT_GT(colours, 40);
}

TEST(Screenshot, AHeadlessRunSaysTheScreenshotWasNotWrittenAndFails) {
    engine::test::TempDir dir;
    const auto shot = dir / "shot.png";
    const CommandResult run = Orvanta("--headless --frames 2 --data-dir " + (dir / "data").string() + " --screenshot " + shot.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Screenshot not written to " + shot.string()), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_EQ(Orvanta("--screenshot").exitCode, 2);  // the option needs a file name
}

}  // namespace
