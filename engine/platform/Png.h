#pragma once
// PNG pictures: thumbnails and screenshots.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

// 8-bit RGBA pixels, rows from top to bottom; rgba holds width * height * 4 bytes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// How the pixels are stored in the file: all four channels, or one grey channel (the red one),
// a quarter of the size for pictures such as height maps.
enum class PngFormat { Rgba, Grey };

// The PNG file bytes of the image. An image whose size is not positive or whose pixel buffer does
// not match its size is a programmer error (asserted); the result is then empty.
std::vector<uint8_t> EncodePng(const Image& image, PngFormat format = PngFormat::Rgba);
// Any PNG (palette, grey, 16-bit, with or without alpha) decoded to RGBA8.
Result<Image> DecodePng(std::span<const uint8_t> bytes);

Result<void> WritePng(const std::filesystem::path& path, const Image& image,
                      PngFormat format = PngFormat::Rgba);  // atomic
Result<Image> ReadPng(const std::filesystem::path& path);

}  // namespace engine
