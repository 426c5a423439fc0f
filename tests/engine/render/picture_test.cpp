// Pictures drawn offscreen and read back: what the player would see, checked pixel by pixel.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/platform/Png.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine::test {
namespace {

const Color kSky{0.1f, 0.2f, 0.4f, 1.0f};

bool NearSky(const Rgba& p) { return std::abs(p.r - 26) <= 2 && std::abs(p.g - 51) <= 2 && std::abs(p.b - 102) <= 2; }

// A grey cube seen from the front-right-top, lit from the upper right front: the top and the
// right face catch the light, the front face less, and the light never reaches the far sides.
class LitCubeTest : public ::testing::Test {
protected:
    LitCubeTest() : scene(GraphicsMode::Offscreen) {}
    void SetUp() override {
        SKIP_WITHOUT_OFFSCREEN(scene);
        camera = &scene.AddCamera({2.2f, 1.8f, -3.0f}, Vector3::zero(), kSky);
        // Light travelling down, to the left and forward (+z): it falls on the top, the right
        // (+x) face and the back; the front (-z) face is in shade.
        sun = &scene.AddSun({50.0f, -60.0f, 0.0f});
        cube = &scene.AddMesh("Cube", MeshBuilders::Cube(), Material::Create("Lit", Color(0.8f, 0.8f, 0.8f)));
    }
    // The screen pixel of a point on the cube's surface.
    Rgba At(const Image& image, const Vector3& surfacePoint) const {
        const Vector3 s = camera->WorldToScreenPoint(surfacePoint);
        return PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
    }

    RenderScene scene;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    GameObject* cube = nullptr;
};

TEST_F(LitCubeTest, FacesTowardsTheLightAreBrighterThanTheFaceInShadeAndTheSkyStaysClear) {
    const Image image = scene.Shot();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);
    const Rgba top = At(image, {0.0f, 0.5f, 0.0f});
    const Rgba right = At(image, {0.5f, 0.0f, 0.0f});
    const Rgba front = At(image, {0.0f, 0.0f, -0.5f});
    for (const Rgba& face : {top, right, front}) EXPECT_FALSE(NearSky(face));
    // The face in shade still gets the ambient light: darker, but not black.
    EXPECT_GT(Brightness(top), Brightness(front) + 60);
    EXPECT_GT(Brightness(right), Brightness(front) + 60);
    EXPECT_GT(Brightness(front), 30);
    // The corners of the picture show the clear colour.
    for (auto [x, y] : {std::pair{2, 2}, {317, 2}, {2, 237}, {317, 237}}) EXPECT_TRUE(NearSky(PixelAt(image, x, y)));
}

TEST_F(LitCubeTest, ALightThatDoesNotLightTheCubesLayerLeavesItAsDarkAsWithoutTheLight) {
    cube->setLayer(13);
    const Vector3 top{0.0f, 0.5f, 0.0f};
    const int lit = Brightness(At(scene.Shot(), top));
    sun->cullingMask = ~(1u << 13);
    const int masked = Brightness(At(scene.Shot(), top));
    sun->cullingMask = ~0u;
    sun->setEnabled(false);
    const int dark = Brightness(At(scene.Shot(), top));
    EXPECT_LT(masked, lit - 100);
    EXPECT_NEAR(masked, dark, 2);
    EXPECT_GT(masked, 30);  // the ambient light still shows it
}

TEST_F(LitCubeTest, ACameraDoesNotDrawLayersOutsideItsCullingMask) {
    cube->setLayer(5);
    camera->cullingMask = ~(1u << 5);
    EXPECT_TRUE(NearSky(At(scene.Shot(), {0.0f, 0.5f, 0.0f})));
    camera->cullingMask = 1u << 5;
    EXPECT_FALSE(NearSky(At(scene.Shot(), {0.0f, 0.5f, 0.0f})));
}

TEST_F(LitCubeTest, TheProjectedPointOfASmallMarkerIsWhereItIsDrawn) {
    // A small bright marker well away from the cube: its pixels centre on its screen point.
    const Vector3 where{-1.4f, 0.9f, 0.3f};
    scene.AddMesh("Marker", MeshBuilders::Cube(Vector3::one() * 0.08f), Material::Create("Unlit", Color::red()), where);
    const Image image = scene.Shot();
    const Vector3 s = camera->WorldToScreenPoint(where);
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgba p = PixelAt(image, x, y);
            if (p.r > 200 && p.g < 40 && p.b < 40) sx += x, sy += y, ++n;
        }
    ASSERT_GT(n, 4);
    EXPECT_NEAR(static_cast<double>(sx) / n + 0.5, s.x, 1.0);
    EXPECT_NEAR(static_cast<double>(sy) / n + 0.5, s.y, 1.0);
}

