// Images: the geometry a filled image gives the overlay batch (half a fill covers half the
// rectangle, from the chosen side or direction), sliced borders, colours, group opacity and
// drawing order; and the same on an offscreen screen, read back as pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine::test {
namespace {

using ui::Image;

// The area covered by the batch's triangles, and the centre of that area.
struct Coverage {
    float area = 0.0f;
    Vector2 centroid;
};

Coverage CoverageOf(const UIBatch& batch) {
    Coverage c;
    Vector2 weighted;
    const auto& v = batch.vertices();
    const auto& idx = batch.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
        const float area = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        c.area += area;
        weighted += (a + b + d) / 3.0f * area;
    }
    if (c.area > 0.0f) c.centroid = weighted / c.area;
    return c;
}

TEST(ImageFillTest, HalfAFillCoversHalfTheRectangleOnTheSideItStartsFrom) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        Vector2 centroidDirection;  // from the rectangle's centre towards the filled half
    };
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, Image::Left, true, {-1, 0}},
        {"horizontal from the right", Image::FillMethod::Horizontal, Image::Right, true, {1, 0}},
        {"vertical from the bottom", Image::FillMethod::Vertical, Image::Bottom, true, {0, -1}},
        {"vertical from the top", Image::FillMethod::Vertical, Image::Top, true, {0, 1}},
        // From straight up, clockwise, half a turn covers the right half.
        {"radial from the top, clockwise", Image::FillMethod::Radial360, Image::Origin360Top, true, {1, 0}},
        {"radial from the top, counter-clockwise", Image::FillMethod::Radial360, Image::Origin360Top, false, {-1, 0}},
        {"radial from the right, clockwise", Image::FillMethod::Radial360, Image::Origin360Right, true, {0, -1}},
        {"radial from the bottom, clockwise", Image::FillMethod::Radial360, Image::Origin360Bottom, true, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene scene;
        Image& image = scene.Add<Image>("Gauge", Rect(40, 30, 200, 100));
        image.setType(Image::Type::Filled);
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        image.setFillClockwise(c.clockwise);
        image.setFillAmount(0.5f);
        scene.Step();
        const Coverage half = CoverageOf(scene.graphics->overlayBatch());
        EXPECT_NEAR(half.area, 200.0f * 100.0f * 0.5f, 1.0f);
        const Vector2 off = half.centroid - Vector2(140, 80);
        EXPECT_GT(Vector2::Dot(off.normalized(), c.centroidDirection), 0.99f);
        for (const UIVertex& v : scene.graphics->overlayBatch().vertices()) {
            EXPECT_TRUE(v.position.x >= 40.0f - 1e-3f && v.position.x <= 240.0f + 1e-3f);
            EXPECT_TRUE(v.position.y >= 30.0f - 1e-3f && v.position.y <= 130.0f + 1e-3f);
        }
        // A quarter and three quarters cover their shares; nothing and everything the ends.
        for (float amount : {0.0f, 0.25f, 0.75f, 1.0f}) {
            image.setFillAmount(amount);
            scene.Step();
            EXPECT_NEAR(CoverageOf(scene.graphics->overlayBatch()).area, 20000.0f * amount, 1.0f) << amount;
        }
    }
}

TEST(ImageTest, ASlicedImageKeepsItsBordersAndStretchesItsMiddle) {
    UiScene scene;
    auto texture = std::make_shared<Texture2D>(32, 32, Color32(255, 255, 255, 255));
    Image& image = scene.Add<Image>("Panel", Rect(10, 10, 200, 60));
    image.setSprite(Sprite::Create(texture, Rect(0, 0, 32, 32), {0.5f, 0.5f}, 100.0f, Vector4(8, 8, 8, 8)));
    image.setType(Image::Type::Sliced);
    scene.Step();
    const UIBatch& batch = scene.graphics->overlayBatch();
    ASSERT_EQ(batch.indices().size(), 9u * 6u);
    // The lower-left corner piece is 8 x 8 units and shows the texture's first 8 x 8 pixels.
    const UIVertex& first = batch.vertices()[batch.indices()[0]];
    const UIVertex& opposite = batch.vertices()[batch.indices()[2]];
    EXPECT_EQ(first.position, Vector2(10, 10));
    EXPECT_EQ(opposite.position, Vector2(18, 18));
    EXPECT_EQ(opposite.uv, Vector2(0.25f, 0.25f));
    EXPECT_NEAR(CoverageOf(batch).area, 200.0f * 60.0f, 0.5f);
    // Without its centre the middle piece is gone; borders wider than the image shrink to fit.
    image.setFillCenter(false);
    image.rectTransform().setSizeDelta({10, 60});
    scene.Step();
    EXPECT_EQ(batch.indices().size(), 6u * 6u);  // the three middle-column pieces have no width left
    EXPECT_NEAR(CoverageOf(batch).area, 10.0f * 60.0f, 0.5f);
}

