// Camera projection without any graphics: screen points, depths, rays and viewports, and the
// order cameras draw in.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {

// One camera set-up, run through every CameraProjectionTest.
struct CameraCase {
    const char* name;
    bool orthographic;
    Rect viewport;
    int targetSize;  // 0: the screen
    Vector3 position;
    Vector3 euler;
    // GoogleTest calls this to print the parameter, so failures show the case name and not raw
    // bytes.
    friend void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }
};

class CameraProjectionTest : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override {
        const CameraCase& c = GetParam();
        GameObject& o = world.CreateGameObject("Camera");
        o.transform().setPosition(c.position);
        o.transform().setEulerAngles(c.euler);
        // The component belongs to the world, so this pointer is valid as long as the fixture's
        // world is.
        camera = &o.AddComponent<Camera>();
        camera->orthographic = c.orthographic;
        camera->fieldOfView = 50.0f;
        camera->orthographicSize = 7.0f;
        camera->rect = c.viewport;
        // With a target the camera measures its pixels in that square texture; without one it uses
        // the screen size.
        if (c.targetSize) camera->targetTexture = std::make_shared<RenderTexture>(c.targetSize, c.targetSize);
    }
    // Points spread through the view, 2 to 80 units ahead.
    std::vector<Vector3> PointsAhead() const {
        std::vector<Vector3> out;
        // 18 points, 3 depths by 6 viewport positions, mostly off centre so that mirrored or
        // swapped axes are noticed.
        for (float depth : {2.0f, 9.0f, 80.0f})
            for (float vx : {0.1f, 0.5f, 0.93f})
                for (float vy : {0.07f, 0.6f}) out.push_back(camera->ViewportToWorldPoint({vx, vy, depth}));
        return out;
    }
    World world;
    Camera* camera = nullptr;
};

TEST_P(CameraProjectionTest, TheRayThroughAPointsScreenPositionPassesThroughThePoint) {
    for (const Vector3& p : PointsAhead()) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        const Ray ray = camera->ScreenPointToRay(s);
        // Distance along the ray to the spot nearest the point; positive means the point lies
        // ahead of the ray's start.
        const float along = Vector3::Dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        // The tolerance grows with distance, as float error does: about 0.08 at 80 units.
        EXPECT_LT(Vector3::Distance(ray.GetPoint(along), p), 1e-3f * (1.0f + along)) << p.x << " " << p.y << " " << p.z;
        // The ray starts on the near plane.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-3f);
    }
}

TEST_P(CameraProjectionTest, ScreenToWorldPointUndoesWorldToScreenPoint) {
    for (const Vector3& p : PointsAhead()) {
        const Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
        EXPECT_LT(Vector3::Distance(back, p), 1e-3f * (1.0f + p.magnitude()));
    }
}

TEST_P(CameraProjectionTest, DepthIsTheDistanceAlongTheViewAndNegativeBehindTheCamera) {
    const Transform& t = camera->transform();
    for (float d : {5.0f, -5.0f, -0.5f}) {
        // The sideways offsets must not change the depth: at d = 5 the straight distance is about
        // 5.013, yet z stays 5.
        const Vector3 p = t.position() + t.forward() * d + t.right() * 0.3f + t.up() * 0.2f;
        EXPECT_NEAR(camera->WorldToScreenPoint(p).z, d, 1e-4f);
    }
}

