/*
 * Turns RGBA pixels into PNG bytes and back in memory through the stb libraries; the file
 * functions add reading and atomic writing around that. Encoding first checks the pixel buffer
 * against the image size, and an empty byte vector carries a failure on to WritePng. Decoding
 * checks the signature, the total size and the chunks, in that order, before the decoder sees the
 * bytes.
 */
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

// The CRC-32 every PNG chunk ends with (reflected polynomial 0xEDB88320, over type and data).
uint32_t ChunkCrc(std::span<const uint8_t> bytes) {
    // Entry n is the remainder for the single byte n, so the loop below advances a byte per step
    // instead of a bit. The register starts as all ones and is inverted at the end; the four type
    // bytes of an empty IEND chunk give 0xAE426082.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t BigEndian32(const uint8_t* p) {
    // Each byte is widened before the shift, since one promoted to int could reach the sign bit at
    // << 24. The bytes 00 00 00 0D give 13.
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The decoder does not look at the checksums, so a file damaged on disk could decode to a wrong
// picture without a word: every chunk up to IEND must be whole and match its checksum. Returns
// what is wrong, or "".
std::string ChunkFault(std::span<const uint8_t> bytes) {
    std::size_t at = kSignature.size();
    // A chunk is 4 length bytes, 4 type bytes, the data and 4 checksum bytes, so the smallest
    // takes 12. With a 13-byte IHDR at offset 8, the checksum sits at 29 and the next chunk starts
    // at 33.
    while (at + 12 <= bytes.size()) {
        const std::size_t length = BigEndian32(bytes.data() + at);
        const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        // The loop condition keeps this subtraction from wrapping, and the test keeps the checksum
        // reads below inside the buffer.
        if (length > bytes.size() - at - 12) return "the " + type + " chunk runs past the end of the file";
        const uint32_t stored = BigEndian32(bytes.data() + at + 8 + length);
        if (ChunkCrc(bytes.subspan(at + 4, length + 4)) != stored)
            return "the checksum of the " + type + " chunk does not match its bytes";
        if (type == "IEND") return "";
        at += 12 + length;
    }
    return "the file ends before its IEND chunk";
}

bool ValidImage(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    // Divides instead of multiplying, so the test itself cannot overflow. At height 4096 the
    // largest width is 131071, because 131072 * 4096 * 4 is 2^31, one more than an int holds.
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
    // WritePng recognises a failure by the empty result, so no partial output may remain.
    if (!written) png.clear();
    return png;
}

Result<Image> DecodePng(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSignature.size() || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0) {
        return Error{"not a PNG file"};
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Error{"PNG file too large"};
    if (const std::string fault = ChunkFault(bytes); !fault.empty()) return Error{"corrupt PNG: " + fault};
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file stores, so the buffer holds width * height * 4
    // bytes; channels receives the file's own count, which is not needed here.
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
    // DecodePng sees only bytes, so the path is added to its message here.
    if (!image) return Error{path.string() + ": " + image.error()};
    return image;
}

}  // namespace engine
