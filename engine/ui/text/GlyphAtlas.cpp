/*
 * Draws glyphs on demand and packs them into shared texture pages, remembering where they landed.
 * Get looks a glyph up by key; on a miss it has FontBackend rasterize it, takes space from
 * Allocate, writes the pixels and stores the entry. ApplyChanges then applies the pages written
 * since its last call, so it belongs after a batch of Get calls. When no page has room, Get
 * empties the atlas and raises the generation.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/ui/text/FontBackend.h"

namespace engine::ui::text {

namespace {

constexpr int kPadding = 1;  // empty pixels around each glyph so filtering never bleeds

// The glyph sits in the low 32 bits, the pixel size starts at bit 32 and the face at bit 44, so
// keys stay distinct while sizes are below 4096 and faces below 2^20.
uint64_t Key(int face, uint32_t glyph, int pixelSize) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(face)) << 44) ^
           (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize)) << 32) ^ glyph;
}

}  // namespace

GlyphAtlas& GlyphAtlas::instance() {
    static GlyphAtlas atlas;
    return atlas;
}

// Also drops the entries Get returned by reference. As Get itself may end up here, a reference
// kept from an earlier Get can dangle after the next one.
void GlyphAtlas::Clear() {
    pages_.clear();
    glyphs_.clear();
    ++generation_;
}

bool GlyphAtlas::Allocate(int width, int height, int& pageIndex, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    for (size_t p = 0; p < pages_.size(); ++p) {
        Page& page = pages_[p];
        // The lowest shelf the glyph fits on without wasting more than a third of its height.
        for (Shelf& s : page.shelves) {
            // A shelf 30 high takes padded heights from 20 to 30: 20 * 3 reaches 30 * 2, 19 * 3
            // does not.
            if (h <= s.height && h * 3 >= s.height * 2 && s.x + w <= kPageSize) {
                pageIndex = static_cast<int>(p);
                x = s.x;
                y = s.y;
                s.x += w;
                return true;
            }
        }
        if (page.nextShelfY + h <= kPageSize && w <= kPageSize) {
            page.shelves.push_back({page.nextShelfY, h, w});
            pageIndex = static_cast<int>(p);
            x = 0;
            y = page.nextShelfY;
            page.nextShelfY += h;
            return true;
        }
    }
    if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
    Page page;
    page.texture = std::make_shared<Texture2D>(kPageSize, kPageSize, Color32(0, 0, 0, 0));
    pages_.push_back(std::move(page));
    // The new page is empty, so a size that fits a page succeeds on this second pass. Get checks
    // the size beforehand; an oversized glyph would otherwise use up the remaining pages.
    return Allocate(width, height, pageIndex, x, y);
}

const AtlasGlyph& GlyphAtlas::Get(int face, uint32_t glyph, int pixelSize) {
    const uint64_t key = Key(face, glyph, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    AtlasGlyph entry;
    GlyphBitmap bitmap;
    // A glyph without pixels keeps page -1 and is still stored, so it is not rasterized again
    // until the atlas is cleared.
    if (FontBackend::instance().Rasterize(face, glyph, pixelSize, bitmap) && bitmap.width > 0 && bitmap.rows > 0) {
        if (bitmap.width + kPadding > kPageSize || bitmap.rows + kPadding > kPageSize) {
            Log::Warning("Text: a glyph of " + std::to_string(bitmap.width) + " x " + std::to_string(bitmap.rows) +
                         " pixels (font size " + std::to_string(pixelSize) + ") does not fit a glyph page; it is not drawn");
        } else {
            int page = 0, x = 0, y = 0;
            if (!Allocate(bitmap.width, bitmap.rows, page, x, y)) {
                // Every page is full: start again. Texts notice the new generation and redo their glyphs.
                Clear();
                // Succeeds on the emptied atlas, since the size was checked above.
                Allocate(bitmap.width, bitmap.rows, page, x, y);
            }
            // Texture rows run bottom to top, the bitmap's top to bottom.
            scratch_.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.rows));
            for (int row = 0; row < bitmap.rows; ++row)
                for (int col = 0; col < bitmap.width; ++col) {
                    const uint8_t v = bitmap.coverage[static_cast<size_t>(row * bitmap.width + col)];
                    scratch_[static_cast<size_t>((bitmap.rows - 1 - row) * bitmap.width + col)] = Color32(v, v, v, v);
                }
            Page& p = pages_[static_cast<size_t>(page)];
            p.texture->SetPixels32(x, y, bitmap.width, bitmap.rows, scratch_);
            p.dirty = true;
            const float size = static_cast<float>(kPageSize);
            entry.page = page;
            entry.uv = Rect(x / size, y / size, bitmap.width / size, bitmap.rows / size);
            entry.width = bitmap.width;
            entry.height = bitmap.rows;
            entry.left = bitmap.left;
            entry.top = bitmap.top;
        }
    }
    return glyphs_.emplace(key, entry).first->second;
}

void GlyphAtlas::ApplyChanges() {
    for (Page& p : pages_)
        if (p.dirty) {
            p.texture->Apply();
            p.dirty = false;
        }
}

}  // namespace engine::ui::text
