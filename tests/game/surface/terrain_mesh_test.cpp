// The terrain's meshes: the grid of the first level, the levels the vehicle's distance asks for,
// the coarse-neighbour edges, the seam's texture coordinates and the shared edges without cracks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

#include "game/surface/SimplexNoise.h"
#include "tests/game/surface/TerrainScene.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using test::TerrainScene;

// A face's own unit-sphere point, written out from the cube's geometry.
DoubleVector3 CubePoint(const TerrainFF& face, double x, double y) {
    return (face.localUp + face.axisA * (2.0 * x - 1.0) + face.axisB * (2.0 * y - 1.0)).normalized();
}

class OneLevel : public ::testing::TestWithParam<int> {};

TEST_P(OneLevel, EveryFaceIsOneGridWithItsMiddleRowAndColumnDoubled) {
    TerrainScene scene;
    scene.config.Resolution = GetParam();
    scene.config.lodDistance = {0.0};
    scene.Build();
    const int res = GetParam();
    const int side = res + 1;
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        const TerrainFF& face = scene.face(f);
        EXPECT_EQ(face.lastLODDepth, 1);
        ASSERT_EQ(face.mesh[0]->vertexCount(), side * side);
        EXPECT_EQ(face.lastVertexCount, side * side);
        // Every cell but the last row and column starts two triangles.
        EXPECT_EQ(static_cast<int>(face.mesh[0]->triangles().size()), res * res * 6);
        const std::vector<DoubleVector3> v = scene.PlanetVertices(f, 0);
        const int middle = side / 2;
        for (int k = 0; k < side; ++k) {
            // The column before the middle one and the middle one stand on the same grid line.
            EXPECT_LT(DoubleVector3::Distance(v[k * side + middle - 1], v[k * side + middle]), 1e-3);
            EXPECT_LT(DoubleVector3::Distance(v[(middle - 1) * side + k], v[middle * side + k]), 1e-3);
        }
        // Corner (0, 0) is the face's corner, lifted along its direction.
        const DoubleVector3 corner = v[0] / scene.config.planetSize;
        EXPECT_NEAR(DoubleVector3::Dot(corner.normalized(), CubePoint(face, 0.0, 0.0)), 1.0, 1e-9);
        EXPECT_EQ(face.mesh[0]->colors().size(), static_cast<std::size_t>(side * side));
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, OneLevel, ::testing::Values(9, 32, 33));

TEST(TerrainLevels, AnotherNearestBodyKeepsEveryFaceAtTheFirstLevel) {
    TerrainScene scene;
    engine::GameObject& other = scene.world.CreateGameObject("OtherPlanet");
    RocketManagement::NearestPlanet = &other;
    scene.Build();
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(scene.face(f).lastLODDepth, 1) << f;
        for (std::size_t l = 1; l < scene.face(f).mesh.size(); ++l) EXPECT_EQ(scene.face(f).mesh[l]->vertexCount(), 0);
    }
}

TEST(TerrainLevels, TheFaceBelowTheVehicleReachesTheDeepestLevelAndTheOthersDoNot) {
    TerrainScene scene;
    scene.Build();
    EXPECT_EQ(scene.face(0).lastLODDepth, 4);  // the face "up", under the vehicle
    EXPECT_GT(scene.face(0).mesh[3]->vertexCount(), 0);
    EXPECT_EQ(scene.face(1).lastLODDepth, 1);  // "down", the far side
    // Every drawn triangle of the deepest level lies within reach of the vehicle.
    const std::vector<DoubleVector3> v = scene.PlanetVertices(0, 3);
    for (int i : scene.face(0).mesh[3]->triangles())
        EXPECT_LT(DoubleVector3::Distance(v[i], scene.body->position), 150.0 + 2 * 25.0 + 10.0);
}

