#include "engine/platform/Png.h"

#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "engine/platform/Assert.h"
#include "engine/platform/Files.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool ValidImage(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    if (image.width > std::numeric_limits<int>::max() / 4 / image.height) return false;
    return image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, PngFormat format) {
    const bool valid = ValidImage(image);
    ENGINE_ASSERT(valid, "an image to encode needs a positive size and width * height * 4 bytes");
    std::vector<uint8_t> png;
    if (!valid) return png;
    bool written = false;
    if (format == PngFormat::Grey) {
        std::vector<uint8_t> grey(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = image.rgba[i * 4];
        written = stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 1, grey.data(), image.width);
    } else {
        written = stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 4, image.rgba.data(),
                                         image.width * 4);
    }
    if (!written) png.clear();
    return png;
}

Result<Image> DecodePng(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSignature.size() || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0) {
        return Error{"not a PNG file"};
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Error{"PNG file too large"};
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return Error{std::string("corrupt PNG: ") + stbi_failure_reason()};
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

Result<void> WritePng(const std::filesystem::path& path, const Image& image, PngFormat format) {
    const std::vector<uint8_t> png = EncodePng(image, format);
    if (png.empty()) {
        return Error{path.string() + ": cannot encode a " + std::to_string(image.width) + " by " +
                     std::to_string(image.height) + " image with " + std::to_string(image.rgba.size()) + " bytes"};
    }
    return WriteFileAtomic(path, std::span<const uint8_t>(png));
}

Result<Image> ReadPng(const std::filesystem::path& path) {
    Result<std::vector<uint8_t>> bytes = ReadBinaryFile(path);
    if (!bytes) return Error{bytes.error()};
    Result<Image> image = DecodePng(bytes.value());
    if (!image) return Error{path.string() + ": " + image.error()};
    return image;
}

}  // namespace engine
