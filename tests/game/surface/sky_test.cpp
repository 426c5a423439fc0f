// The sunlight of the flight scene (eclipse test, lit layers, flares, the colour of the light) and
// the values the sky's shader receives every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/surface/AtmosphereScattering.h"
#include "tests/game/surface/SurfaceScene.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::Vector3;
using test::kEarthAir;
using test::kEarthOcean;
using test::kEarthRadius;

constexpr double kDeg = std::numbers::pi / 180.0;

// The colour a tint of k gives (k = 0 white, 1 the deepest red).
engine::Color Tinted(double k) {
    return {static_cast<float>(1.0 - 0.02 * k), static_cast<float>(1.0 - 0.45 * k), static_cast<float>(1.0 - 0.78 * k),
            1.0f};
}

void ExpectColor(const engine::Color& actual, const engine::Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 2e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 2e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 2e-4f) << what;
    EXPECT_EQ(actual.a, 1.0f) << what;
}

class SunlightTest : public ::testing::Test {
protected:
    engine::Light& light() { return *s.light->GetComponent<engine::Light>(); }
    test::SurfaceScene s;
};

TEST_F(SunlightTest, TheLightLooksFromTheSunAtTheFocusedVehicle) {
    s.PlaceVehicle({0.0, kEarthOcean + 80000.0, 0.0});
    s.sun->transform().setPosition({3.0e8f, 1.0e8f, -9.0e8f});
    s.f.Step();
    const Vector3 expected = (s.vehicle->transform().position() - s.sun->transform().position()).normalized();
    EXPECT_NEAR(Vector3::Dot(s.light->transform().forward(), expected), 1.0f, 1e-6f);
}

// Whether a planet hides the sun as seen from the camera: the camera's line of sight to the sun
// passes closer to the planet's centre than its radius, with the planet on the sun's side.
TEST_F(SunlightTest, APlanetCoversTheSunWhenTheLineOfSightToTheSunPassesWithinItsRadius) {
    struct Case {
        double along;     // m from Earth's centre, away from the sun (negative: on the sun's side)
        double sideways;  // m across, as a fraction of the radius
    };
    const Case cases[] = {{700000.0, 0.0},  {700000.0, 0.98}, {700000.0, 1.02}, {5.0e6, 0.98},
                          {5.0e6, 1.02},    {-700000.0, 0.0}, {2.0e6, 1.5}};
    for (const Case& c : cases) {
        const DoubleVector3 r{c.sideways * kEarthRadius, 0.0, c.along};
        s.PlaceVehicle(r);
        s.f.Step();
        // Reference: distance from Earth's centre to the ray from the camera towards the sun.
        const DoubleVector3 camera = r;
        const DoubleVector3 toSun = (DoubleVector3(s.sun->transform().position()) - camera).normalized();
        const DoubleVector3 toCentre = DoubleVector3{0.0, 0.0, 0.0} - camera;
        const bool inFront = toCentre.x * toSun.x + toCentre.y * toSun.y + toCentre.z * toSun.z > 0.0;
        const double miss = DoubleVector3::Cross(toCentre, toSun).magnitude();
        const bool covered = inFront && miss < kEarthRadius;
        SCOPED_TRACE(::testing::Message() << "along " << c.along << " sideways " << c.sideways);
        EXPECT_EQ(RocketManagement::sunVisibility, !covered);
        EXPECT_EQ(s.flares->enabled(), !covered);
        EXPECT_EQ(light().cullingMask, covered ? 0x21000u : 0x23400u);
    }
}

TEST_F(SunlightTest, InTheShadowTheFlaresAreOffAndOnlyTheLayersThatStayLitAreLit) {
    s.PlaceVehicle({0.0, 0.0, kEarthOcean + 200000.0});
    s.eye->transform().LookAt(s.sun->transform().position());
    s.f.Step();
    EXPECT_FALSE(RocketManagement::sunVisibility);
    EXPECT_FALSE(s.flares->enabled());
    EXPECT_EQ(s.flares->shownElements(), 0);
    EXPECT_EQ(light().cullingMask, 0x21000u);
    // Coming out of the shadow, all is lit again.
    s.PlaceVehicle({kEarthRadius * 3.0, 0.0, kEarthOcean + 200000.0});
    s.f.Step();
    EXPECT_TRUE(RocketManagement::sunVisibility);
    EXPECT_TRUE(s.flares->enabled());
    EXPECT_EQ(s.flares->shownElements(), 6);
    EXPECT_EQ(light().cullingMask, 0x23400u);
}

