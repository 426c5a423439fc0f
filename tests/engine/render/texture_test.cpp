// Textures, sprites and the overlay batch: pixels, orientation, wrap and filter modes, PNG files.
#include <gtest/gtest.h>

#include "engine/platform/Png.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UIBatch.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// A 3 x 2 picture whose pixel (x, y) is (10x, 10y, 0).
std::shared_ptr<Texture2D> Ramp() {
    auto t = std::make_shared<Texture2D>(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) t->SetPixel32(x, y, Color32(static_cast<uint8_t>(10 * x), static_cast<uint8_t>(10 * y), 0));
    return t;
}

// Each case reads the stored pixels straight after the mode is set, with no Apply between, so the
// wrap mode must take effect on reads at once.
TEST(TextureTest, ReadsOutsideThePictureFollowTheWrapMode) {
    auto t = Ramp();
    struct Case {
        WrapMode mode;
        int x, y;
        Color32 expected;
    };
    // With width 3 and height 2, Clamp takes (7, 9) to (2, 1). Repeat must give a non-negative
    // remainder: x = -4 wraps to 2, where the C++ % operator alone would give -1, and y = -2 wraps
    // to 0.
    const Case cases[] = {
        {WrapMode::Clamp, -5, 0, {0, 0, 0}},    {WrapMode::Clamp, 7, 9, {20, 10, 0}},
        {WrapMode::Repeat, -1, 0, {20, 0, 0}},  {WrapMode::Repeat, 4, 3, {10, 10, 0}},
        {WrapMode::Repeat, -4, -2, {20, 0, 0}},
    };
    for (const Case& c : cases) {
        t->setWrapMode(c.mode);
        EXPECT_EQ(t->GetPixel32(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST(TextureTest, WritesOutsideThePictureAreDroppedAndBlocksAreClipped) {
    auto t = std::make_shared<Texture2D>(4, 4, Color32(0, 0, 0, 0));
    t->SetPixel32(-1, 0, Color32(255, 0, 0));
    // (4, 4) is one past the last pixel on both axes, so it catches a bounds test that lets the
    // size itself through.
    t->SetPixel32(4, 4, Color32(255, 0, 0));
    for (const Color32& c : t->GetPixels32()) EXPECT_EQ(c, Color32(0, 0, 0, 0));
    // A 3 x 3 block at (2, 2) keeps its lower-left 2 x 2 corner.
    std::vector<Color32> block(9);
    // Each value is the pixel's own index in the block, row by row: i = 3 * y + x.
    for (int i = 0; i < 9; ++i) block[static_cast<size_t>(i)] = Color32(static_cast<uint8_t>(i), 0, 0);
    t->SetPixels32(2, 2, 3, 3, block);
    EXPECT_EQ(t->GetPixel32(2, 2).r, 0);
    EXPECT_EQ(t->GetPixel32(3, 2).r, 1);
    // This is column 0 of the block's second row, index 3 * 1 + 0 = 3. Stepping through the source
    // by the clipped width of 2 would give 2 here instead.
    EXPECT_EQ(t->GetPixel32(2, 3).r, 3);
    EXPECT_EQ(t->GetPixel32(3, 3).r, 4);
    EXPECT_EQ(t->GetPixel32(1, 1).a, 0);
}

TEST(TextureTest, PixelListsOfTheWrongSizeAreRefused) {
    auto t = Ramp();
    test::LogCapture log;
    // The texture holds six pixels and this list has five; the next call names a 2 x 2 block, four
    // pixels, and gives three. Each refusal logs one message, hence the count of 2.
    t->SetPixels32(std::vector<Color32>(5, Color32(1, 2, 3)));
    t->SetPixels32(0, 0, 2, 2, std::vector<Color32>(3));
    EXPECT_EQ(log.count("nothing changed"), 2);
    EXPECT_EQ(t->GetPixel32(2, 1), Color32(20, 10, 0));
}

TEST(TextureTest, ImagesRunTopToBottomAndTexturesBottomToTop) {
    auto t = Ramp();
    const Image image = t->ToImage();
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // The image's first row is the texture's top row (y = 1).
    EXPECT_EQ(image.rgba[0 * 4 + 1], 10);
    // Four bytes per pixel: skip the first row's 3 pixels, then 2 more, to reach byte 20, the red
    // of the bottom right pixel. That is texture pixel (2, 0), so red is 20 and green 0.
    EXPECT_EQ(image.rgba[(3 + 2) * 4 + 0], 20);
    EXPECT_EQ(image.rgba[(3 + 2) * 4 + 1], 0);
    Texture2D back(image);
    EXPECT_EQ(back.GetPixels32(), t->GetPixels32());
}

TEST(TextureTest, PngFilesRoundTripAndUnreadableOnesGiveNoTexture) {
    test::TempDir dir;
    auto t = Ramp();
    // A nearly transparent pixel with colour in it shows that alpha is kept and that colour is not
    // multiplied by it on the way through the file.
    t->SetPixel32(1, 1, Color32(1, 2, 3, 4));
    ASSERT_TRUE(WritePng(dir / "ramp.png", t->ToImage()).ok());
    auto loaded = Texture2D::LoadPng(dir / "ramp.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPixels32(), t->GetPixels32());
    auto decoded = DecodePng(t->EncodeToPNG());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(Texture2D(decoded.value()).GetPixels32(), t->GetPixels32());

    // Capture starts only after the successful loads, so the message found must come from the
    // missing file.
    test::LogCapture log;
    EXPECT_FALSE(Texture2D::LoadPng(dir / "missing.png"));
    EXPECT_TRUE(log.contains("missing.png"));
}

TEST(TextureTest, BilinearSamplingBlendsNeighboursAndPointSamplingPicksOne) {
    Texture2D t(2, 1);
    t.SetPixel32(0, 0, Color32(0, 0, 0));
    t.SetPixel32(1, 0, Color32(255, 255, 255));
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-4f);  // half way between the pixel centres
    // The two pixel centres lie at u = 0.25 and u = 0.75, so sampling exactly on the first gives
    // no share of the second.
    EXPECT_NEAR(t.GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-4f);
    t.setFilterMode(FilterMode::Point);
    // 0.6 * 2 = 1.2 falls in pixel 1 and 0.4 * 2 = 0.8 in pixel 0. Blending would have given 0.7
    // and 0.3.
    EXPECT_EQ(t.GetPixelBilinear(0.6f, 0.5f).r, 1.0f);
    EXPECT_EQ(t.GetPixelBilinear(0.4f, 0.5f).r, 0.0f);
}

TEST(TextureTest, ApplyAndModeChangesMarkTheGraphicsCardCopyStale) {
    Texture2D t(2, 2);
    const uint64_t r0 = t.revision();
    t.SetPixel32(0, 0, Color32(9, 9, 9));
    EXPECT_EQ(t.revision(), r0);  // changed pixels reach the card at the next Apply
    t.Apply();
    EXPECT_GT(t.revision(), r0);
    // Taken again after Apply, so that the rise checked below can come only from the wrap mode
    // change.
    const uint64_t r1 = t.revision();
    t.setWrapMode(WrapMode::Repeat);
    EXPECT_GT(t.revision(), r1);
}

TEST(SpriteTest, RegionsInPixelsGiveTextureCoordinatesAndWorldSize) {
    auto t = std::make_shared<Texture2D>(256, 128);
    // Texture coordinates are the region over the texture size: 64 / 256 and 32 / 128 give 0.25,
    // 128 / 256 and 64 / 128 give 0.5. World size is the region over 64 pixels per unit: 2 x 1.
    const Sprite s = Sprite::Create(t, Rect(64, 32, 128, 64), {0.5f, 0.0f}, 64.0f, Vector4(8, 8, 8, 8));
    EXPECT_EQ(s.uvRect(), Rect(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_TRUE(s.worldSize() == Vector2(2.0f, 1.0f));
    EXPECT_TRUE(s.hasBorder());
    const Sprite whole = Sprite::FromTexture(t);
    EXPECT_EQ(whole.rect, Rect(0, 0, 256, 128));
    EXPECT_FALSE(whole.hasBorder());
    EXPECT_EQ(Sprite().uvRect(), Rect(0, 0, 1, 1));
}

TEST(UIBatchTest, NeighboursWithTheSameTextureModeAndClipShareOneCommand) {
    auto atlas = std::make_shared<Texture2D>(4, 4);
    const Rect clip(0, 0, 100, 100), otherClip(0, 0, 50, 50);
    UIBatch b;
    const Rect r(0, 0, 10, 10), uv(0, 0, 1, 1);
    b.AddQuad(nullptr, r, uv, Color32());
    b.AddQuad(nullptr, r, uv, Color32());                     // merges
    b.AddQuad(atlas, r, uv, Color32(), true);                 // new texture
    b.AddQuad(atlas, r, uv, Color32(), true);                 // merges
    b.AddQuad(atlas, r, uv, Color32(), false);                // other mode
    b.AddQuad(atlas, r, uv, Color32(), false, &clip);         // clipped
    b.AddQuad(atlas, r, uv, Color32(), false, &clip);         // merges
    b.AddQuad(atlas, r, uv, Color32(), false, &otherClip);    // other clip
    ASSERT_EQ(b.commands().size(), 5u);
    // A quad adds six indices, and the eight quads fall into runs of 2, 2, 1, 2 and 1. Each
    // command must start where the one before ends, which the running sum checks.
    const uint32_t counts[] = {12, 12, 6, 12, 6};
    uint32_t first = 0;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(b.commands()[i].indexCount, counts[i]);
        EXPECT_EQ(b.commands()[i].firstIndex, first);
        first += counts[i];
    }
    EXPECT_TRUE(b.commands()[3].clip);
    EXPECT_EQ(b.commands()[4].clipRect, otherClip);
    // Merging joins commands only: all eight quads keep four vertices of their own.
    EXPECT_EQ(b.vertices().size(), 32u);
    // Indices are offset to the vertices of their own quad.
    EXPECT_EQ(b.indices()[6], 4u);
    b.Clear();
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(b.commands().empty());
}

TEST(UIBatchTest, IndicesPastTheGivenVerticesAddNothing) {
    UIBatch b;
    const UIVertex v[3] = {};
    // Two valid indices come before the bad one, so the whole list has to be checked before
    // anything is added; otherwise part of a triangle or its vertices would stay in the batch.
    const uint32_t bad[3] = {0, 1, 3};
    test::LogCapture log;
    b.AddTriangles(nullptr, v, bad);
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(b.vertices().empty());
    EXPECT_TRUE(log.contains("index 3 is past the 3 vertices"));
}

}  // namespace
}  // namespace engine
