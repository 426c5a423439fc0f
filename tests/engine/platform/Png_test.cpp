/*
 * Tests PNG encoding and decoding in memory and through files. Images made by the engine go out
 * and back and are compared pixel by pixel, while a small builder assembles byte streams in
 * formats the encoder does not produce, to check that they all decode to 8-bit RGBA. Damaged files
 * must give an error naming the path and the reason, and images whose size and buffer disagree
 * must reach the assert handler and leave no file.
 */
#include "engine/platform/Png.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Assert.h"
#include "engine/platform/Files.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Gives the four channels different patterns, so swapped channels or axes show up. Values wrap at
// 8 bits: at x = 7 red is 280 - 256 = 24, and at x = 6 alpha is -45 + 256 = 211.
Image Gradient(int width, int height) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60),
                                                 static_cast<uint8_t>(x * y), static_cast<uint8_t>(255 - x * 50)});
        }
    }
    return image;
}

// A minimal PNG writer for formats the engine never writes itself: stored (uncompressed) deflate
// blocks, so the test controls every byte.
class PngBuilder {
public:
    PngBuilder(int width, int height, uint8_t bitDepth, uint8_t colourType) {
        bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<uint8_t> header;
        Put32(header, static_cast<uint32_t>(width));
        Put32(header, static_cast<uint32_t>(height));
        // After depth and colour type come the compression, filter and interlace methods, all 0:
        // deflate, standard filters, no interlacing.
        header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
        Chunk("IHDR", header);
    }
    // Appends length, type, data and checksum. The length counts the data alone, while the
    // checksum covers type and data, hence the start taken after the length. The type must have
    // four characters. Returning the builder lets PLTE and tRNS be chained ahead of Finish, which
    // adds the pixel data they must precede.
    PngBuilder& Chunk(const char* type, const std::vector<uint8_t>& data) {
        Put32(bytes_, static_cast<uint32_t>(data.size()));
        const std::size_t start = bytes_.size();
        bytes_.insert(bytes_.end(), type, type + 4);
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        Put32(bytes_, Crc(bytes_.data() + start, bytes_.size() - start));
        return *this;
    }
    // Rows of filtered scanlines (each starting with filter byte 0).
    std::vector<uint8_t> Finish(const std::vector<uint8_t>& scanlines) {
        // Two bytes of zlib header, then 1: the final block, of stored type.
        std::vector<uint8_t> zlib = {0x78, 0x01, 0x01};
        // A stored block has a 16-bit length, so the scanlines must fit in 65535 bytes.
        const auto size = static_cast<uint16_t>(scanlines.size());
        // The length goes low byte first, followed by its complement: 3 bytes of scanlines give 03
        // 00 FC FF.
        zlib.insert(zlib.end(), {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                 static_cast<uint8_t>(~size), static_cast<uint8_t>(~size >> 8)});
        zlib.insert(zlib.end(), scanlines.begin(), scanlines.end());
        // Adler-32 of the uncompressed bytes, which closes the zlib stream. For 0, 0x10, 0xF0 a
        // runs 1, 17, 257 and b runs 1, 18, 275, giving 0x01130101.
        uint32_t a = 1, b = 0;
        for (uint8_t byte : scanlines) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        Put32(zlib, (b << 16) | a);
        Chunk("IDAT", zlib);
        // IEND ends the file, so Finish is called once per builder; a second call would append
        // further chunks after it.
        Chunk("IEND", {});
        return bytes_;
    }

private:
    // High byte first, the order PNG and the zlib checksum use.
    static void Put32(std::vector<uint8_t>& out, uint32_t v) {
        out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                               static_cast<uint8_t>(v)});
    }
    static uint32_t Crc(const uint8_t* data, std::size_t size) {
        uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < size; ++i) {
            crc ^= data[i];
            // The mask is all ones when the lowest bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }
    std::vector<uint8_t> bytes_;
};

TEST(PngTest, EncodedImageDecodesToTheSamePixels) {
    for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {128, 128}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        const Image image = Gradient(w, h);
        const std::vector<uint8_t> png = EncodePng(image);
        ASSERT_FALSE(png.empty());
        Result<Image> back = DecodePng(png);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back.value().width, w);
        EXPECT_EQ(back.value().height, h);
        EXPECT_EQ(back.value().rgba, image.rgba);
    }
}

