/*
 * Steps the world to draw a frame, then passes the screen through PNG encoding and decoding to
 * give tests a picture to probe.
 */
#include "tests/support/GraphicsScene.h"

namespace engine::test {

Rgba PixelAt(const Image& image, int x, int y) {
    // Rows are stored top first, so y is flipped: in a 4x3 image, (1, 0) lies in row 2 and starts
    // at byte (2 * 4 + 1) * 4 = 36.
    const size_t i =
        (static_cast<size_t>(image.height - 1 - y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

GraphicsScene::GraphicsScene(const GraphicsSettings& settings) : graphics(std::make_unique<Graphics>(settings)) {
    world.AddSubsystem(*graphics);
}

GraphicsScene::GraphicsScene(GraphicsMode mode, int width, int height)
    : GraphicsScene(Settings(mode, width, height)) {}

// Members are destroyed in reverse order, graphics before world, so the world must let go of the
// renderer here.
GraphicsScene::~GraphicsScene() { world.RemoveSubsystem(*graphics); }

GraphicsSettings GraphicsScene::Settings(GraphicsMode mode, int width, int height) {
    GraphicsSettings settings;
    settings.mode = mode;
    settings.width = width;
    settings.height = height;
    return settings;
}

void GraphicsScene::Step(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) world.Step(frameSeconds);
}

Image GraphicsScene::Shot() {
    Step();
    auto decoded = DecodePng(EncodePng(graphics->ReadScreen()));
    EXPECT_TRUE(decoded.ok()) << decoded.error();
    return decoded.ok() ? decoded.value() : Image();
}

}  // namespace engine::test
