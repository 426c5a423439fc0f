#pragma once
// A planet's height map as the terrain reads it: the brightness of every pixel of an
// equirectangular picture (longitude -180..180 degrees from left to right, latitude from the south
// pole at the bottom row to the north pole at the top), kept as floats for fast sampling. Pixel
// coordinates wrap around in both directions, so the map must repeat: its left and right columns
// meet, and so do its top and bottom rows (the poles).
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/Png.h"

namespace orvanta {

class HeightMap {
public:
    // Brightness = 0.299 red + 0.587 green + 0.114 blue, each channel in [0, 1]. The image's rows
    // run top to bottom; the map's row 0 is the image's bottom row.
    explicit HeightMap(const engine::Image& image);

    // The map in a PNG file; null, with a logged error naming the file and the reason, when the
    // file is missing or cannot be read as a picture.
    static std::shared_ptr<const HeightMap> Load(const std::filesystem::path& path);

    int width() const { return width_; }
    int height() const { return height_; }
    // Brightness of pixel (x, y), any integers: they wrap around the map.
    float Brightness(int x, int y) const;
    // The same for 0 <= x < width and 0 <= y < height only.
    float Pixel(int x, int y) const { return brightness_[static_cast<std::size_t>(y) * width_ + x]; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> brightness_;  // rows bottom to top
};

}  // namespace orvanta