// A camera lower than the top of the solid sphere (a vehicle afloat: the sea lies 100 m below it)
// sees the planet fill the lower half of the sky, so the sun is hidden once it has set.
TEST_F(SunlightTest, FromBelowTheTopOfTheSolidSphereTheSunIsHiddenOnceItHasSet) {
    struct Case {
        double elevation;  // deg above the horizon
        bool visible;
    };
    for (const Case c : {Case{90.0, true}, Case{5.0, true}, Case{-5.0, false}, Case{-90.0, false}}) {
        s.PlaceVehicle({0.0, kEarthOcean + 10.0, 0.0});
        s.SunTowards(Vector3(static_cast<float>(std::cos(c.elevation * kDeg)), static_cast<float>(std::sin(c.elevation * kDeg)), 0.0f));
        s.f.Step();
        EXPECT_EQ(RocketManagement::sunVisibility, c.visible) << c.elevation;
    }
}

TEST_F(SunlightTest, WithoutAFocusedVehicleOrACameraWithFlaresTheLightIsLeftAlone) {
    s.PlaceVehicle({0.0, 0.0, kEarthOcean + 200000.0});  // in the shadow
    RocketManagement::RocketFocused = nullptr;
    s.f.Step();
    EXPECT_TRUE(RocketManagement::sunVisibility);
    EXPECT_EQ(light().cullingMask, 0xFFFFFFFFu);
    RocketManagement::RocketFocused = s.vehicle;
    s.f.world.Destroy(*s.flares);
    s.f.Step();  // the flare layer is gone at the end of this frame
    RocketManagement::sunVisibility = true;
    light().cullingMask = 0xFFFFFFFFu;
    s.f.Step();
    EXPECT_TRUE(RocketManagement::sunVisibility);
    EXPECT_EQ(light().cullingMask, 0xFFFFFFFFu);
}

// The colour of the light by the air the sunlight crossed to reach the vehicle.
TEST_F(SunlightTest, TheLightReddensWithTheAirTheSunlightCrossed) {
    struct Case {
        const char* what;
        const char* planet;
        double height;     // m above sea level
        double elevation;  // deg, the sun over the vehicle's horizon
        double k;          // expected tint
    };
    const double top = kEarthOcean + kEarthAir;
    const Case cases[] = {
        {"sea level, sun at the horizon", "Earth", 0.0, 0.0, 1.0},
        {"sea level, sun at 45 degrees", "Earth", 0.0, 45.0, 0.5},
        {"sea level, sun overhead", "Earth", 0.0, 90.0, 0.0},
        {"half way up the air, sun at the horizon", "Earth", kEarthAir / 2.0, 0.0, 0.5},
        {"sea level on Mars, sun at the horizon", "Mars", 0.0, 0.0, 0.0},
        {"above the air, day side", "Earth", 80000.0, 30.0, 0.0},
    };
    for (const Case& c : cases) {
        RocketManagement::NearestPlanet = s.f.world.Find(c.planet);
        const double ocean = RocketManagement::NearestPlanet->GetComponent<CelestialBody>()->OceanRadius;
        s.PlaceVehicle({0.0, ocean + c.height, 0.0});
        s.SunTowards(Vector3(static_cast<float>(std::cos(c.elevation * kDeg)), static_cast<float>(std::sin(c.elevation * kDeg)), 0.0f));
        s.f.Step();
        ExpectColor(light().color, Tinted(c.k), c.what);
    }
    // On the night side above the air, the sunlight passed Earth's centre at the distance b: the
    // depth of that ray into the air (b - sea level, against the air's height) sets the tint.
    for (const double b : {top, kEarthOcean + kEarthAir / 2.0, kEarthOcean}) {
        const double r = kEarthOcean + 63000.0;
        const double C = std::asin(b / r);  // the angle between the light's way and the vertical
        s.PlaceVehicle({0.0, r, 0.0});
        const Vector3 travel{static_cast<float>(std::sin(C)), static_cast<float>(std::cos(C)), 0.0f};
        s.SunTowards(-travel);
        s.f.Step();
        ExpectColor(light().color, Tinted((top - b) / kEarthAir), "night side");
    }
}

