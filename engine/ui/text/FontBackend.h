#pragma once
// The font files behind interface text: fontconfig finds a face for a family and language and a
// fallback face for every character the chosen ones lack; HarfBuzz shapes runs of text (Devanagari
// conjuncts and vowel signs, Thai marks); FreeType draws glyphs. Faces are loaded once and kept
// for the life of the process. The library headers stay in the .cpp file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui::text {

// Line metrics of a face at a pixel size, in pixels (descender below the baseline is negative).
struct FaceMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
};

struct ShapedGlyph {
    uint32_t glyph = 0;    // glyph index in its face
    uint32_t cluster = 0;  // index of the first character of its cluster in the shaped text
    float xAdvance = 0.0f;  // pixels
    float xOffset = 0.0f;
    float yOffset = 0.0f;   // upwards
};

// A drawn glyph: 8-bit coverage, rows from top to bottom.
struct GlyphBitmap {
    int width = 0;
    int rows = 0;
    int left = 0;  // from the pen position to the left edge, pixels
    int top = 0;   // from the baseline up to the top row, pixels
    std::vector<uint8_t> coverage;
};

class FontBackend {
public:
    static FontBackend& instance();
    ~FontBackend();
    FontBackend(const FontBackend&) = delete;
    FontBackend& operator=(const FontBackend&) = delete;

    // The face chain of a family in a language ("en", "ja", "zh-cn", "th"...): an id for the
    // calls below. A chain whose family matches no usable font file has no primary face.
    int Chain(const std::string& family, const std::string& language);
    // A chain made of one font file (and no fallbacks); the file is checked at once.
    int FileChain(const std::string& path);
    // The first face of the chain, or -1.
    int PrimaryFace(int chain);
    std::string FaceName(int face) const;

    // The face that draws the character: `previous` when it has it and the character belongs
    // to the text around it (spaces, punctuation, combining marks), else the first face of the
    // chain that has it, else a fallback found through fontconfig and added to the chain.
    // -1 when no font has it.
    int FaceFor(int chain, char32_t c, int previous);

    FaceMetrics Metrics(int face, int pixelSize);
    // Shapes text[start, start + count) as one run of one script and face; the whole text is the
    // shaping context. Appends to out; clusters index into text.
    void Shape(int face, int pixelSize, const std::u32string& text, size_t start, size_t count, uint32_t script,
               const std::string& language, std::vector<ShapedGlyph>& out);
    // Draws a glyph; false when the face cannot.
    bool Rasterize(int face, uint32_t glyph, int pixelSize, GlyphBitmap& out);

    // The Unicode script of a character (a HarfBuzz script tag); 0 for characters that take the
    // script of the text around them (spaces, punctuation, combining marks).
    static uint32_t ScriptOf(char32_t c);

private:
    FontBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui::text
