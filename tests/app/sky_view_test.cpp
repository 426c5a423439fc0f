// Pictures of the home planet's sky and sea, rendered offscreen from the standard views of
// orvanta-tool sky: the colours that make each one look like the real thing, and what the sunlight
// made of it. Skipped where no offscreen OpenGL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/SkyView.h"
#include "engine/core/World.h"
#include "engine/platform/Png.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSettings.h"
#include "game/flight/RocketManagement.h"
#include "game/scenes/GameWiring.h"

namespace orvanta {
namespace {

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class SkyPicture {
public:
    explicit SkyPicture(const char* view, bool sky = true) {
        WireGameLayers();
        engine::GraphicsSettings settings;
        settings.mode = engine::GraphicsMode::Offscreen;
        settings.width = 320;
        settings.height = 180;
        engine::Graphics graphics(settings);
        if (graphics.mode() != engine::GraphicsMode::Offscreen) return;
        const engine::Color ambient = engine::RenderSettings::ambientLight;
        {
            engine::World world;
            world.AddSubsystem(graphics);
            SkyViewSettings s;
            EXPECT_TRUE(NamedSkyView(view, s)) << view;
            s.sky = sky;
            BuildSkyView(world, s);
            for (int i = 0; i < 3; ++i) world.Step(0.02);
            state = ReadSkyView(world);
            image = graphics.ReadScreen();
            world.RemoveSubsystem(graphics);
        }
        engine::RenderSettings::ambientLight = ambient;
        RocketManagement::RocketFocused = nullptr;
        RocketManagement::NearestPlanet = nullptr;
        RocketManagement::sunVisibility = true;
        drawn = image.width == 320;
    }
    // (x, y) in pixels from the top left.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }

    bool drawn = false;
    engine::Image image;
    SkyViewState state;
};

#define SKIP_WITHOUT_PICTURE(p) \
    if (!(p).drawn) GTEST_SKIP() << "no offscreen OpenGL context on this machine"

TEST(SkyPictureTest, AtNoonThePadHasABlueSkyPalerTowardsTheHorizon) {
    SkyPicture p("pad-noon");
    SKIP_WITHOUT_PICTURE(p);
    const Rgb high = p.At(160, 5), low = p.At(40, 105);
    EXPECT_GT(high.b, high.r + 40);
    EXPECT_GT(high.b, high.g + 25);
    EXPECT_GT(low.sum(), high.sum() + 100);  // the horizon is paler
    EXPECT_GT(low.b, low.r);
    EXPECT_TRUE(p.state.sunVisible);
    EXPECT_EQ(p.state.cullingMask, 0x23400u);
    EXPECT_TRUE(p.state.seaShown);
}

// The sky's smooth gradient is dithered: no steps of more than a few levels from row to row, and
// along a row neighbouring pixels mostly differ by a level instead of forming bands of one colour.
TEST(SkyPictureTest, TheSkyIsDitheredInsteadOfBanded) {
    SkyPicture p("pad-noon");
    SKIP_WITHOUT_PICTURE(p);
    int differing = 0, pairs = 0, longestBand = 0;
    for (int y = 5; y < 90; ++y) {
        EXPECT_LE(std::abs(p.At(200, y).b - p.At(200, y + 1).b), 4) << y;
        int band = 1;
        for (int x = 0; x + 1 < 320; ++x, ++pairs) {
            const Rgb a = p.At(x, y), b = p.At(x + 1, y);
            const bool same = a.r == b.r && a.g == b.g && a.b == b.b;
            band = same ? band + 1 : 1;
            longestBand = std::max(longestBand, band);
            differing += !same;
        }
    }
    EXPECT_GT(differing, pairs / 2);
    EXPECT_LT(longestBand, 30);
}

TEST(SkyPictureTest, AtSunsetTheHorizonBySunIsOrangeUnderABlueSky) {
    SkyPicture p("pad-sunset");
    SKIP_WITHOUT_PICTURE(p);
    const Rgb byTheSun = p.At(100, 104), high = p.At(160, 5);
    EXPECT_GT(byTheSun.r, byTheSun.g + 30);
    EXPECT_GT(byTheSun.g, byTheSun.b + 20);
    EXPECT_GT(high.b, high.r + 20);
    EXPECT_GT(p.state.flareElements, 0);
    EXPECT_NEAR(p.state.lightColor.g, 0.55f, 0.01f);  // the light itself is the sunset's
}

TEST(SkyPictureTest, FromOrbitAtSunriseTheLimbGlowsUnderBlackSpace) {
    SkyPicture p("limb-sunrise");
    SKIP_WITHOUT_PICTURE(p);
    for (const int x : {5, 160, 315}) EXPECT_LT(p.At(x, 5).sum(), 10) << x;
    int brightestLimb = 0;
    for (int y = 100; y < 175; ++y) brightestLimb = std::max(brightestLimb, p.At(80, y).sum());
    EXPECT_GT(brightestLimb, 200);  // a thin lit ring far from the sun too
    EXPECT_LT(p.At(160, 170).sum(), 60);  // the night side below
    EXPECT_TRUE(p.state.sunVisible);
}

TEST(SkyPictureTest, InTheShadowOfTheNightSideOnlyTheRingOfAirIsLit) {
    SkyPicture p("eclipse");
    SKIP_WITHOUT_PICTURE(p);
    EXPECT_FALSE(p.state.sunVisible);
    EXPECT_EQ(p.state.cullingMask, 0x21000u);
    EXPECT_EQ(p.state.flareElements, 0);
    int ring = 0;
    for (int y = 90; y < 125; ++y) ring = std::max(ring, p.At(160, y).sum());
    EXPECT_GT(ring, 400);
    EXPECT_LT(p.At(160, 160).sum(), 30);
    EXPECT_LT(p.At(10, 5).sum(), 10);
}

TEST(SkyPictureTest, FromFiveHundredMetresTheSeaIsDeepBlueWithTheSunsGlintOnIt) {
    SkyPicture p("sea");
    SKIP_WITHOUT_PICTURE(p);
    const Rgb below = p.At(40, 160);
    EXPECT_GT(below.b, below.r + 15);
    EXPECT_LT(below.sum(), 300);
    int glint = 0;
    for (int y = 90; y < 180; ++y)
        for (int x = 140; x < 180; ++x) glint = std::max(glint, p.At(x, y).sum());
    EXPECT_GT(glint, 600);
    EXPECT_TRUE(p.state.seaShown);
}

TEST(SkyPictureTest, WithoutTheAirTheSkyIsBlack) {
    SkyPicture p("pad-noon", false);
    SKIP_WITHOUT_PICTURE(p);
    EXPECT_LT(p.At(160, 5).sum(), 10);
    EXPECT_FALSE(p.state.seaShown);
}

}  // namespace
}  // namespace orvanta
