// The height maps: the shipped picture of every body with a solid surface, and the maps drawn by
// the generator repeating across both edges, with a plain at each launch site's height.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "engine/platform/Paths.h"
#include "engine/platform/Png.h"
#include "game/content/SolarSystem.h"
#include "game/surface/HeightMapGenerator.h"
#include "game/surface/PlanetSurfaces.h"
#include "game/surface/TerrainFF.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;

// The sea level of a body with seas (m from its centre).
std::optional<double> SeaRadius(const SurfaceDefinition& surface) {
    const BodyDefinition* body = FindDefinition(SolarSystemBodies(), surface.body);
    if (!body) return std::nullopt;
    return body->oceanRadius;
}

int Grey(const engine::Image& image, int x, int row) { return image.rgba[(static_cast<std::size_t>(row) * image.width + x) * 4]; }

TEST(ShippedHeightMaps, EveryBodyWithGroundHasAGreyMapOfModestSize) {
    for (const SurfaceDefinition& surface : SurfaceTable()) {
        SCOPED_TRACE(surface.body);
        EXPECT_NE(FindDefinition(SolarSystemBodies(), surface.body), nullptr);
        const std::filesystem::path path = HeightMapPath(engine::Paths::ShippedDataDir(), surface.body);
        engine::Result<engine::Image> image = engine::ReadPng(path);
        ASSERT_TRUE(image) << image.error();
        EXPECT_EQ(image.value().width, 1024);
        EXPECT_EQ(image.value().height, 512);
        EXPECT_LT(std::filesystem::file_size(path), 600u * 1024u);
        const engine::Image& map = image.value();
        for (std::size_t i = 0; i < map.rgba.size(); i += 4 * 997) {
            EXPECT_EQ(map.rgba[i], map.rgba[i + 1]);
            EXPECT_EQ(map.rgba[i], map.rgba[i + 2]);
        }
    }
    // The sun and the gas giant have no ground.
    EXPECT_EQ(FindSurface("the Sun"), nullptr);
    EXPECT_EQ(FindSurface("Jupiter"), nullptr);
}

class GeneratedMap : public ::testing::TestWithParam<const SurfaceDefinition*> {};

TEST_P(GeneratedMap, RepeatsAcrossItsEdgesAndMeetsAtThePoles) {
    const SurfaceDefinition& surface = *GetParam();
    const int w = 256, h = 128;
    const engine::Image map = GenerateHeightMap(surface, w, h);
    ASSERT_EQ(map.rgba.size(), static_cast<std::size_t>(w * h * 4));
    // Across the left and right edges the ground changes no more than between any two columns.
    double largestStep = 0.0, edgeStep = 0.0;
    for (int row = 0; row < h; ++row) {
        for (int x = 1; x < w; ++x) largestStep = std::max(largestStep, std::fabs(Grey(map, x, row) - Grey(map, x - 1, row) + 0.0));
        edgeStep = std::max(edgeStep, std::fabs(Grey(map, 0, row) - Grey(map, w - 1, row) + 0.0));
    }
    EXPECT_LE(edgeStep, largestStep);
    // The top and bottom rows (the two poles) hold one value.
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(Grey(map, x, 0), Grey(map, 0, h - 1));
        EXPECT_EQ(Grey(map, x, h - 1), Grey(map, 0, h - 1));
    }
}

TEST_P(GeneratedMap, HoldsALevelPlainAtTheHeightOfEachLaunchSite) {
    const SurfaceDefinition& surface = *GetParam();
    const int w = 1024, h = 512;
    const engine::Image image = GenerateHeightMap(surface, w, h);
    const HeightMap map(image);
    auto sample = [&](const DoubleVector3& d) {
        const double lon = std::atan2(d.z, d.x), lat = std::asin(d.y);
        return TerrainFF::newGetPixel((lon / (2 * std::numbers::pi) + 0.5) * w, (lat / std::numbers::pi + 0.5) * h, map);
    };
    for (const FlatSpot& site : LaunchSiteSpots(surface)) {
        // The map value that the noise shades, on average, to the site's height; the plain may
        // stand a little higher (the terrain brings the pad itself down to the site).
        const double shading = 1.0 - surface.nScale / 2.0;
        const double value = sample(site.direction);
        EXPECT_GE(value, site.height / shading - 1.0 / 255.0);
        EXPECT_LE(value, (site.height + 0.02) / shading);
        // Level for a kilometre around.
        const DoubleVector3 east = DoubleVector3::Cross({0, 1, 0}, site.direction).normalized();
        const DoubleVector3 north = DoubleVector3::Cross(site.direction, east);
        const double angle = 1000.0 / surface.planetSize;
        for (const DoubleVector3& along : {east, north, -east, -north})
            EXPECT_NEAR(sample(site.direction * std::cos(angle) + along * std::sin(angle)), value, 1.0 / 255.0);
        if (surface.look.seas) {
            // Wherever the noise shades it darkest, the plain stays above the sea.
            const double sea = RelativeHeight(surface, *SeaRadius(surface));
            EXPECT_GT(value * (1.0 - surface.nScale * 0.75), sea);
        }
    }
}

std::vector<const SurfaceDefinition*> Surfaces() {
    std::vector<const SurfaceDefinition*> out;
    for (const SurfaceDefinition& s : SurfaceTable()) out.push_back(&s);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryBody, GeneratedMap, ::testing::ValuesIn(Surfaces()),
                         [](const auto& tested) { return std::string(tested.param->body); });

}  // namespace
}  // namespace orvanta