TEST_F(LitCubeTest, APointLightBrightensTheSideItIsNear) {
    sun->setEnabled(false);
    const Rgba before = At(scene.Shot(), {0.0f, 0.0f, -0.5f});
    GameObject& lamp = scene.world.CreateGameObject("Lamp");
    lamp.transform().setPosition({0.0f, 0.0f, -1.5f});
    Light& light = lamp.AddComponent<Light>(LightType::Point);
    light.color = Color(1.0f, 0.6f, 0.2f);
    light.intensity = 2.0f;
    light.range = 4.0f;
    const Rgba after = At(scene.Shot(), {0.0f, 0.0f, -0.5f});
    EXPECT_GT(after.r, before.r + 60);
    EXPECT_GT(after.r - after.b, before.r - before.b + 40);  // tinted by the lamp's warm colour
}

// Planet ground at night (the sun below the horizon), seen from above: a lamp standing on it
// lights a warm patch round its foot that fades out towards its range.
TEST(GroundPictureTest, ALampLightsTheGroundAtNightOutToItsRange) {
    RenderScene scene(GraphicsMode::Offscreen);
    SKIP_WITHOUT_OFFSCREEN(scene);
    Camera& camera = scene.AddCamera({0.0f, 30.0f, -30.0f}, Vector3::zero(), kSky);
    auto ground = Material::Create("Surface", Color::white());
    ground->SetVector("_LightDir", Vector4(0.0f, -1.0f, 0.0f, 0.0f));  // towards the sun: straight down
    ground->SetVector("_PlanetPos", Vector4(0.0f, -600000.0f, 0.0f, 0.0f));
    scene.AddMesh("Ground", MeshBuilders::Plane(120.0f, 120.0f, 24, 24), ground);
    auto brightness = [&](const Image& image, const Vector3& at) {
        const Vector3 s = camera.WorldToScreenPoint(at);
        return Brightness(PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y)));
    };
    const Vector3 foot{0.0f, 0.0f, 0.0f}, near{6.0f, 0.0f, 0.0f}, beyond{-30.0f, 0.0f, 0.0f};
    const Image dark = scene.Shot();

    GameObject& lamp = scene.world.CreateGameObject("Lamp");
    lamp.transform().setPosition({0.0f, 1.0f, 0.0f});
    Light& light = lamp.AddComponent<Light>(LightType::Point);
    light.color = Color(1.0f, 0.95f, 0.8f);
    light.intensity = 1.5f;
    light.range = 25.0f;
    const Image lit = scene.Shot();
    EXPECT_GT(brightness(lit, foot), brightness(dark, foot) + 80);
    EXPECT_GT(brightness(lit, near), brightness(dark, near) + 20);
    EXPECT_GT(brightness(lit, foot), brightness(lit, near));
    EXPECT_NEAR(brightness(lit, beyond), brightness(dark, beyond), 2) << "beyond its range the lamp adds nothing";
}

// The re-entry glow on a cube with the air streaming past it towards +x (the cube flies towards
// -x), seen from the side: the face the air meets glows brightest, and the glow trails downstream
// well beyond the cube as a wake that fades out, with nothing ahead of the cube.
TEST(ReentryPictureTest, TheGlowMeetsTheAirAndTrailsAFadingWakeDownstream) {
    RenderScene scene(GraphicsMode::Offscreen);
    SKIP_WITHOUT_OFFSCREEN(scene);
    Camera& camera = scene.AddCamera({0.0f, 0.0f, -6.0f}, Vector3::zero(), Color::black());
    auto glow = Material::Create("Reentry", Color(1.0f, 0.2f, 0.0f));
    glow->SetFloat("_Intensity", 8.0f);
    glow->SetVector("_ReentryDirection", Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    scene.AddMesh("Shell", MeshBuilders::FlatShaded(*MeshBuilders::Cube()), glow);
    const Image image = scene.Shot();
    auto red = [&](float x) {
        const Vector3 s = camera.WorldToScreenPoint({x, 0.0f, -0.5f});
        return PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y)).r;
    };
    EXPECT_LT(red(-0.8f), 5) << "nothing ahead of the cube";
    EXPECT_GT(red(1.2f), 20) << "the wake reaches past the cube";
    EXPECT_GT(red(0.8f), red(1.8f)) << "and fades downstream";
    // Seen head-on, the face the air meets is hot enough to whiten.
    Camera& ahead = scene.AddCamera({-6.0f, 0.0f, 0.0f}, Vector3::zero(), Color::black());
    camera.gameObject().SetActive(false);
    const Image front = scene.Shot();
    const Vector3 centre = ahead.WorldToScreenPoint({-0.5f, 0.0f, 0.0f});
    const Rgba face = PixelAt(front, static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(face.r, 240);
    EXPECT_GT(face.g, 150) << "white-hot, not only the glow's own red";
}

