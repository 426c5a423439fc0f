// The planet surface views of the real binary, offscreen: the terrain is drawn under the sky.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/platform/Png.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

struct View {
    const char* scene;
    bool green;  // the ground below is mostly green land
};

class SurfaceViews : public ::testing::TestWithParam<View> {};

TEST_P(SurfaceViews, DrawTheGroundBelowAndTheSkyAbove) {
    engine::test::TempDir dir;
    const auto shot = dir / "shot.png";
    const engine::test::CommandResult run = engine::test::RunCommand(
        std::string(ORVANTA_EXE) + " --offscreen --scene " + GetParam().scene + " --frames 100 --fixed-dt 0.02 --data-dir " +
        (dir / "data").string() + " --screenshot " + shot.string());
    if (run.output.find("null mode") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL context on this machine:\n" << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
    auto image = engine::ReadPng(shot);
    ASSERT_TRUE(image.ok()) << image.error();
    const engine::Image& picture = image.value();
    using Rgb = std::array<uint8_t, 3>;
    auto pixel = [&](int x, int row) {
        const uint8_t* p = &picture.rgba[(static_cast<std::size_t>(row) * picture.width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    // The top rows are one colour of sky or space; the middle of the bottom quarter is ground of many
    // shades (the planet's limb may cross the corners).
    const Rgb sky = pixel(0, 0);
    for (int x = 0; x < picture.width; x += 64) EXPECT_EQ(pixel(x, 2), sky) << x;
    std::array<bool, 4096> seen{};
    int shades = 0, greenish = 0, total = 0;
    for (int row = picture.height * 3 / 4; row < picture.height; row += 3)
        for (int x = picture.width / 4; x < picture.width * 3 / 4; x += 3) {
            const Rgb p = pixel(x, row);
            const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4;
            if (!seen[static_cast<std::size_t>(key)]) seen[static_cast<std::size_t>(key)] = true, ++shades;
            greenish += p[1] > p[0] && p[1] > p[2];
            ++total;
            EXPECT_NE(p, sky);
        }
    EXPECT_GT(shades, 8);
    if (GetParam().green) {
        EXPECT_GT(greenish, total / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, SurfaceViews,
                         ::testing::Values(View{"SurfaceLow", true}, View{"SurfaceHigh", true}, View{"SurfaceMoon", false}),
                         [](const auto& tested) { return std::string(tested.param.scene); });

}  // namespace
