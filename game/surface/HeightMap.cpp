/*
 * Converts a decoded picture to brightness floats once, so that later sampling is a plain array
 * read. Load returns null for an unusable file, and its callers must be ready for that.
 */
#include "game/surface/HeightMap.h"

#include <string>

#include "engine/platform/Log.h"

namespace orvanta {

HeightMap::HeightMap(const engine::Image& image) : width_(image.width), height_(image.height) {
    brightness_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int row = 0; row < height_; ++row) {
        // The rows are flipped here: in a picture 4 rows high, map row 0 is filled from image row
        // 3.
        const uint8_t* source = image.rgba.data() + static_cast<std::size_t>(height_ - 1 - row) * width_ * 4;
        float* target = brightness_.data() + static_cast<std::size_t>(row) * width_;
        for (int x = 0; x < width_; ++x, source += 4)
            target[x] = (0.299f * source[0] + 0.587f * source[1] + 0.114f * source[2]) / 255.0f;
    }
}

std::shared_ptr<const HeightMap> HeightMap::Load(const std::filesystem::path& path) {
    engine::Result<engine::Image> image = engine::ReadPng(path);
    if (!image) {
        engine::Log::Error("Height map " + path.string() + " cannot be read (" + image.error() +
                           "); the body is a smooth sphere");
        return nullptr;
    }
    // An empty map would make Brightness take a remainder by zero.
    if (image.value().width < 1 || image.value().height < 1) {
        engine::Log::Error("Height map " + path.string() + " has no pixels; the body is a smooth sphere");
        return nullptr;
    }
    return std::make_shared<const HeightMap>(image.value());
}

float HeightMap::Brightness(int x, int y) const {
    // The remainder keeps the sign of x, so -1 on a map 4 wide stays -1 until the width is added
    // and makes it 3.
    x %= width_;
    if (x < 0) x += width_;
    y %= height_;
    if (y < 0) y += height_;
    return brightness_[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace orvanta