TEST(PngTest, AGreyFileKeepsTheRedChannelInAQuarterOfTheSpace) {
    const Image image = Gradient(64, 32);
    const std::vector<uint8_t> grey = EncodePng(image, PngFormat::Grey);
    ASSERT_FALSE(grey.empty());
    // The colour type byte of the header chunk: 0 is grey.
    EXPECT_EQ(grey[25], 0);
    Result<Image> back = DecodePng(grey);
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back.value().rgba.size(), image.rgba.size());
    // Steps one RGBA pixel at a time. Green, blue and alpha differ from red in the source, so
    // these checks prove that red alone was stored and alpha comes back opaque.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        ASSERT_EQ(back.value().rgba[i], image.rgba[i]);
        ASSERT_EQ(back.value().rgba[i + 1], image.rgba[i]);
        ASSERT_EQ(back.value().rgba[i + 2], image.rgba[i]);
        ASSERT_EQ(back.value().rgba[i + 3], 255);
    }
    EXPECT_LT(grey.size(), EncodePng(image).size());
}

TEST(PngTest, OtherPngFormatsDecodeToRgba) {
    struct Case {
        const char* name;
        std::vector<uint8_t> png;
        std::vector<uint8_t> rgba;  // 2 by 1 pixels
    };
    // Each scanline starts with a 0 filter byte. In the palette case tRNS has a single entry, so
    // index 0 becomes transparent and index 1 stays at 255. 16-bit samples shrink to 8 bits:
    // 0x8000 becomes 128.
    const Case cases[] = {
        {"grey", PngBuilder(2, 1, 8, 0).Finish({0, 0x10, 0xF0}), {0x10, 0x10, 0x10, 255, 0xF0, 0xF0, 0xF0, 255}},
        {"rgb", PngBuilder(2, 1, 8, 2).Finish({0, 1, 2, 3, 4, 5, 6}), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"grey with alpha", PngBuilder(2, 1, 8, 4).Finish({0, 9, 0, 7, 128}), {9, 9, 9, 0, 7, 7, 7, 128}},
        {"palette with transparency",
         PngBuilder(2, 1, 8, 3).Chunk("PLTE", {10, 20, 30, 40, 50, 60}).Chunk("tRNS", {0}).Finish({0, 0, 1}),
         {10, 20, 30, 0, 40, 50, 60, 255}},
        {"16-bit rgba", PngBuilder(2, 1, 16, 6).Finish({0, 0xFF, 0xFF, 0, 0, 0x80, 0x00, 0xFF, 0xFF,  //
                                                        0, 0, 0xFF, 0xFF, 0, 0, 0, 0}),
         {255, 0, 128, 255, 0, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<Image> image = DecodePng(c.png);
        ASSERT_TRUE(image) << image.error();
        EXPECT_EQ(image.value().width, 2);
        EXPECT_EQ(image.value().height, 1);
        EXPECT_EQ(image.value().rgba, c.rgba);
    }
}

TEST(PngTest, FilesRoundTripAndCorruptFilesAreReportedWithTheirPath) {
    test::TempDir dir;
    const Image image = Gradient(16, 16);
    ASSERT_TRUE(WritePng(dir / "thumb.png", image));
    Result<Image> back = ReadPng(dir / "thumb.png");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().rgba, image.rgba);

    const std::vector<uint8_t> good = ReadBinaryFile(dir / "thumb.png").value();
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0xFF;  // inside the compressed pixels
    std::vector<uint8_t> badChecksum = good;
    badChecksum[32] ^= 0x01;  // the last byte of the header chunk's checksum, which the decoder skips
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a PNG file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG file"},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8), "corrupt PNG"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "corrupt PNG"},
        {"damaged pixels", flipped, "corrupt PNG"},
        {"damaged checksum", badChecksum, "corrupt PNG: the checksum of the IHDR chunk does not match its bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / (std::string(c.name) + ".png");
        ASSERT_TRUE(WriteFileAtomic(path, std::span<const uint8_t>(c.bytes)));
        Result<Image> read = ReadPng(path);
        ASSERT_FALSE(read);
        EXPECT_THAT(read.error(), HasSubstr(path.string()));
        EXPECT_THAT(read.error(), HasSubstr(c.reason));
    }
    EXPECT_THAT(ReadPng(dir / "absent.png").error(), HasSubstr("No such file or directory"));
}

TEST(PngTest, ImageWithMismatchedBufferIsAProgrammerError) {
    int failures = 0;
    // Counts failed assertions instead of running the previous handler. It refers to a local
    // counter, so the previous handler is put back before the test ends.
    const AssertHandler previous = SetAssertHandler([&](auto, auto, auto, int) { ++failures; });
    test::TempDir dir;
    // One byte short of the 16 needed, a zero width, and a negative width.
    const Image images[] = {{2, 2, std::vector<uint8_t>(15)}, {0, 4, {}}, {-1, 1, std::vector<uint8_t>(4)}};
    for (const Image& image : images) {
        EXPECT_TRUE(EncodePng(image).empty());
        EXPECT_FALSE(WritePng(dir / "bad.png", image));
    }
    SetAssertHandler(previous);
    // Three images, each passed to EncodePng and WritePng, one report per call.
    EXPECT_EQ(failures, 6);
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
}

}  // namespace
}  // namespace engine