TEST_P(CameraProjectionTest, TheViewportsCornersAndCentreMapToItsPixels) {
    const Rect px = camera->pixelRect();
    const int size = GetParam().targetSize ? GetParam().targetSize : 0;
    // No renderer exists in this test, so the screen counts as 1280 by 720.
    EXPECT_EQ(camera->targetWidth(), size ? size : 1280);
    EXPECT_EQ(camera->targetHeight(), size ? size : 720);
    const Vector3 centre = camera->WorldToScreenPoint(camera->ViewportToWorldPoint({0.5f, 0.5f, 10.0f}));
    // The viewport's centre, not the screen's: a rect of 0.5, 0.25, 0.5, 0.5 covers x 640 to 1280
    // and y 180 to 540, so its centre is 960, 360.
    EXPECT_NEAR(centre.x, px.center().x, 1e-2f);
    EXPECT_NEAR(centre.y, px.center().y, 1e-2f);
    const Vector3 corner = camera->ScreenToViewportPoint({px.xMax(), px.yMin(), 3.0f});
    // The right and bottom edges give 1 and 0, and the depth of 3 passes through unchanged.
    EXPECT_TRUE(corner == Vector3(1.0f, 0.0f, 3.0f));
    EXPECT_NEAR(camera->aspect(), px.width / px.height, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraProjectionTest,
    ::testing::Values(CameraCase{"Perspective", false, {0, 0, 1, 1}, 0, {0, 1, -10}, {0, 0, 0}},
                      CameraCase{"PerspectiveTurned", false, {0, 0, 1, 1}, 0, {3, -2, 7}, {20, 135, 10}},
                      CameraCase{"PerspectiveViewport", false, {0.5f, 0.25f, 0.5f, 0.5f}, 0, {0, 0, 0}, {-30, 40, 0}},
                      CameraCase{"OrthographicThumbnail", true, {0, 0, 1, 1}, 128, {0, 4, 50}, {0, 180, 0}},
                      CameraCase{"OrthographicTurned", true, {0.1f, 0.1f, 0.8f, 0.6f}, 512, {1, 2, 3}, {45, 10, 5}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(CameraTest, AKnownPointLandsWhereTheFieldOfViewSays) {
    World world;
    Camera& c = world.CreateGameObject("Camera").AddComponent<Camera>();
    c.fieldOfView = 90.0f;
    // 10 ahead and 10 up is the top edge of a 90-degree view: the top of the 720-pixel screen.
    const Vector3 s = c.WorldToScreenPoint({0.0f, 10.0f, 10.0f});
    EXPECT_NEAR(s.x, 640.0f, 1e-3f);
    EXPECT_NEAR(s.y, 720.0f, 1e-3f);
    EXPECT_NEAR(s.z, 10.0f, 1e-5f);
    // Orthographic: a half-height of 5 spans the screen's height.
    c.orthographic = true;
    c.orthographicSize = 5.0f;
    // The half-width is 5 * 16 / 9, about 8.89, so this point sits on the left edge, pixel 0.
    EXPECT_NEAR(c.WorldToScreenPoint({-5.0f * 16.0f / 9.0f, -5.0f, 3.0f}).x, 0.0f, 1e-3f);
    EXPECT_NEAR(c.WorldToScreenPoint({0.0f, -5.0f, 3.0f}).y, 0.0f, 1e-3f);
    // Orthographic rays are parallel, so an off-centre pixel still looks straight forward.
    EXPECT_TRUE(c.ScreenPointToRay(Vector2(100, 100)).direction == Vector3::forward());
}

TEST(CameraTest, TheScreenSizeComesFromTheRendererWhenThereIsOne) {
    World world;
    Camera& c = world.CreateGameObject("Camera").AddComponent<Camera>();
    GraphicsSettings settings;
    settings.mode = GraphicsMode::Null;
    settings.width = 800;
    settings.height = 600;
    // Created after the camera, which still picks up the new size: it asks the renderer at each
    // call and keeps no copy, as the resize below also shows.
    Graphics graphics(settings);
    EXPECT_EQ(c.pixelWidth(), 800);
    graphics.SetScreenSize(1024, 768);
    EXPECT_EQ(c.pixelHeight(), 768);
    EXPECT_NEAR(c.WorldToScreenPoint({0, 0, 5}).x, 512.0f, 1e-3f);
}

TEST(CameraTest, CamerasDrawInDepthOrderAndTheMainCameraIsFoundByItsTag) {
    World world;
    auto add = [&](const char* name, float depth) -> Camera& {
        Camera& c = world.CreateGameObject(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    };
    Camera& far = add("ReallyFar", -1.0f);
    Camera& main = add("Main Camera", 0.0f);
    Camera& map = add("MapCamera", 2.0f);
    Camera& ui = add("Overlay", 0.0f);
    // The object's name, "Main Camera", does not count; nothing carries the tag yet.
    EXPECT_EQ(Camera::main(), nullptr);
    main.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &main);
    // Lowest depth first. Main and ui share depth 0 and appear in the order they were created; map
    // was created before ui, but its depth of 2 puts it last.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&far, &main, &ui, &map}));
    // Deactivating the object and disabling the component both take a camera out of the list, and
    // a disabled camera is not the main one even with its tag.
    map.gameObject().SetActive(false);
    main.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&far, &ui}));
}

}  // namespace
}  // namespace engine