TEST(TerrainLevels, LeftEdgesNextToACoarserNeighbourLieOnTheChordOfTheirCorners) {
    TerrainScene scene;
    scene.Build();
    const TerrainFF& face = scene.face(0);
    const int n = scene.config.LODResolution;
    int checked = 0, refinedNeighbours = 0;
    for (int level = 1; level < 4; ++level) {
        const std::vector<DoubleVector3> v = scene.PlanetVertices(0, level);
        const int squares = static_cast<int>(v.size()) / (n * n);
        // A square's left neighbour exists when some square's lower-right and upper-right corners
        // are this one's lower-left and upper-left corners.
        auto key = [](const DoubleVector3& p) {
            return std::make_tuple(std::llround(p.x * 100.0), std::llround(p.y * 100.0), std::llround(p.z * 100.0));
        };
        std::set<std::tuple<long long, long long, long long>> rightCorners;
        for (int s = 0; s < squares; ++s) rightCorners.insert(key(v[s * n * n + n - 1]));
        for (int s = 0; s < squares; ++s) {
            const int first = s * n * n;
            const DoubleVector3 ll = v[first], ul = v[first + (n - 1) * n];
            // A neighbour on the next face is not in this mesh.
            const DoubleVector3 d = ll.normalized();
            const double faceX = (DoubleVector3::Dot(d, face.axisA) / DoubleVector3::Dot(d, face.localUp) + 1.0) / 2.0;
            if (faceX < 1e-6) continue;
            if (rightCorners.count(key(ll))) {
                ++refinedNeighbours;
                continue;
            }
            for (int c = 1; c < n - 1; ++c) {
                const double t = static_cast<double>(c) / (n - 1);
                const DoubleVector3 onChord = ll * (1.0 - t) + ul * t;
                EXPECT_LT(DoubleVector3::Distance(v[first + c * n], onChord), 1e-3) << "level " << level << " square " << s;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_GT(refinedNeighbours, 0);
}

TEST(TerrainLevels, NoSquareIsBuiltTwice) {
    // The first level's doubled middle column and row make cells of no width that share their
    // corner with the next cell; refined, they would add the same square again.
    TerrainScene scene;
    scene.Build();
    const int n = scene.config.LODResolution;
    for (int f = 0; f < 6; ++f)
        for (int level = 1; level < 4; ++level) {
            const std::vector<DoubleVector3> v = scene.PlanetVertices(f, level);
            std::set<std::tuple<long long, long long, long long>> corners;
            for (std::size_t first = 0; first < v.size(); first += n * n)
                EXPECT_TRUE(corners
                                .insert({std::llround(v[first].x * 100.0), std::llround(v[first].y * 100.0),
                                         std::llround(v[first].z * 100.0)})
                                .second)
                    << "face " << f << " level " << level;
        }
}

TEST(TerrainLevels, EdgesBetweenFineSquaresFollowTheGroundNotTheChord) {
    // Where both sides are refined, the shared edge carries the true heights: a bumpy map puts
    // them well off the straight line between the corners.
    TerrainScene scene;
    scene.Build();
    const int n = scene.config.LODResolution;
    const std::vector<DoubleVector3> v = scene.PlanetVertices(0, 1);
    double largest = 0.0;
    for (std::size_t first = 0; first + n * n <= v.size(); first += n * n) {
        const DoubleVector3 ll = v[first], ul = v[first + (n - 1) * n];
        for (int c = 1; c < n - 1; ++c) {
            const double t = static_cast<double>(c) / (n - 1);
            largest = std::max(largest, DoubleVector3::Distance(v[first + c * n], ll * (1.0 - t) + ul * t));
        }
    }
    EXPECT_GT(largest, 0.5);
}

TEST(TerrainSeam, TheLeftFacesMiddleColumnsCarryBothSidesOfTheLongitudeWrap) {
    TerrainScene scene;
    scene.config.lodDistance = {0.0};
    scene.Build();
    const TerrainFF& left = scene.face(2);
    ASSERT_EQ(left.localUp, DoubleVector3(-1, 0, 0));
    const int side = scene.config.Resolution + 1;
    const std::vector<engine::Vector2>& uv = left.mesh[0]->uv();
    for (int row = 1; row < side - 1; ++row) {
        const float west = uv[row * side + side / 2 - 1].x, east = uv[row * side + side / 2].x;
        EXPECT_GT(west, 0.99f) << row;
        EXPECT_LT(east, 0.01f) << row;
        // Nothing else on the face comes near either edge of the texture.
        EXPECT_LT(uv[row * side + side / 2 - 2].x, 0.99f);
        EXPECT_GT(uv[row * side + side / 2 + 1].x, 0.01f);
    }
}

TEST(TerrainSeam, TextureCoordinatesStayFiniteAtThePoles) {
    // The lifted vertex over a pole has |y| above 1: its latitude comes from its direction.
    TerrainScene scene;
    scene.config.lodDistance = {0.0};
    scene.Build();
    for (int f : {0, 1})
        for (const engine::Vector2& uv : scene.face(f).mesh[0]->uv()) {
            ASSERT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
            EXPECT_GE(uv.y, -1.0f);
            EXPECT_LE(uv.y, 0.0f);
        }
}

// The smallest distance from p to the triangle (a, b, c).
double PointTriangleDistance(const DoubleVector3& p, const DoubleVector3& a, const DoubleVector3& b,
                             const DoubleVector3& c) {
    auto segment = [](const DoubleVector3& q, const DoubleVector3& s0, const DoubleVector3& s1) {
        const DoubleVector3 d = s1 - s0;
        const double len = d.sqrMagnitude();
        const double t = len > 0.0 ? std::clamp(DoubleVector3::Dot(q - s0, d) / len, 0.0, 1.0) : 0.0;
        return DoubleVector3::Distance(q, s0 + d * t);
    };
    double best = std::min({segment(p, a, b), segment(p, b, c), segment(p, c, a)});
    const DoubleVector3 n = DoubleVector3::Cross(b - a, c - a);
    const double area = n.magnitude();
    if (area > 1e-12) {
        const DoubleVector3 unit = n / area;
        const double h = DoubleVector3::Dot(p - a, unit);
        const DoubleVector3 q = p - unit * h;
        const double u = DoubleVector3::Dot(DoubleVector3::Cross(b - a, q - a), unit);
        const double v = DoubleVector3::Dot(DoubleVector3::Cross(c - b, q - b), unit);
        const double w = DoubleVector3::Dot(DoubleVector3::Cross(a - c, q - c), unit);
        if (u >= 0 && v >= 0 && w >= 0) best = std::min(best, std::fabs(h));
    }
    return best;
}

TEST(TerrainCracks, EveryOpenEdgeOfAMeshMeetsTheGroundOfAnotherWithinAMillimetre) {
    // The whole terrain closes into one surface: a triangle edge that no other triangle of its own
    // mesh shares lies on a triangle of another level or face. Points along every such edge are
    // sampled and looked up among all other triangles through a grid of buckets.
    TerrainScene scene;
    scene.Build();
    struct Triangle {
        DoubleVector3 a, b, c;
        int mesh;
    };
    std::vector<Triangle> triangles;
    struct Edge {
        DoubleVector3 a, b;
        int mesh;
    };
    std::vector<Edge> open;
    int meshIndex = 0;
    for (int f = 0; f < 6; ++f)
        for (std::size_t l = 0; l < scene.face(f).mesh.size(); ++l, ++meshIndex) {
            const std::vector<DoubleVector3> v = scene.PlanetVertices(f, static_cast<int>(l));
            const std::vector<int> t = scene.face(f).mesh[l]->triangles();
            std::map<std::pair<int, int>, int> uses;
            // Vertices at the same place (the doubled middle lines) count as one.
            std::map<std::tuple<long long, long long, long long>, int> canonical;
            std::vector<int> id(v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                id[i] = canonical
                            .try_emplace(std::make_tuple(std::llround(v[i].x * 1e4), std::llround(v[i].y * 1e4),
                                                         std::llround(v[i].z * 1e4)),
                                         static_cast<int>(i))
                            .first->second;
            for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
                const int i[3] = {id[t[k]], id[t[k + 1]], id[t[k + 2]]};
                if (i[0] == i[1] || i[1] == i[2] || i[2] == i[0]) continue;  // no area: the seam's slivers
                triangles.push_back({v[i[0]], v[i[1]], v[i[2]], meshIndex});
                for (int e = 0; e < 3; ++e) ++uses[std::minmax(i[e], i[(e + 1) % 3])];
            }
            for (const auto& [edge, count] : uses)
                if (count == 1) open.push_back({v[edge.first], v[edge.second], meshIndex});
        }
    ASSERT_GT(open.size(), 100u);
    // Buckets of 100 m.
    constexpr double kBucket = 100.0;
    auto cell = [&](const DoubleVector3& p) {
        return std::make_tuple(static_cast<long long>(std::floor(p.x / kBucket)),
                               static_cast<long long>(std::floor(p.y / kBucket)),
                               static_cast<long long>(std::floor(p.z / kBucket)));
    };
    std::map<std::tuple<long long, long long, long long>, std::vector<int>> buckets;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const Triangle& t = triangles[i];
        const auto lo = cell({std::min({t.a.x, t.b.x, t.c.x}), std::min({t.a.y, t.b.y, t.c.y}), std::min({t.a.z, t.b.z, t.c.z})});
        const auto hi = cell({std::max({t.a.x, t.b.x, t.c.x}), std::max({t.a.y, t.b.y, t.c.y}), std::max({t.a.z, t.b.z, t.c.z})});
        for (long long x = std::get<0>(lo); x <= std::get<0>(hi); ++x)
            for (long long y = std::get<1>(lo); y <= std::get<1>(hi); ++y)
                for (long long z = std::get<2>(lo); z <= std::get<2>(hi); ++z) buckets[{x, y, z}].push_back(static_cast<int>(i));
    }
    double worst = 0.0;
    DoubleVector3 worstAt;
    for (const Edge& e : open)
        for (double t : {0.13, 0.5, 0.87}) {
            const DoubleVector3 p = e.a * (1.0 - t) + e.b * t;
            double best = 1e9;
            for (int i : buckets[cell(p)])
                if (triangles[i].mesh != e.mesh)
                    best = std::min(best, PointTriangleDistance(p, triangles[i].a, triangles[i].b, triangles[i].c));
            if (best > worst) {
                worst = best;
                worstAt = p;
            }
        }
    EXPECT_LT(worst, 1e-3) << "at " << worstAt.x << ", " << worstAt.y << ", " << worstAt.z;
}

}  // namespace
}  // namespace orvanta