TEST(ImageTest, ColoursGroupsAndMasksShapeWhatIsDrawnInHierarchyOrder) {
    UiScene scene;
    Image& back = scene.Add<Image>("Back", Rect(0, 0, 100, 100));
    back.setColor(Color(1, 0, 0, 1));
    GameObject& window = scene.Add("Window", Rect(10, 10, 50, 50)).gameObject();
    auto& group = window.AddComponent<ui::CanvasGroup>();
    group.setAlpha(0.5f);
    window.AddComponent<ui::RectMask2D>();
    Image& inner = scene.Add<Image>("Inner", Rect(20, 20, 100, 100), &window);
    inner.setColor(Color(0, 0, 1, 0.5f));
    scene.Step();
    const UIBatch& batch = scene.graphics->overlayBatch();
    ASSERT_EQ(batch.commands().size(), 2u);  // the clip rectangle splits the batch
    EXPECT_FALSE(batch.commands()[0].clip);
    EXPECT_TRUE(batch.commands()[1].clip);
    EXPECT_EQ(batch.commands()[1].clipRect, Rect(10, 10, 50, 50));
    EXPECT_EQ(batch.vertices()[0].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(batch.vertices()[4].color.b, 255);
    EXPECT_EQ(batch.vertices()[4].color.a, 64);  // half of half
    // Hidden objects, disabled images and fully faded groups draw nothing.
    group.setAlpha(0.0f);
    back.setEnabled(false);
    scene.Step();
    EXPECT_TRUE(batch.empty());
    group.setAlpha(1.0f);
    window.SetActive(false);
    scene.Step();
    EXPECT_TRUE(batch.empty());
}

TEST(ImagePictureTest, AHalfFilledImageLightsHalfItsRectangleOnScreen) {
    UiScene scene(GraphicsMode::Offscreen, 320, 240);
    SKIP_WITHOUT_OFFSCREEN(scene);
    for (const auto method : {Image::FillMethod::Horizontal, Image::FillMethod::Vertical, Image::FillMethod::Radial360}) {
        SCOPED_TRACE(static_cast<int>(method));
        Image& image = scene.Add<Image>("Bar", Rect(60, 40, 200, 160));
        image.setColor(Color(1, 1, 1, 1));
        image.setType(Image::Type::Filled);
        image.setFillMethod(method);
        image.setFillOrigin(method == Image::FillMethod::Radial360 ? Image::Origin360Top : 0);
        image.setFillAmount(0.5f);
        const engine::Image shot = scene.Shot();
        int lit = 0, litOutside = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const bool bright = PixelAt(shot, x, y).r > 127;
                const bool inside = x >= 60 && x < 260 && y >= 40 && y < 200;
                lit += bright && inside;
                litOutside += bright && !inside;
            }
        EXPECT_EQ(litOutside, 0);
        EXPECT_NEAR(lit, 200 * 160 / 2, 200 * 160 / 50);  // half, give or take the edge pixels
        // The lit half is where the fill starts.
        const Vector2 probe = method == Image::FillMethod::Vertical ? Vector2(160, 60) : Vector2(90, 120);
        const Vector2 other = method == Image::FillMethod::Vertical ? Vector2(160, 180) : Vector2(230, 120);
        const bool fromLeft = method != Image::FillMethod::Radial360;  // the radial fill from the top turns right
        EXPECT_EQ(PixelAt(shot, static_cast<int>(probe.x), static_cast<int>(probe.y)).r > 127, fromLeft);
        EXPECT_EQ(PixelAt(shot, static_cast<int>(other.x), static_cast<int>(other.y)).r > 127, !fromLeft);
        scene.world.Destroy(image.gameObject());
    }
}

}  // namespace
}  // namespace engine::test
