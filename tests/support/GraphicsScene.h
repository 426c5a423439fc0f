#pragma once
// A world drawn by the engine's renderer, for tests that look at pictures or at the screen: in
// null mode, or offscreen when this machine can make an OpenGL context. The renderer is a
// subsystem of the world for the fixture's whole life.
//   engine::test::GraphicsScene scene(engine::GraphicsMode::Offscreen, 256, 256);
//   SKIP_WITHOUT_OFFSCREEN(scene);
//   const engine::Image shot = scene.Shot();
//   EXPECT_GT(engine::test::PixelAt(shot, 10, 10).r, 200);
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Png.h"
#include "engine/render/Graphics.h"

namespace engine::test {

struct Rgba {
    int r, g, b, a;
};

// The pixel at (x, y) of a picture read from the screen, with y counted from the bottom as
// screen points are.
Rgba PixelAt(const Image& image, int x, int y);
inline int Brightness(const Rgba& p) { return p.r + p.g + p.b; }

class GraphicsScene {
public:
    explicit GraphicsScene(const GraphicsSettings& settings);
    // The renderer in `mode` with a screen of width x height pixels and the default quality.
    explicit GraphicsScene(GraphicsMode mode = GraphicsMode::Null, int width = 320, int height = 240);
    ~GraphicsScene();
    GraphicsScene(const GraphicsScene&) = delete;
    GraphicsScene& operator=(const GraphicsScene&) = delete;

    static GraphicsSettings Settings(GraphicsMode mode, int width, int height);

    // The renderer draws offscreen (it falls back to null mode where no context can be made).
    bool offscreen() const { return graphics->mode() == GraphicsMode::Offscreen; }

    void Step(int frames = 1, double frameSeconds = 0.02);
    // Runs one frame and returns the screen as the PNG a screenshot would hold, decoded again.
    Image Shot();

    World world;
    std::unique_ptr<Graphics> graphics;
};

#define SKIP_WITHOUT_OFFSCREEN(scene)                                                                  \
    if (!(scene).offscreen())                                                                          \
    GTEST_SKIP() << "no offscreen OpenGL context on this machine (see the log above for the reason)"

}  // namespace engine::test