TEST_F(LitCubeTest, LowQualityDrawsAtAScaledResolutionIntoAFullSizeScreen) {
    scene.graphics->SetQualityLevel(0);
    const Image image = scene.Shot();
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 240);
    EXPECT_GT(Brightness(At(image, {0.0f, 0.5f, 0.0f})), Brightness(At(image, {0.0f, 0.0f, -0.5f})) + 60);
}

TEST(LinePictureTest, AGradientLineRunsFromItsStartColourToItsEndColourAndFadesOut) {
    RenderScene scene(GraphicsMode::Offscreen);
    SKIP_WITHOUT_OFFSCREEN(scene);
    Camera& camera = scene.AddCamera({0.0f, 0.0f, -10.0f}, Vector3::zero(), Color::black());
    GameObject& o = scene.world.CreateGameObject("Trajectory");
    LineRenderer& line = o.AddComponent<LineRenderer>();
    line.SetPositions(std::vector<Vector3>{{-4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
    line.startWidth = line.endWidth = 0.4f;
    Gradient g;
    g.SetKeys({{Color::red(), 0.0f}, {Color::blue(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
    line.colorGradient = g;
    const Image image = scene.Shot();
    auto at = [&](float x, float y = 0.0f) {
        const Vector3 s = camera.WorldToScreenPoint({x, y, 0.0f});
        return PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Rgba start = at(-3.8f), quarter = at(-2.0f), middle = at(0.0f), late = at(3.0f);
    EXPECT_GT(start.r, 230);
    EXPECT_LT(start.b, 30);
    EXPECT_NEAR(quarter.r, quarter.b * 3, 40);  // a quarter of the way from red to blue, fully opaque
    EXPECT_NEAR(middle.r, middle.b, 12);        // half way
    EXPECT_GT(middle.r + middle.b, 200);
    // Past the middle the line fades into the black background.
    EXPECT_GT(late.b, late.r);
    EXPECT_LT(late.b, 110);
    EXPECT_GT(late.b, 30);
    // Off the strip the background shows.
    EXPECT_EQ(Brightness(at(0.0f, 0.6f)), 0);
}

TEST(RenderTargetPictureTest, AnOrthographicViewIntoA128TargetReadsBackIntoATexture) {
    RenderScene scene(GraphicsMode::Offscreen);
    SKIP_WITHOUT_OFFSCREEN(scene);
    Camera& thumb = scene.AddCamera({0.0f, 0.0f, -50.0f}, Vector3::zero(), Color(0.0f, 0.0f, 0.0f, 0.0f));
    thumb.orthographic = true;
    thumb.orthographicSize = 2.0f;
    thumb.targetTexture = std::make_shared<RenderTexture>(128, 128, 16);
    // A 2 x 2 unlit square in a 4 x 4 view: the middle half of the picture, each way.
    scene.AddMesh("Part", MeshBuilders::Cube({2.0f, 2.0f, 0.1f}), Material::Create("Unlit", Color(0.2f, 0.8f, 0.4f)));
    bool postRenderSeen = false;
    struct Taker : Component {
        std::function<void()> fn;
        void OnPostRender() override { fn(); }
    };
    std::shared_ptr<Texture2D> picture;
    thumb.gameObject().AddComponent<Taker>().fn = [&] {
        postRenderSeen = true;
        picture = std::make_shared<Texture2D>(128, 128);
        EXPECT_TRUE(picture->ReadPixels(*thumb.targetTexture, Rect(0, 0, 128, 128)));
        picture->Apply();
    };
    scene.world.Step(0.02);
    ASSERT_TRUE(postRenderSeen);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetPixel32(64, 64), Color32(51, 204, 102, 255));
    EXPECT_EQ(picture->GetPixel32(34, 94), Color32(51, 204, 102, 255));
    EXPECT_EQ(picture->GetPixel32(28, 64), Color32(0, 0, 0, 0));  // outside: the transparent clear colour
    EXPECT_EQ(picture->GetPixel32(64, 100), Color32(0, 0, 0, 0));
    // The square's edges fall on the quarter lines of the picture.
    int covered = 0;
    for (int x = 0; x < 128; ++x) covered += picture->GetPixel32(x, 64).a == 255;
    EXPECT_NEAR(covered, 64, 2);
    // Thumbnails are written as PNG: the file decodes to the same picture, top row first.
    auto png = DecodePng(picture->EncodeToPNG());
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.value().width, 128);
    EXPECT_EQ(PixelAt(png.value(), 64, 64).g, 204);
    // The screen itself was not drawn by the target camera.
    EXPECT_EQ(Brightness(PixelAt(scene.graphics->ReadScreen(), 10, 10)), 0);
}

TEST(OverlayPictureTest, OverlayTrianglesAreDrawnInScreenPixelsFromTheLowerLeftOverTheScene) {
    RenderScene scene(GraphicsMode::Offscreen);
    SKIP_WITHOUT_OFFSCREEN(scene);
    scene.AddCamera({0.0f, 0.0f, -10.0f}, Vector3::zero(), kSky);
    auto checker = std::make_shared<Texture2D>(2, 1);
    checker->SetPixel32(0, 0, Color32(255, 255, 255, 255));
    checker->SetPixel32(1, 0, Color32(0, 0, 0, 255));
    checker->setFilterMode(FilterMode::Point);
    scene.graphics->AddOverlaySource([](UIBatch& b) {
        b.AddQuad(nullptr, Rect(10, 20, 50, 30), Rect(0, 0, 1, 1), Color32(255, 200, 0, 255));
    });
    const int textured = scene.graphics->AddOverlaySource([checker](UIBatch& b) {
        b.AddQuad(checker, Rect(100, 100, 40, 10), Rect(0, 0, 1, 1), Color32(255, 255, 255, 255));
        const Rect clip(200, 0, 20, 240);
        b.AddQuad(nullptr, Rect(180, 50, 60, 60), Rect(0, 0, 1, 1), Color32(0, 255, 0, 128), false, &clip);
    });
    Image image = scene.Shot();
    const Rgba panel = PixelAt(image, 30, 35);
    EXPECT_EQ(panel.r, 255);
    EXPECT_EQ(panel.g, 200);
    EXPECT_TRUE(NearSky(PixelAt(image, 30, 55)));  // above the panel
    EXPECT_EQ(Brightness(PixelAt(image, 110, 105)), 765);  // white half of the texture
    EXPECT_EQ(Brightness(PixelAt(image, 130, 105)), 0);    // black half
    const Rgba glass = PixelAt(image, 210, 80);            // half-transparent green over the sky
    EXPECT_NEAR(glass.g, (255 + 51) / 2, 3);
    EXPECT_NEAR(glass.b, 102 / 2, 3);
    EXPECT_TRUE(NearSky(PixelAt(image, 190, 80)));  // clipped away
    scene.graphics->RemoveOverlaySource(textured);
    image = scene.Shot();
    EXPECT_TRUE(NearSky(PixelAt(image, 110, 105)));
}

TEST(CameraOrderPictureTest, ALaterCameraDrawsOverItsViewportOnly) {
    RenderScene scene(GraphicsMode::Offscreen, 200, 100);
    SKIP_WITHOUT_OFFSCREEN(scene);
    Camera& back = scene.AddCamera({0.0f, 0.0f, -5.0f}, Vector3::zero(), Color::red());
    Camera& front = scene.AddCamera({0.0f, 0.0f, -5.0f}, Vector3::zero(), Color::blue());
    front.rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    front.depth = 1.0f;
    back.depth = 0.0f;
    Image image = scene.Shot();
    EXPECT_EQ(PixelAt(image, 20, 50).r, 255);
    EXPECT_EQ(PixelAt(image, 180, 50).b, 255);
    // Swapping the depths hides the narrow view under the full one.
    front.depth = -1.0f;
    image = scene.Shot();
    EXPECT_EQ(PixelAt(image, 180, 50).r, 255);
    // A camera that clears only depth draws its objects over the one before.
    front.depth = 1.0f;
    front.clearFlags = CameraClearFlags::Depth;
    scene.AddMesh("Box", MeshBuilders::Cube({100.0f, 100.0f, 0.1f}), Material::Create("Unlit", Color::green()),
                  {0.0f, 0.0f, 3.0f})
        .setLayer(8);
    back.cullingMask = ~(1u << 8);
    front.cullingMask = 1u << 8;
    image = scene.Shot();
    EXPECT_EQ(PixelAt(image, 20, 50).r, 255);
    EXPECT_EQ(PixelAt(image, 180, 50).g, 255);
}

TEST(FarDetailPictureTest, CoarseQualityDrawsLessOfTheFarPlane) {
    RenderScene scene(GraphicsMode::Offscreen, 64, 64);
    SKIP_WITHOUT_OFFSCREEN(scene);
    Camera& camera = scene.AddCamera(Vector3::zero(), {0.0f, 0.0f, 1.0f}, Color::black());
    camera.farClipPlane = 1000.0f;
    scene.AddMesh("FarPlanet", MeshBuilders::Sphere(100.0f), Material::Create("Unlit", Color::white()), {0, 0, 800});
    scene.graphics->SetQualityLevel(5);
    EXPECT_EQ(Brightness(PixelAt(scene.Shot(), 32, 32)), 765);
    scene.graphics->SetQualityLevel(0);  // draws 40% of the far plane's distance
    EXPECT_EQ(Brightness(PixelAt(scene.Shot(), 32, 32)), 0);
}

// Offscreen with no one looking, the whole frame is still drawn, into a screen a quarter of the
// size each way: camera viewports, overlay pixels and overlay clips all land where they would on
// the full screen, scaled, while the game goes on seeing the full screen size.
TEST(UnseenScreenPictureTest, TheSameFrameIsDrawnAQuarterOfTheSizeEachWay) {
    GraphicsSettings settings = GraphicsScene::Settings(GraphicsMode::Offscreen, 320, 240);
    settings.screenUnseen = true;
    RenderScene scene(settings);
    SKIP_WITHOUT_OFFSCREEN(scene);
    scene.AddCamera({0.0f, 0.0f, -5.0f}, Vector3::zero(), Color::red());
    Camera& right = scene.AddCamera({0.0f, 0.0f, -5.0f}, Vector3::zero(), Color::blue());
    right.rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    right.depth = 1.0f;
    scene.graphics->AddOverlaySource([](UIBatch& b) {
        b.AddQuad(nullptr, Rect(40, 40, 80, 40), Rect(0, 0, 1, 1), Color32(255, 255, 0, 255));
        const Rect clip(200, 0, 40, 240);
        b.AddQuad(nullptr, Rect(180, 140, 80, 80), Rect(0, 0, 1, 1), Color32(0, 255, 0, 255), false, &clip);
    });
    const Image image = scene.Shot();
    ASSERT_EQ(image.width, 80);
    ASSERT_EQ(image.height, 60);
    EXPECT_EQ(scene.graphics->screenWidth(), 320);
    EXPECT_EQ(scene.graphics->screenHeight(), 240);
    const Rgba leftView = PixelAt(image, 5, 50), rightView = PixelAt(image, 75, 50);
    EXPECT_EQ(leftView.r, 255);
    EXPECT_EQ(leftView.b, 0);
    EXPECT_EQ(rightView.b, 255);
    EXPECT_EQ(rightView.r, 0);
    const Rgba panel = PixelAt(image, 20, 15);  // the overlay's (40, 40, 80, 40), scaled
    EXPECT_EQ(panel.r, 255);
    EXPECT_EQ(panel.g, 255);
    EXPECT_EQ(PixelAt(image, 20, 25).g, 0);     // above it, the red view
    EXPECT_EQ(PixelAt(image, 55, 45).g, 255);   // inside the clip
    EXPECT_EQ(PixelAt(image, 47, 45).b, 255);   // clipped away: the blue view
    EXPECT_EQ(PixelAt(image, 47, 45).g, 0);
}

TEST(OffscreenBackendTest, ASurfacelessEglContextDrawsTheSamePicture) {
    RenderScene scene(GraphicsMode::Offscreen, 64, 64, OffscreenBackend::EglSurfaceless);
    SKIP_WITHOUT_OFFSCREEN(scene);
    scene.AddCamera({0.0f, 0.0f, -5.0f}, Vector3::zero(), kSky);
    scene.AddMesh("Ball", MeshBuilders::Sphere(1.0f), Material::Create("Unlit", Color::white()));
    const Image image = scene.Shot();
    EXPECT_EQ(Brightness(PixelAt(image, 32, 32)), 765);
    EXPECT_TRUE(NearSky(PixelAt(image, 1, 1)));
}

}  // namespace
}  // namespace engine::test
