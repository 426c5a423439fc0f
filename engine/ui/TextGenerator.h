#pragma once
// Lays out UTF-8 text in a rectangle: characters go to fonts (with fallbacks per character), runs
// of one script and font are shaped, lines break at spaces and between ideographs (a word wider
// than the line breaks between its clusters), and lines are aligned. Glyphs come from the shared
// glyph atlas, drawn at the text's size in screen pixels so they stay sharp on scaled canvases.
//
// Coordinates are interface units from the rectangle's upper-left corner, x right and y up (so
// the text lies below y = 0).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    std::shared_ptr<Font> font;  // null: Font::Default()
    int fontSize = 14;           // interface units, 1 .. 1000
    float pixelScale = 1.0f;     // screen pixels per interface unit
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;  // Truncate drops lines that do not fit
    float lineSpacing = 1.0f;    // times the line height
    Vector2 extents;             // the rectangle's size in units

    bool operator==(const TextGenerationSettings&) const = default;
};

struct TextGlyphQuad {
    Rect rect;  // units
    Rect uv;
    int texture = 0;  // index into textures()
};

// A place the caret can stand: before character i (the last entry stands after the text).
struct TextCaretStop {
    float x = 0.0f;
    int line = 0;
    bool valid = true;  // false inside a cluster (a vowel sign after its consonant)
};

struct TextLine {
    int firstCharacter = 0;
    int endCharacter = 0;  // one past the last, the line break included
    float top = 0.0f;      // units, 0 or below
    float height = 0.0f;
    float width = 0.0f;    // without trailing spaces
    bool visible = true;   // false when truncated away
};

class TextGenerator {
public:
    // Lays the text out; false (and nothing to draw) when no font could be found for it.
    bool Populate(std::string_view utf8, const TextGenerationSettings& settings);

    const std::vector<TextGlyphQuad>& quads() const { return quads_; }
    const std::vector<std::shared_ptr<Texture2D>>& textures() const { return textures_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    // One per character plus one after the last.
    const std::vector<TextCaretStop>& caretStops() const { return stops_; }
    // Where each character starts in the UTF-8 text (one more entry: the text's length).
    const std::vector<uint32_t>& byteOffsets() const { return byteOffsets_; }
    int characterCount() const { return static_cast<int>(characters_.size()); }
    // The widest line and the height of the visible lines, in units.
    Vector2 size() const { return size_; }
    // The glyphs shaped (drawn or not: spaces count).
    int glyphCount() const { return glyphCount_; }
    bool fontFound() const { return fontFound_; }

    // The caret stop nearest to the point (same coordinates as the quads).
    int CharacterIndexAt(Vector2 point) const;
    // The character index for a UTF-8 byte offset (rounded down to a character start) and back.
    int CharacterIndexOfByte(uint32_t byteOffset) const;
    uint32_t ByteOfCharacterIndex(int index) const;

private:
    bool Generate(const TextGenerationSettings& settings);

    std::u32string characters_;
    std::vector<uint32_t> byteOffsets_;
    std::vector<TextGlyphQuad> quads_;
    std::vector<std::shared_ptr<Texture2D>> textures_;
    std::vector<TextLine> lines_;
    std::vector<TextCaretStop> stops_;
    Vector2 size_;
    int glyphCount_ = 0;
    bool fontFound_ = false;

    // Working space kept between calls.
    struct Glyph {
        uint32_t glyph;
        uint32_t cluster;
        int face;
        float xAdvance, xOffset, yOffset;
    };
    std::vector<Glyph> glyphs_;
    std::vector<int> faces_;
    std::vector<uint32_t> scripts_;
    std::vector<float> advances_;
    std::vector<uint8_t> clusterStart_;
};

}  // namespace engine::ui
