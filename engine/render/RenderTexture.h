#pragma once
// An image a camera renders into instead of the screen (thumbnails, previews). Read it back
// with Texture2D::ReadPixels or ToTexture2D.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RenderTexture {
public:
    // 32-bit colour; depthBits 0, 16 or 24; antiAliasing 1 (off), 2, 4 or 8 samples. Sizes are
    // clamped to 1..8192 and other depth or sample counts to the nearest allowed (logged).
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    int antiAliasing() const { return antiAliasing_; }

    // The colour the last camera cleared it to (what it reads as without a graphics context).
    Color lastClearColor() const { return lastClear_; }
    void setLastClearColor(const Color& c) { lastClear_ = c; }

    // The whole target as a new texture.
    std::shared_ptr<Texture2D> ToTexture2D() const;

private:
    int width_;
    int height_;
    int depth_;
    int antiAliasing_;
    Color lastClear_ = Color::clear();
};

}  // namespace engine
