/*
 * Keeps a texture's pixels in one CPU array, bottom row first, with a revision number by which the
 * renderer notices changes. Setting pixels, filling and reading back from a render target leave
 * the revision alone, so Apply has to follow them; a new size, a loaded image or a changed mode
 * raises it directly. Reads outside the picture follow the wrap mode, while writes there are
 * dropped. Images store their top row first, so both conversions flip the rows.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// At this limit a texture has 16384 x 16384 = 268435456 pixels, so the int arithmetic in Index
// cannot overflow.
constexpr int kMaxSize = 16384;

int ClampSize(int size, const char* what) {
    if (size >= 1 && size <= kMaxSize) return size;
    Log::Warning(std::string("Texture2D: ") + what + " " + std::to_string(size) + " is outside 1.." +
                 std::to_string(kMaxSize) + ", using the nearest allowed size");
    return std::clamp(size, 1, kMaxSize);
}

// Maps any coordinate into 0..size-1; size must be at least 1, which ClampSize ensures. C++
// remainders take the sign of the dividend, so when repeating with size 4, -1 % 4 is -1 and
// becomes 3.
int Wrap(int i, int size, WrapMode mode) {
    if (mode == WrapMode::Clamp) return std::clamp(i, 0, size - 1);
    const int m = i % size;
    return m < 0 ? m + size : m;
}

}  // namespace

// The pixel count uses the clamped members, not the arguments, so the array matches the reported
// size. This relies on width_ and height_ being declared before pixels_.
Texture2D::Texture2D(int width, int height, Color32 fill)
    : width_(ClampSize(width, "width")), height_(ClampSize(height, "height")),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

// Starts with one pixel to match the default 1x1 size, so the texture stays consistent if
// LoadImage refuses the image.
Texture2D::Texture2D(const Image& image) : pixels_(1) { LoadImage(image); }

Texture2D::~Texture2D() { detail::ForgetTexture(this); }

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::filesystem::path& path) {
    auto image = ReadPng(path);
    if (!image) {
        Log::Error("Texture2D: cannot load " + path.string() + ": " + image.error());
        return nullptr;
    }
    return std::make_shared<Texture2D>(image.value());
}

// Created on the first call and kept in a static, so all callers share one object and a change to
// its pixels would show for every user.
const std::shared_ptr<Texture2D>& Texture2D::white() {
    static const std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>(1, 1, Color32(255, 255, 255, 255));
    return texture;
}

int Texture2D::Index(int x, int y) const {
    return Wrap(y, height_, wrapMode_) * width_ + Wrap(x, width_, wrapMode_);
}

Color Texture2D::GetPixel(int x, int y) const { return pixels_[Index(x, y)]; }
Color32 Texture2D::GetPixel32(int x, int y) const { return pixels_[Index(x, y)]; }

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at half steps, hence the 0.5 shift. With width 4, u = 0.5 gives fx = 1.5,
    // so x0 is 1 and tx is 0.5: an equal mix of pixels 1 and 2.
    const float fx = u * width_ - 0.5f;
    const float fy = v * height_ - 0.5f;
    // Adding the half back leaves floor(u * width), the pixel that contains the point.
    if (filterMode_ == FilterMode::Point)
        return GetPixel(static_cast<int>(std::floor(fx + 0.5f)), static_cast<int>(std::floor(fy + 0.5f)));
    // Floor, not a plain cast, because a cast rounds towards zero: fx = -0.25 must give x0 = -1
    // and tx = 0.75. The neighbours may lie outside the picture, where GetPixel applies the wrap
    // mode.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0;
    const float ty = fy - y0;
    const Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32(color)); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D::SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " texture; nothing changed");
        return;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels) {
    if (blockWidth < 0 || blockHeight < 0 ||
        pixels.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight)) {
        Log::Error("Texture2D::SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a block of " +
                   std::to_string(blockWidth) + "x" + std::to_string(blockHeight) + "; nothing changed");
        return;
    }
    // Cuts the block to the picture. With x = -2 and blockWidth = 5, x0 is 0 and x1 is 3: each row
    // skips its first two source pixels and copies three.
    const int x0 = std::max(x, 0), x1 = std::min(x + blockWidth, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + blockHeight, height_);
    for (int row = y0; row < y1; ++row) {
        const Color32* src = pixels.data() + static_cast<size_t>(row - y) * blockWidth + (x0 - x);
        // For a block lying wholly beside the picture x1 - x0 can be negative, so the length is
        // held at zero.
        std::copy(src, src + std::max(0, x1 - x0), pixels_.begin() + static_cast<size_t>(row) * width_ + x0);
    }
}

void Texture2D::Fill(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

void Texture2D::Reinitialize(int width, int height, Color32 fill) {
    width_ = ClampSize(width, "width");
    height_ = ClampSize(height, "height");
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
    ++revision_;
}

void Texture2D::LoadImage(const Image& image) {
    // Everything is checked before any member changes, so a refused image leaves size, pixels and
    // revision as they were.
    if (image.width < 1 || image.height < 1 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error("Texture2D: image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   " with " + std::to_string(image.rgba.size()) + " bytes is not a valid picture; texture left as it was");
        return;
    }
    width_ = ClampSize(image.width, "width");
    height_ = ClampSize(image.height, "height");
    pixels_.resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        // Source rows are stepped by the image's own width, since width_ may have been clamped. An
        // image above the size limit therefore keeps its upper-left part.
        const uint8_t* src = image.rgba.data() + static_cast<size_t>(height_ - 1 - y) * image.width * 4;
        for (int x = 0; x < width_; ++x, src += 4)
            pixels_[static_cast<size_t>(y) * width_ + x] = Color32(src[0], src[1], src[2], src[3]);
    }
    ++revision_;
}

Image Texture2D::ToImage() const {
    Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    uint8_t* dst = image.rgba.data();
    // Starts at the highest row because an image begins with its top row; this undoes the flip
    // made by LoadImage.
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            const Color32 c = pixels_[static_cast<size_t>(y) * width_ + x];
            *dst++ = c.r;
            *dst++ = c.g;
            *dst++ = c.b;
            *dst++ = c.a;
        }
    }
    return image;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return EncodePng(ToImage()); }

bool Texture2D::ReadPixels(const RenderTexture& source, const Rect& sourceRect, int destX, int destY) {
    // Rounds the edges rather than the size, so regions that share an edge neither overlap nor
    // leave a gap. Edges at 0.4 and 10.6 become 0 and 11, a width of 11.
    const int x = static_cast<int>(std::lround(sourceRect.xMin()));
    const int y = static_cast<int>(std::lround(sourceRect.yMin()));
    const int w = static_cast<int>(std::lround(sourceRect.xMax())) - x;
    const int h = static_cast<int>(std::lround(sourceRect.yMax())) - y;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > source.width() || y + h > source.height()) {
        Log::Error("Texture2D::ReadPixels: region " + std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(w) + "x" + std::to_string(h) + " is not inside the " + std::to_string(source.width()) +
                   "x" + std::to_string(source.height()) + " render target; nothing read");
        return false;
    }
    std::vector<Color32> block;
    GraphicsDevice* device = GraphicsDevice::current();
    // A failed device read falls back to the clear colour just as a missing device does, and the
    // method still returns true.
    if (!device || !device->ReadRenderTexture(source, x, y, w, h, block))
        block.assign(static_cast<size_t>(w) * h, Color32(source.lastClearColor()));
    // The block overload drops whatever falls outside this texture, so the destination needs no
    // check of its own.
    SetPixels32(destX, destY, w, h, block);
    return true;
}

void Texture2D::Apply() { ++revision_; }

void Texture2D::setFilterMode(FilterMode mode) {
    // Setting the same mode again must not raise the revision, or the renderer would see a change
    // where there is none.
    if (mode == filterMode_) return;
    filterMode_ = mode;
    ++revision_;
}

void Texture2D::setWrapMode(WrapMode mode) {
    if (mode == wrapMode_) return;
    wrapMode_ = mode;
    ++revision_;
}

}  // namespace engine
