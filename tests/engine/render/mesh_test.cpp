// Meshes and the procedural builders: faces turned the right way, clean texture coordinates,
// tangents, flat-shaded collider meshes, and refused triangle lists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilders.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// Runs one set of checks over a table of shapes and then tests mesh editing by hand-made cases.
// Each table entry pairs a function that builds the shape with the size its bounds must have, and
// every parameterised test builds a fresh mesh from it, so no test sees another's changes. The
// checks cover winding against normals, texture coordinates, tangents, bounds and the flat-shaded
// form. The later tests cover normals, bounds, submeshes, refused input and copying, mostly on
// meshes of a few vertices.
struct BuilderCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    Vector3 size;  // of the bounds
    // GoogleTest finds this by argument lookup and prints the name in failures instead of the raw
    // bytes of the struct.
    friend void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<BuilderCase> Builders() {
    // Radii become full widths: a cone of radius 1 is 2 wide. The six-sided prism measures 2 from
    // corner to corner but only the square root of 3 between flat sides. A new shape added here is
    // covered by all the parameterised tests.
    return {
        {"Cube", [] { return MeshBuilders::Cube({1.0f, 2.0f, 3.0f}); }, {1.0f, 2.0f, 3.0f}},
        {"Sphere", [] { return MeshBuilders::Sphere(0.5f, 24, 16); }, {1.0f, 1.0f, 1.0f}},
        {"Cylinder", [] { return MeshBuilders::Cylinder(0.5f, 2.0f, 20); }, {1.0f, 2.0f, 1.0f}},
        {"Cone", [] { return MeshBuilders::Cone(1.0f, 0.0f, 1.5f, 16); }, {2.0f, 1.5f, 2.0f}},
        {"TruncatedCone", [] { return MeshBuilders::Cone(1.0f, 0.5f, 1.0f, 16); }, {2.0f, 1.0f, 2.0f}},
        {"Plane", [] { return MeshBuilders::Plane(4.0f, 2.0f, 4, 2); }, {4.0f, 0.0f, 2.0f}},
        {"Prism", [] { return MeshBuilders::Prism(6, 1.0f, 0.5f); }, {2.0f, 0.5f, std::sqrt(3.0f)}},
    };
}

class MeshBuilderTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilderTest, FacesWindTowardsTheirNormalsAndPointOutwards) {
    const auto mesh = GetParam().build();
    const auto& p = mesh->vertices();
    const auto& n = mesh->normals();
    // Must hold before the loop, which uses the same index for positions and normals.
    ASSERT_EQ(n.size(), p.size());
    const auto tris = mesh->triangles();
    ASSERT_FALSE(tris.empty());
    int faces = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Vector3 a = p[tris[t]], b = p[tris[t + 1]], c = p[tris[t + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        if (face.magnitude() < 1e-6f) continue;  // the collapsed quads at a pole or a tip
        ++faces;
        // The shapes are centred on the origin and bulge outwards everywhere, so a triangle's
        // middle also serves as its outward direction. A hollow or off-centre shape would break
        // this check.
        const Vector3 centre = (a + b + c) / 3.0f;
        // Clockwise as seen from outside: the winding's normal agrees with the stored normals...
        for (int k = 0; k < 3; ++k) EXPECT_GT(Vector3::Dot(face, n[tris[t + k]]), 0.0f) << "triangle " << t / 3;
        // ...and points away from the middle of the solid (up for the plane).
        const Vector3 outward = GetParam().name == "Plane" ? Vector3::up() : centre;
        EXPECT_GT(Vector3::Dot(face.normalized(), outward), 0.0f) << "triangle " << t / 3;
    }
    // Guards against a mesh in which every triangle collapsed and was skipped, which would
    // otherwise pass untested.
    EXPECT_GT(faces, 0);
}

TEST_P(MeshBuilderTest, TextureCoordinatesTangentsAndBoundsAreClean) {
    const auto mesh = GetParam().build();
    ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
    for (const Vector2& uv : mesh->uv()) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    ASSERT_EQ(mesh->tangents().size(), mesh->vertices().size());
    for (size_t i = 0; i < mesh->tangents().size(); ++i) {
        // Tangents have four parts. The first three are the direction, of unit length and at right
        // angles to the normal; w is checked separately below and is 1 or -1, the side the
        // bitangent lies on.
        const Vector3 t = mesh->tangents()[i];
        EXPECT_NEAR(t.magnitude(), 1.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(t, mesh->normals()[i]), 0.0f, 1e-3f);
        EXPECT_EQ(std::fabs(mesh->tangents()[i].w), 1.0f);
    }
    // All builders centre their shape on the origin, also the cones, whose two ends differ.
    EXPECT_TRUE(mesh->bounds().center == Vector3::zero());
    EXPECT_TRUE(mesh->bounds().size() == GetParam().size) << mesh->bounds().size().x << " " << mesh->bounds().size().y
                                                          << " " << mesh->bounds().size().z;
}

TEST_P(MeshBuilderTest, TheFlatShadedFormGivesEachTriangleItsOwnVerticesWithTheFaceNormal) {
    const auto smooth = GetParam().build();
    const auto flat = MeshBuilders::FlatShaded(*smooth);
    const auto tris = flat->triangles();
    // As many indices as vertices means that no vertex is shared, which sharp edges need because
    // each corner carries its own face's normal.
    EXPECT_EQ(tris.size(), static_cast<size_t>(flat->vertexCount()));
    const auto& p = flat->vertices();
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Vector3 face = Vector3::Cross(p[tris[t + 1]] - p[tris[t]], p[tris[t + 2]] - p[tris[t]]).normalized();
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(flat->normals()[tris[t + k]] == face);
    }
    // Splitting the vertices must not move them, so the bounds stay equal.
    EXPECT_TRUE(flat->bounds() == smooth->bounds());
}

