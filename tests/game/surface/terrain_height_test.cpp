// The height of the ground: simplex noise against a reference written the textbook way, the
// bilinear map sample, the weights of the noise, level ground around launch sites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <numbers>
#include <random>
#include <set>

#include "engine/core/World.h"
#include "game/surface/SimplexNoise.h"
#include "game/surface/TerrainFF.h"
#include "tests/game/surface/TerrainScene.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;

// Simplex noise as the textbook gives it, in double precision: the simplex's corners are found by
// ranking the offsets, each corner's gradient from the permutation table.
double ReferenceNoise(double x, double y, double z) {
    // The twelve directions from a cube's centre to its edge midpoints. Their order matters,
    // because the hash picks one by index and the noise under test has to pick the same one.
    static const int grad[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                    {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
    const auto& perm = SimplexNoise::Permutation();
    // The remainder of a negative number is negative in C++, so 256 is added before the second
    // one: -1 gives 255, a valid index.
    auto P = [&](int i) { return static_cast<int>(perm[((i % 256) + 256) % 256]); };
    const double in[3] = {x, y, z};
    const double skew = (x + y + z) / 3.0;
    int cell[3];
    double offset[3];
    for (int k = 0; k < 3; ++k) cell[k] = static_cast<int>(std::floor(in[k] + skew));
    // Undoes the skew for the cell's origin. Cell (1, 0, 0) has an unskew of 1/6 and so stands at
    // (5/6, -1/6, -1/6) in the input's space.
    const double unskew = (cell[0] + cell[1] + cell[2]) / 6.0;
    for (int k = 0; k < 3; ++k) offset[k] = in[k] - (cell[k] - unskew);
    // Axes in order of decreasing offset; the walk from (0,0,0) to (1,1,1) steps along them.
    int order[3] = {0, 1, 2};
    // Offsets (0.2, 0.5, 0.1) give the order y, x, z and so the corners (0,0,0), (0,1,0), (1,1,0),
    // (1,1,1). The stable sort settles ties in favour of the earlier axis.
    std::stable_sort(order, order + 3, [&](int a, int b) { return offset[a] > offset[b]; });
    int step[3] = {0, 0, 0};
    double sum = 0.0;
    for (int corner = 0; corner < 4; ++corner) {
        if (corner > 0) step[order[corner - 1]] = 1;
        double d[3];
        // Each step along an axis also moves the corner back by 1/6 on all three, so the last
        // corner, at (1,1,1), lies 0.5 from the first on every axis.
        for (int k = 0; k < 3; ++k) d[k] = offset[k] - step[k] + corner / 6.0;
        const double t = 0.6 - d[0] * d[0] - d[1] * d[1] - d[2] * d[2];
        // The fourth power below would turn a negative t positive again, so corners out of range
        // must be dropped here.
        if (t < 0) continue;
        // The hash is nested from z outwards to x. A sum can pass 255, which the wrap in P takes
        // care of.
        const int g = P(cell[0] + step[0] + P(cell[1] + step[1] + P(cell[2] + step[2]))) % 12;
        sum += t * t * t * t * (grad[g][0] * d[0] + grad[g][1] * d[1] + grad[g][2] * d[2]);
    }
    return 32.0 * sum;
}

TEST(SimplexNoise, MatchesTheTextbookConstruction) {
    std::mt19937 random(7);
    // The range spans zero so that cells with negative indices are covered too. The coordinates
    // are drawn as floats, which widen to double exactly, so both functions get the same point.
    std::uniform_real_distribution<float> coordinate(-60.0f, 60.0f);
    double largest = 0.0;
    for (int i = 0; i < 5000; ++i) {
        const float x = coordinate(random), y = coordinate(random), z = coordinate(random);
        const double n = SimplexNoise::Noise(x, y, z);
        EXPECT_NEAR(n, ReferenceNoise(x, y, z), 2e-4) << x << ", " << y << ", " << z;
        largest = std::max(largest, std::fabs(n));
        EXPECT_FLOAT_EQ(SimplexNoise::Noise01(x, y, z), (static_cast<float>(n) + 1.0f) / 2.0f);
    }
    EXPECT_LE(largest, 1.0);
    EXPECT_GT(largest, 0.6);  // it does reach out towards its bounds
}

TEST(SimplexNoise, IsZeroAtLatticePointsAndItsTableIsAPermutation) {
    // The coordinates (i, 2i, -3i) add up to zero, so the skew vanishes and the point is itself a
    // lattice corner. That corner's offset is zero, and the other three lie at squared distances
    // of 0.75 or more, beyond the 0.6 cutoff. Adding 1 to both sides matters because
    // EXPECT_FLOAT_EQ allows only a few units in the last place, which is next to nothing around
    // zero.
    for (int i = -3; i <= 3; ++i) EXPECT_FLOAT_EQ(SimplexNoise::Noise(static_cast<float>(i), 2.0f * i, -3.0f * i) + 1.0f, 1.0f);
    const auto& perm = SimplexNoise::Permutation();
    // A value that occurred twice in a table of 256 would leave the set smaller.
    EXPECT_EQ(std::set<int>(perm.begin(), perm.end()).size(), 256u);
}

// A 4 x 2 map of known greys; its texture row 0 is the image's bottom row.
std::shared_ptr<const HeightMap> SmallMap() {
    engine::Image image;
    image.width = 4;
    image.height = 2;
    const uint8_t greys[8] = {0, 51, 102, 153,  // top row
                              204, 255, 25, 76};  // bottom row
    // With equal channels the brightness is simply the grey over 255, as the three weights add up
    // to 1.
    for (uint8_t g : greys) image.rgba.insert(image.rgba.end(), {g, g, g, 255});
    return std::make_shared<const HeightMap>(image);
}

TEST(HeightMap, BrightnessWeighsTheChannelsAndWrapsInBothDirections) {
    engine::Image image;
    image.width = 1;
    image.height = 1;
    image.rgba = {200, 100, 50, 255};
    // The channels differ so that swapped weights would show: 59.8 + 58.7 + 5.7 = 124.2, or about
    // 0.487 after the division.
    EXPECT_NEAR(HeightMap(image).Brightness(0, 0), (0.299 * 200 + 0.587 * 100 + 0.114 * 50) / 255.0, 1e-6);
    const auto map = SmallMap();
    EXPECT_NEAR(map->Brightness(0, 0), 204 / 255.0, 1e-6);  // bottom-left
    EXPECT_NEAR(map->Brightness(3, 1), 153 / 255.0, 1e-6);  // top-right
    EXPECT_EQ(map->Brightness(-1, 0), map->Brightness(3, 0));
    EXPECT_EQ(map->Brightness(4, -1), map->Brightness(0, 1));
    // Column -9 is 3 modulo 4 and row -7 is 1 modulo 2. Indices several map widths away must wrap
    // as well, not just those one step outside.
    EXPECT_EQ(map->Brightness(-9, -7), map->Brightness(3, 1));
}

TEST(HeightMap, BilinearSampleBlendsTheFourPixelsAroundAPoint) {
    const auto map = SmallMap();
    struct Case {
        double x, y, expected;
    };
    const double p[2][4] = {{204, 255, 25, 76}, {0, 51, 102, 153}};  // [row][column] / 255
    // In the third case column 1.25 takes 0.75 of column 1 and 0.25 of column 2: 197.5 in row 0
    // and 63.75 in row 1. Halfway between the rows that is 130.625.
    const Case cases[] = {
        {0.0, 0.0, p[0][0]},
        {0.5, 0.0, (p[0][0] + p[0][1]) / 2},
        {1.25, 0.5, 0.5 * (0.75 * p[0][1] + 0.25 * p[0][2]) + 0.5 * (0.75 * p[1][1] + 0.25 * p[1][2])},
        {3.5, 0.0, (p[0][3] + p[0][0]) / 2},   // across the right edge to the left column
        {0.0, -0.5, (p[1][0] + p[0][0]) / 2},  // negative rows wrap to the top
        {-4.0, 2.0, p[0][0]},
    };
    for (const Case& c : cases) EXPECT_NEAR(TerrainFF::newGetPixel(c.x, c.y, *map), c.expected / 255.0, 1e-5) << c.x << ", " << c.y;
}

TEST(HeightMap, CoordinatesThatAreNotFiniteReadTheFirstPixel) {
    const auto map = SmallMap();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The last pair is finite, but far too large for any integer pixel index, so it has to end at
    // the first pixel like the others.
    for (auto [x, y] : {std::pair{nan, 0.0}, std::pair{0.0, nan}, std::pair{inf, 1.0}, std::pair{2.0, -inf}, std::pair{1e300, -1e300}})
        EXPECT_NEAR(TerrainFF::newGetPixel(x, y, *map), map->Brightness(0, 0), 1e-6) << x << ", " << y;
}

class HeightFunction : public ::testing::Test {
protected:
    // Frequency, height scale and map are taken from the fixture at the time of the call, so a
    // test that wants other values must set them first. The world owns the face, and the reference
    // lasts as long as the fixture.
    TerrainFF& Face(double nScale) {
        engine::GameObject& object = world.CreateGameObject("face");
        TerrainFF& face = object.AddComponent<TerrainFF>();
        face.Parameters(9, {0, 1, 0}, map, nullptr, 1.0f, nScale, frequency, hScale, 0.0, "face", object, false, false, 1,
                        nScale, nullptr);
        return face;
    }
    // The map's brightness where a direction falls, by longitude and latitude.
    double MapAt(const DoubleVector3& p) const {
        const double lon = std::atan2(p.z, p.x), lat = std::asin(p.y);
        // Longitude 0 falls on the middle column: direction (1, 0, 0) gives column 32 of 64 and
        // row 16 - 32 = -16, which wraps back to 16.
        const double column = (lon / (2 * std::numbers::pi) + 0.5) * map->width();
        const double row = (lat / std::numbers::pi + 0.5) * map->height() - map->height();  // wraps to the same row
        return TerrainFF::newGetPixel(column, row, *map);
    }
    engine::World world;
    std::shared_ptr<const HeightMap> map = test::BumpyMap(64, 32);
    float frequency = 2.5f;
    double hScale = 0.02;
};

TEST_F(HeightFunction, WithoutNoiseTheHeightIsTheMapTimesTheHeightScale) {
    TerrainFF& face = Face(0.0);
    std::mt19937 random(3);
    std::normal_distribution<double> g;
    for (int i = 0; i < 200; ++i) {
        // Three independent normal values, normalised, give directions spread evenly over the
        // sphere, with no crowding at the poles.
        const DoubleVector3 p = DoubleVector3(g(random), g(random), g(random)).normalized();
        const DoubleVector3 h = face.PlanetTerrain(p);
        EXPECT_NEAR(h.magnitude(), MapAt(p) * hScale, 1e-7);
        EXPECT_NEAR(DoubleVector3::Dot(h.normalized(), p), 1.0, 1e-12);  // straight up
    }
}

TEST_F(HeightFunction, WithOnlyNoiseTheMapIsShadedByThreeOctaves) {
    TerrainFF& face = Face(1.0);
    std::mt19937 random(4);
    std::normal_distribution<double> g;
    for (int i = 0; i < 200; ++i) {
        const DoubleVector3 p = DoubleVector3(g(random), g(random), g(random)).normalized();
        auto octave = [&](double f) {
            return (ReferenceNoise(static_cast<float>(p.x) * frequency * f, static_cast<float>(p.y) * frequency * f,
                                   static_cast<float>(p.z) * frequency * f) + 1.0) / 2.0;
        };
        // The weights add up to 1 and each octave lies in 0 to 1, so noise can only lower the
        // map's height, never raise it.
        const double expected = MapAt(p) * hScale * (0.4 * octave(1) + 0.4 * octave(5) + 0.2 * octave(25));
        EXPECT_NEAR(face.PlanetTerrain(p).magnitude(), expected, 2e-5 * hScale);
    }
}

TEST_F(HeightFunction, PointsAHairPastThePoleHaveAFiniteHeight) {
    // Normalising in double precision can leave |y| just above 1.
    TerrainFF& face = Face(0.5);
    // The arcsine of anything beyond 1 is NaN, which would spread into the map lookup and the
    // height.
    for (double y : {std::nextafter(1.0, 2.0), -std::nextafter(1.0, 2.0)}) {
        const DoubleVector3 h = face.PlanetTerrain({0.0, y, 0.0});
        EXPECT_TRUE(h.isFinite());
    }
}

TEST_F(HeightFunction, LaunchSitesStandOnLevelGroundThatBlendsIntoTheLand) {
    TerrainFF& face = Face(0.5);
    FlatSpot spot;
    spot.direction = DoubleVector3(0.2, 0.9, -0.3).normalized();
    spot.height = 0.37;
    spot.innerAngle = 0.01;
    spot.outerAngle = 0.05;
    face.flatSpots = {spot};
    // A direction at an angle from the site's centre.
    const DoubleVector3 side = DoubleVector3::Cross(spot.direction, {1, 0, 0}).normalized();
    // Both vectors are of unit length and at right angles, so the result is a unit direction
    // exactly that angle from the centre.
    auto at = [&](double angle) { return spot.direction * std::cos(angle) + side * std::sin(angle); };
    for (double angle : {0.0, 0.004, 0.0099}) {
        // Inside the inner angle neither map nor noise may show through: the height is 0.37 * 0.02
        // = 0.0074 everywhere.
        EXPECT_NEAR(face.PlanetTerrain(at(angle)).magnitude(), spot.height * hScale, 1e-12) << angle;
    }
    for (double angle : {0.051, 0.2}) {
        EXPECT_NEAR(face.PlanetTerrain(at(angle)).magnitude(), face.MapHeight(at(angle)) * hScale, 1e-12);
    }
    // Between, the height moves steadily from the site's to the land's.
    double previous = 0.0;
    for (double angle = 0.011; angle < 0.05; angle += 0.002) {
        const double s = face.PlanetTerrain(at(angle)).magnitude() / hScale;
        // Solves s = land + weight * (site - land) for the weight, which is 1 on the site's level
        // and 0 on the land's. With land at 0.2, an s of 0.285 gives 0.5. The division needs land
        // that is not itself at the site's height.
        const double weight = (s - face.MapHeight(at(angle))) / (spot.height - face.MapHeight(at(angle)));
        EXPECT_LE(weight, 1.0 + 1e-9);
        EXPECT_GE(weight, -1e-9);
        // The first sample has nothing to be compared with; its weight is close to 1 and would
        // fail against the initial 0.
        if (angle > 0.011) {
            EXPECT_LE(weight, previous + 1e-9);
        }
        previous = weight;
    }
}

}  // namespace
}  // namespace orvanta