TEST_F(SunlightTest, TheExactSunsetColourAtSeaLevel) {
    s.PlaceVehicle({0.0, kEarthOcean, 0.0});
    s.SunTowards({0.0f, 0.0f, 1.0f});
    s.f.Step();
    EXPECT_EQ(s.gravity->AT, 1.0f);
    const engine::Color c = light().color;
    EXPECT_NEAR(c.r, 0.98f, 1e-6f);
    EXPECT_NEAR(c.g, 0.55f, 1e-6f);
    EXPECT_NEAR(c.b, 0.22f, 1e-6f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST_F(SunlightTest, RenderersWithSetLightDirGetTheSunLightsDirectionInTheSameFrame) {
    engine::GameObject& ground = s.f.world.CreateGameObject("Ground");
    ground.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Cube());
    auto shared = engine::Material::Create("Lit");
    auto& renderer = ground.AddComponent<engine::MeshRenderer>(shared);
    ground.AddComponent<SetLightDir>();
    for (const Vector3 toSun : {Vector3(0.0f, 1.0f, 0.0f), Vector3(0.6f, 0.0f, 0.8f)}) {
        s.PlaceVehicle({0.0, kEarthOcean + 100.0, 0.0});
        s.SunTowards(toSun);
        s.f.Step();
        const Vector3 f = s.light->transform().forward();
        EXPECT_TRUE(renderer.sharedMaterial()->GetVector("_LightDir") == engine::Vector4(f.x, f.y, f.z, 0.0f));
        EXPECT_NEAR(Vector3::Dot(f, -toSun), 1.0f, 1e-5f);
    }
    // The renderer's own copy: a material shared with others is left as it was.
    EXPECT_FALSE(shared->GetVector("_LightDir") == renderer.sharedMaterial()->GetVector("_LightDir"));
}

TEST_F(SunlightTest, FlaresLieOnTheLineFromTheSunThroughTheMiddleOfThePicture) {
    // The vehicle at the scene's origin, as the flight driver keeps it.
    const DoubleVector3 r{kEarthRadius * 3.0, 0.0, -kEarthOcean - 200000.0};
    s.earth->transform().setPosition(-r.toVector3());
    s.PlaceVehicle(r);
    // The sun up and to the right of the middle of the picture.
    const Vector3 toSun = (s.sun->transform().position() - s.eye->transform().position()).normalized();
    s.eye->transform().setRotation(engine::Quaternion::LookRotation(
        engine::Quaternion::AngleAxis(-12.0f, Vector3::up()) * engine::Quaternion::AngleAxis(8.0f, Vector3::right()) * toSun));
    s.f.Step();
    ASSERT_EQ(s.flares->shownElements(), 6);
    const Vector3 sunOnScreen = s.camera->WorldToViewportPoint(s.eye->transform().position() + toSun * 1000.0f);
    std::vector<Vector3> points;
    for (engine::Transform* child : s.eye->transform().children())
        if (child->gameObject().name() == FlareLayer::kElementName)
            points.push_back(s.camera->WorldToViewportPoint(child->position()));
    ASSERT_EQ(points.size(), 6u);
    EXPECT_NEAR(points[0].x, sunOnScreen.x, 1e-4f);
    EXPECT_NEAR(points[0].y, sunOnScreen.y, 1e-4f);
    for (const Vector3& p : points) {
        // On the line through the sun and the middle (0.5, 0.5), in front of the camera.
        const float cross = (p.x - 0.5f) * (sunOnScreen.y - 0.5f) - (p.y - 0.5f) * (sunOnScreen.x - 0.5f);
        EXPECT_NEAR(cross, 0.0f, 1e-4f);
        EXPECT_GT(p.z, 0.0f);
        EXPECT_LT(p.z, s.camera->nearClipPlane * 2.0f);
    }
    // Turned away from the sun, no flare.
    s.eye->transform().setRotation(engine::Quaternion::LookRotation(-toSun));
    s.f.Step();
    EXPECT_EQ(s.flares->shownElements(), 0);
}

// The values of the single-scattering model the sky's material receives.
class AtmosphereTest : public ::testing::Test {
protected:
    AtmosphereTest() {
        shell = &s.f.world.CreateGameObject("Atmosphere", &s.earth->transform());
        afs = &shell->AddComponent<AFS>();
        shell->transform().setLocalScale(Vector3::one() * static_cast<float>(kEarthOcean / 6371.0));
        shell->AddComponent<engine::MeshFilter>(engine::MeshBuilders::Sphere(6530.28f, 16, 8));
        renderer = &shell->AddComponent<engine::MeshRenderer>(engine::Material::Create("Atmosphere"));
    }
    float Value(const char* name) { return renderer->sharedMaterial()->GetFloat(name); }
    engine::Vector4 Vector(const char* name) { return renderer->sharedMaterial()->GetVector(name); }

    test::SurfaceScene s;
    engine::GameObject* shell;
    AFS* afs;
    engine::MeshRenderer* renderer;
};

TEST_F(AtmosphereTest, TheModelsConstantsReachTheSkysMaterial) {
    s.PlaceVehicle({0.0, kEarthOcean + 100.0, 0.0});
    s.f.Step();
    struct Case {
        const char* name;
        double value;
    };
    const double pi = std::numbers::pi;
    const double thickness = 6530.28 - 6371.0;
    const Case cases[] = {
        {"_fInnerRadius", 6371.0}, {"_fInnerRadius2", 6371.0 * 6371.0}, {"_fOuterRadius", 6530.28},
        {"_fOuterRadius2", 6530.28 * 6530.28}, {"_fKrESun", 0.0025 * 15.0}, {"_fKmESun", 0.0015 * 15.0},
        {"_fKr4PI", 0.0025 * 4.0 * pi}, {"_fKm4PI", 0.0015 * 4.0 * pi}, {"_fScale", 1.0 / thickness},
        {"_fScaleDepth", 0.25}, {"_fScaleOverScaleDepth", 1.0 / thickness / 0.25}, {"_Samples", 4.0},
        {"_G", -0.95}, {"_G2", 0.9025},
    };
    for (const Case& c : cases) EXPECT_NEAR(Value(c.name), c.value, std::abs(c.value) * 3e-6) << c.name;  // float radii
    const engine::Vector4 inverse = Vector("_cInvWaveLength");
    EXPECT_NEAR(inverse.x, 1.0 / std::pow(0.65, 4.0), 1e-5);
    EXPECT_NEAR(inverse.y, 1.0 / std::pow(0.57, 4.0), 1e-5);
    EXPECT_NEAR(inverse.z, 1.0 / std::pow(0.475, 4.0), 1e-5);
}

// The camera as the shell sees it: from the planet's centre, in units of a planet of radius 6371.
// Measured from the scene's origin in metres it would put a camera 2 km above the sea at a height
// of 2000 units, deep below the ground.
TEST_F(AtmosphereTest, TheCameraIsMeasuredFromThePlanetsCentreInTheShellsUnits) {
    s.earth->transform().setPosition({0.0f, -static_cast<float>(kEarthOcean) - 2000.0f, 0.0f});
    s.eye->transform().setPosition({0.0f, 0.0f, 0.0f});
    s.f.Step();
    const double unitsPerMetre = 6371.0 / kEarthOcean;
    EXPECT_NEAR(afs->cameraHeight, (kEarthOcean + 2000.0) * unitsPerMetre, 0.01);
    EXPECT_NEAR(Value("_fCameraHeight"), (kEarthOcean + 2000.0) * unitsPerMetre, 0.01);
    EXPECT_NEAR(Value("_fCameraHeight2"), std::pow((kEarthOcean + 2000.0) * unitsPerMetre, 2.0), 200.0);
    const engine::Vector4 camera = Vector("_v4CameraPos");
    EXPECT_NEAR(camera.y, (kEarthOcean + 2000.0) * unitsPerMetre, 0.01);
    EXPECT_EQ(camera.w, 0.0f);
}

TEST_F(AtmosphereTest, AMovingSunAndCameraAreFollowedInTheSameFrame) {
    for (const Vector3 toSun : {Vector3(0.0f, 1.0f, 0.0f), Vector3(0.8f, 0.0f, -0.6f)}) {
        const Vector3 at{0.0f, static_cast<float>(kEarthOcean) + 5000.0f * (toSun.x + 1.0f), 0.0f};
        s.PlaceVehicle(DoubleVector3(at));
        s.SunTowards(toSun);
        s.f.Step();
        const engine::Vector4 light = Vector("_v4LightDir");
        EXPECT_NEAR(Vector3::Dot({light.x, light.y, light.z}, toSun), 1.0f, 1e-5f);
        EXPECT_EQ(light.w, 0.0f);
        EXPECT_NEAR(Value("_fCameraHeight"), at.y * 6371.0 / kEarthOcean, 0.01);
    }
}

}  // namespace
}  // namespace orvanta