// The last argument names each test after its shape, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshBuilderTest, ::testing::ValuesIn(Builders()),
                         [](const auto& tested) { return tested.param.name; });

TEST(MeshTest, AFlatCubeHasSixFaceDirectionsToFindFacesBy) {
    const auto flat = MeshBuilders::FlatShaded(*MeshBuilders::Cube());
    // Normals are rounded to whole numbers so that tiny errors or a negative zero do not count as
    // extra directions.
    std::set<std::tuple<int, int, int>> directions;
    for (const Vector3& n : flat->normals())
        directions.insert({static_cast<int>(std::lround(n.x)), static_cast<int>(std::lround(n.y)),
                           static_cast<int>(std::lround(n.z))});
    EXPECT_EQ(directions.size(), 6u);
    // Six faces of two triangles with three vertices each make 36, against 24 in the smooth cube.
    EXPECT_EQ(flat->vertexCount(), 36);
}

TEST(MeshTest, RecalculatedNormalsAverageTheFacesAroundASharedVertex) {
    // A floor triangle and a wall triangle share the edge along z; its vertices lean half way.
    Mesh m;
    m.setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}});
    // The first triangle faces up (0, 1, 0) and the second faces along x (1, 0, 0). Vertices 0 and
    // 1 belong to both.
    m.setTriangles({0, 1, 2, 0, 3, 1});
    m.RecalculateNormals();
    // The sum (1, 1, 0) has length of the square root of 2, so each part becomes about 0.707. The
    // triangles are equal in area, so weighting by area would give the same answer.
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(m.normals()[0] == Vector3(h, h, 0));
    EXPECT_TRUE(m.normals()[1] == Vector3(h, h, 0));
    EXPECT_TRUE(m.normals()[2] == Vector3(0, 1, 0));
    EXPECT_TRUE(m.normals()[3] == Vector3(1, 0, 0));
}

TEST(MeshTest, BoundsFollowChangedVertices) {
    auto m = MeshBuilders::Cube();
    auto v = m->vertices();
    // This changes a copy of the vertices; the mesh notices nothing until setVertices. Corners at
    // 0.5 either side of zero land at 8 and 12 in x, giving centre 10 and size 4.
    for (auto& p : v) p = p * 4.0f + Vector3(10, 0, 0);
    const auto before = m->revision();
    m->setVertices(v);
    // The revision must rise with every change of vertices, so that a holder of derived data can
    // tell it is out of date.
    EXPECT_GT(m->revision(), before);
    EXPECT_TRUE(m->bounds().center == Vector3(10, 0, 0));
    EXPECT_TRUE(m->bounds().size() == Vector3(4, 4, 4));
}

TEST(MeshTest, SubmeshesKeepTheirOwnTrianglesInOrder) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    // Filling submesh 2 directly creates submesh 1 as an empty one, so the count is 3 and later
    // indices do not shift.
    ASSERT_TRUE(m.SetTriangles({2, 1, 3}, 2));
    EXPECT_EQ(m.subMeshCount(), 3);
    EXPECT_TRUE(m.GetTriangles(1).empty());
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3}));
    // Unlike SetTriangles with an index, this form replaces all submeshes with a single one.
    m.setTriangles({0, 1, 3});
    EXPECT_EQ(m.subMeshCount(), 1);
}

TEST(MeshTest, BrokenTriangleListsAreRefusedAndTheOldTrianglesKept) {
    struct Case {
        std::vector<int> triangles;
        int submesh;
        const char* logged;
    };
    // With four vertices the valid indices are 0 to 3, so 4 is the first one too high. Each case
    // breaks one rule only, so the logged text shows which check refused it.
    const Case cases[] = {
        {{0, 1}, 0, "not whole triangles"},
        {{0, 1, 4}, 0, "index 4 is outside the 4 vertices"},
        {{0, -1, 2}, 0, "index -1"},
        {{0, 1, 2}, -1, "cannot be negative"},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.name = "Tank";
        m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
        // The mesh starts with a valid list, so the last check can tell a refusal from a list that
        // was cleared or partly overwritten.
        m.setTriangles({0, 1, 2});
        test::LogCapture log;
        EXPECT_FALSE(m.SetTriangles(c.triangles, c.submesh));
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        EXPECT_TRUE(log.contains("Mesh 'Tank'"));
        EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
    }
}

TEST(MeshTest, ACopyIsIndependentOfItsSource) {
    auto cube = MeshBuilders::Cube();
    // Copying the object, not the shared pointer, gives the copy vertices of its own.
    Mesh copy = *cube;
    copy.setVertices({});
    EXPECT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(copy.vertexCount(), 0);
}

}  // namespace
}  // namespace engine
