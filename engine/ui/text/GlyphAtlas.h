#pragma once
// Drawn glyphs packed into a few large textures (coverage in every channel, so the red channel
// is the alpha the overlay reads), shared by every text. Pages fill shelf by shelf; when all are
// full the atlas starts again empty and its generation changes, so texts lay themselves out anew.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine::ui::text {

struct AtlasGlyph {
    int page = -1;       // -1: nothing to draw (a space, or a glyph that could not be drawn)
    Rect uv;             // texture coordinates on the page
    int width = 0;       // pixels
    int height = 0;
    int left = 0;        // from the pen position to the left edge
    int top = 0;         // from the baseline up to the top edge
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;

    static GlyphAtlas& instance();

    // The glyph of the face at the pixel size, drawn into the atlas the first time it is asked for.
    const AtlasGlyph& Get(int face, uint32_t glyph, int pixelSize);
    const std::shared_ptr<Texture2D>& page(int index) const { return pages_[static_cast<size_t>(index)].texture; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Changes whenever the atlas was emptied.
    uint64_t generation() const { return generation_; }
    // Marks the pages that received glyphs for upload.
    void ApplyChanges();
    // Empties the atlas.
    void Clear();

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        std::shared_ptr<Texture2D> texture;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        bool dirty = false;
    };
    // A free place of the size; false when every page is full.
    bool Allocate(int width, int height, int& page, int& x, int& y);

    std::vector<Page> pages_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    uint64_t generation_ = 1;
    std::vector<Color32> scratch_;
};

}  // namespace engine::ui::text
