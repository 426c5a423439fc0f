#pragma once
// A picture the renderer can draw: pixels kept on the CPU side (so null mode and tests can read
// them) and copied to the graphics card at the next draw after Apply().
// Pixel (0, 0) is the lower-left corner; rows go bottom to top, as texture coordinates do.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/platform/Png.h"
#include "engine/render/Rect.h"

namespace engine {

class RenderTexture;

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture2D {
public:
    // A width x height picture filled with `fill`. Sizes below 1 become 1 (logged).
    Texture2D(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
    // A copy of the image (its rows run top to bottom, a texture's bottom to top).
    explicit Texture2D(const Image& image);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // The PNG file as a texture; null (and a logged reason) when it cannot be read.
    static std::shared_ptr<Texture2D> LoadPng(const std::filesystem::path& path);
    // A shared 1x1 opaque white texture.
    static const std::shared_ptr<Texture2D>& white();

    int width() const { return width_; }
    int height() const { return height_; }

    // A pixel outside the picture reads as the wrap mode says (repeated or clamped to the edge).
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // The colour at texture coordinates (u, v), filtered as filterMode() says.
    Color GetPixelBilinear(float u, float v) const;
    // Pixels outside the picture are ignored.
    void SetPixel(int x, int y, Color color);
    void SetPixel32(int x, int y, Color32 color);
    // All pixels, rows bottom to top; a span of the wrong size is refused (logged).
    void SetPixels32(std::span<const Color32> pixels);
    // A block of blockWidth x blockHeight pixels at (x, y); the part outside the picture is dropped.
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    void Fill(Color32 color);
    // New size; the pixels are reset to `fill`.
    void Reinitialize(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    // Replaces size and pixels with the image's.
    void LoadImage(const Image& image);
    // The pixels as an image (rows top to bottom).
    Image ToImage() const;
    std::vector<uint8_t> EncodeToPNG() const;

    // Copies a region of a render target (pixels, lower-left origin) into this texture at
    // (destX, destY). Without a graphics context the target reads as the colour it was last
    // cleared to. Returns false (logged) when the region lies outside the target.
    bool ReadPixels(const RenderTexture& source, const Rect& sourceRect, int destX = 0, int destY = 0);

    // Marks the pixels as changed: the graphics card copy is refreshed at the next draw. A
    // texture that was never applied is copied at its first draw.
    void Apply();
    // Grows with every Apply and mode change; the renderer compares it with what it copied.
    uint64_t revision() const { return revision_; }

    FilterMode filterMode() const { return filterMode_; }
    void setFilterMode(FilterMode mode);
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode);

private:
    int Index(int x, int y) const;

    int width_ = 1;
    int height_ = 1;
    std::vector<Color32> pixels_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    WrapMode wrapMode_ = WrapMode::Clamp;
    uint64_t revision_ = 1;
};

}  // namespace engine
