// The sea patch under the focused vehicle near the home planet, and the mesh it is drawn with.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/surface/SeaPatchMesh.h"
#include "game/surface/SeaWaterHandler.h"
#include "tests/game/surface/SurfaceScene.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::Vector3;
using test::kEarthOcean;

class SeaTest : public ::testing::Test {
protected:
    SeaTest() {
        engine::GameObject& water = s.f.world.CreateGameObject("Water", &s.earth->transform());
        patch = &s.f.world.CreateGameObject("Sea", &water.transform());
        patch->AddComponent<engine::MeshFilter>(SeaPatchMesh(20000.0f, 10, 16));
        renderer = &patch->AddComponent<engine::MeshRenderer>(engine::Material::Create("Sea"));
        patch->AddComponent<WaterHandler>();
    }
    // The vehicle `height` m above the sea along `up`, at the scene's origin (Earth moves instead).
    void FlyAt(const Vector3& up, double height) {
        const DoubleVector3 r = DoubleVector3(up.normalized()) * (kEarthOcean + height);
        s.earth->transform().setPosition(-r.toVector3());
        s.PlaceVehicle(r);
        s.f.Step();
    }
    engine::Vector4 Value(const char* name) { return renderer->sharedMaterial()->GetVector(name); }

    test::SurfaceScene s;
    engine::GameObject* patch;
    engine::MeshRenderer* renderer;
};

TEST_F(SeaTest, BelowTenKilometresThePatchLiesOnTheSeaStraightBelowTheVehicle) {
    struct Case {
        Vector3 up;
        double height;  // m above the sea
        bool drawn;
    };
    const Case cases[] = {{{0.0f, 1.0f, 0.0f}, 9999.0, true},     {{0.0f, 1.0f, 0.0f}, 10000.0, false},
                          {{0.3f, -0.2f, 0.9f}, 9999.0, true},    {{0.3f, -0.2f, 0.9f}, 25000.0, false},
                          {{-0.7f, 0.1f, -0.7f}, 2.0, true},      {{-0.7f, 0.1f, -0.7f}, 10000.5, false},
                          {{0.0f, -1.0f, 0.0f}, 500.0, true}};
    for (const Case& c : cases) {
        FlyAt(c.up, c.height);
        SCOPED_TRACE(::testing::Message() << "height " << c.height << " up " << c.up.x << ", " << c.up.y << ", " << c.up.z);
        EXPECT_EQ(renderer->enabled(), c.drawn);
        if (!c.drawn) continue;
        const Vector3 n = c.up.normalized();
        // Sea level below the vehicle: the vehicle's height straight down from the origin.
        const Vector3 expected = n * static_cast<float>(-c.height);
        EXPECT_LT((patch->transform().position() - expected).magnitude(), 0.1f);
        EXPECT_NEAR(Vector3::Dot(patch->transform().up(), n), 1.0f, 1e-6f);
        const Vector3 centre = s.earth->transform().position();
        EXPECT_TRUE(Value("_PlanetPos") == engine::Vector4(centre.x, centre.y, centre.z, 0.0f));
        EXPECT_TRUE(Value("_NormalDir") == engine::Vector4(n.x, n.y, n.z, 0.0f));
        const Vector3 f = s.light->transform().forward();
        EXPECT_TRUE(Value("_LightDir") == engine::Vector4(f.x, f.y, f.z, 0.0f));
    }
}

TEST_F(SeaTest, NearAnotherPlanetTheSeaIsNeverDrawn) {
    FlyAt({0.0f, 1.0f, 0.0f}, 100.0);
    ASSERT_TRUE(renderer->enabled());
    RocketManagement::NearestPlanet = s.mars;
    s.f.Step();
    EXPECT_FALSE(renderer->enabled());
    s.gravity->Altitude = 5.0f;
    s.f.Step();
    EXPECT_FALSE(renderer->enabled());
}

// A descent after a climb: the patch that went away above 10 km is drawn again below it.
TEST_F(SeaTest, ThePatchComesBackWhenTheVehicleDescendsAgain) {
    FlyAt({0.0f, 1.0f, 0.0f}, 12000.0);
    EXPECT_FALSE(renderer->enabled());
    FlyAt({0.0f, 1.0f, 0.0f}, 8000.0);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_LT((patch->transform().position() - Vector3(0.0f, -8000.0f, 0.0f)).magnitude(), 0.1f);
}

TEST_F(SeaTest, AVehicleWithNoDirectionToTheSeaLeavesThePatchWhereItWas) {
    FlyAt({0.0f, 1.0f, 0.0f}, 300.0);
    const Vector3 before = patch->transform().position();
    s.gravity->position = {0.0, 0.0, 0.0};
    s.f.Step();
    EXPECT_TRUE(patch->transform().position() == before);
    EXPECT_NEAR(Vector3::Dot(patch->transform().up(), Vector3::up()), 1.0f, 1e-6f);
}

// Laid onto the sea's sphere vertex by vertex, the mesh's straight edges sag below the sphere by
// less than a ten-thousandth of their distance from the middle (a tenth of a pixel seen from
// there) out to the horizon seen from 10 km (113 km away), so the sea's horizon is the sphere's.
TEST(SeaPatchMeshTest, EdgesStayWithinCentimetresOfTheSeaOutToTheHorizon) {
    const auto mesh = SeaPatchMesh();
    const double R = kEarthOcean;
    auto onSphere = [R](const Vector3& v) {
        const DoubleVector3 p{v.x, v.y + R, v.z};  // the centre R below the patch's middle
        return p.normalized() * R;
    };
    const auto& vertices = mesh->vertices();
    const auto triangles = mesh->triangles();
    ASSERT_FALSE(triangles.empty());
    double worst = 0.0;
    for (size_t i = 0; i < triangles.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const Vector3& a = vertices[static_cast<size_t>(triangles[i + e])];
            const Vector3& b = vertices[static_cast<size_t>(triangles[i + (e + 1) % 3])];
            const double distance = std::max(a.magnitude(), b.magnitude());
            if (distance > 113000.0 || distance == 0.0) continue;
            const DoubleVector3 mid = (onSphere(a) + onSphere(b)) * 0.5;
            worst = std::max(worst, (R - mid.magnitude()) / distance);
        }
    EXPECT_LT(worst, 1e-4);
    EXPECT_GT(mesh->bounds().extents.x, 149000.0f);
    for (const Vector3& n : mesh->normals()) EXPECT_TRUE(n == Vector3::up());
}

}  // namespace
}  // namespace orvanta
