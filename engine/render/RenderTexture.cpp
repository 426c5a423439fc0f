/*
 * Settles a render target's size, depth and sample count at construction, replacing unsupported
 * values with a warning, and copies its pixels into a texture on request.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {

int Nearest(int value, std::initializer_list<int> allowed, const char* what) {
    int best = *allowed.begin();
    // The strict comparison keeps the earlier entry on a tie: a depth of 8 gives 0, and 20 gives
    // 16.
    for (int a : allowed)
        if (std::abs(a - value) < std::abs(best - value)) best = a;
    if (best != value)
        Log::Warning(std::string("RenderTexture: ") + what + " " + std::to_string(value) + " is not supported, using " +
                     std::to_string(best));
    return best;
}

int ClampSize(int size) {
    if (size < 1 || size > 8192)
        Log::Warning("RenderTexture: size " + std::to_string(size) + " is outside 1..8192, clamped");
    // Zero and negative sizes become 1 and 10000 becomes 8192, so the stored sizes are positive.
    return std::clamp(size, 1, 8192);
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : width_(ClampSize(width)), height_(ClampSize(height)), depth_(Nearest(depthBits, {0, 16, 24}, "depth")),
      antiAliasing_(Nearest(antiAliasing, {1, 2, 4, 8}, "anti-aliasing")) {}

RenderTexture::~RenderTexture() { detail::ForgetRenderTexture(this); }

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D() const {
    auto texture = std::make_shared<Texture2D>(width_, height_);
    texture->ReadPixels(*this, Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)));
    texture->Apply();
    return texture;
}

}  // namespace engine
