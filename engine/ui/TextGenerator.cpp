/*
 * Turns UTF-8 text into positioned glyph quads, lines and caret stops for one rectangle. Populate
 * decodes the text once and runs Generate, which picks a face and script per character, shapes
 * runs, breaks lines, stacks them and places the glyphs from the shared atlas. Generate works in
 * screen pixels and converts to interface units when it stores results. The caret queries
 * afterwards read the arrays that the last Populate left behind, so they describe that text and
 * those settings until the next call. The steps depend on the glyphs staying in text order,
 * because lines and glyphs are walked side by side.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/text/FontBackend.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/Unicode.h"

namespace engine::ui {

namespace {

using text::FontBackend;
using text::GlyphAtlas;

// The C0 and C1 control ranges plus DEL. The newline is among them, so it gets no face and no
// glyph and later acts purely as a line end.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Japanese or Korean text, told by its kana or Hangul, uses that language's faces (and Han
// forms); everything else the interface language.
std::string TextLanguage(const std::u32string& s) {
    // Han characters do not stop the scan, as they are shared between languages: in 漢字かな the two
    // Han characters are passed over and か then settles on "ja" for the whole text.
    for (char32_t c : s) {
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return "ja";
        if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return "ko";
    }
    return Font::language();
}

}  // namespace

bool TextGenerator::Populate(std::string_view utf8, const TextGenerationSettings& settings) {
    text::DecodeUtf8(utf8, characters_, byteOffsets_);
    // Filling the atlas can empty it; the glyphs placed before that are then redone once.
    const uint64_t generation = GlyphAtlas::instance().generation();
    bool ok = Generate(settings);
    if (GlyphAtlas::instance().generation() != generation) ok = Generate(settings);
    GlyphAtlas::instance().ApplyChanges();
    return ok;
}

// Rebuilds all results from characters_, so it can run twice on the same decoded text. Returning
// false leaves lines_ and stops_ empty, which CharacterIndexAt checks for.
bool TextGenerator::Generate(const TextGenerationSettings& s) {
    quads_.clear();
    textures_.clear();
    lines_.clear();
    stops_.clear();
    glyphs_.clear();
    size_ = {};
    glyphCount_ = 0;

    FontBackend& fonts = FontBackend::instance();
    const std::shared_ptr<Font> font = s.font ? s.font : Font::Default();
    const std::string language = TextLanguage(characters_);
    const int chain = font->fromFile() ? fonts.FileChain(font->name()) : fonts.Chain(font->name(), language);
    const int fontSize = std::clamp(s.fontSize, 1, 1000);
    const float scale = std::isfinite(s.pixelScale) && s.pixelScale > 0.0f ? s.pixelScale : 1.0f;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, 2048);
    // k comes from the rounded pixel size, not from the scale, so that the glyphs and the box
    // agree. Size 14 at scale 1.25 gives 17.5, rounded to 18 pixels, and k = 14 / 18 = 0.778; a
    // 100 unit wide box is then about 128.6 pixels wide.
    const float k = static_cast<float>(fontSize) / static_cast<float>(pixelSize);  // units per pixel
    const float maxWidth = s.extents.x / k, maxHeight = s.extents.y / k;          // pixels
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const size_t n = characters_.size();

    // Fonts and scripts per character; control characters and line breaks are not shaped.
    faces_.assign(n, -1);
    scripts_.assign(n, 0);
    int previous = -1;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = characters_[i];
        if (c == U'\t') c = characters_[i] = U' ';
        if (IsControl(c)) {
            // Forgetting the face here stops a space or digit after a line break from inheriting
            // the face used before it.
            previous = -1;
            continue;
        }
        // Can be -1 as well, when no face has the character. It is then treated like a control
        // character: not shaped and without width.
        faces_[i] = fonts.FaceFor(chain, c, previous);
        scripts_[i] = FontBackend::ScriptOf(c);
        previous = faces_[i];
    }
    // Spaces, punctuation and marks take the script of the text before them (or after, at the start).
    for (size_t i = 1; i < n; ++i)
        if (scripts_[i] == 0 && faces_[i] >= 0 && faces_[i - 1] >= 0) scripts_[i] = scripts_[i - 1];
    // Runs backwards so that a script found later travels left over several neutral characters: in
    // "((a" the second bracket takes the script of the letter, then the first takes it from the
    // second. i stops at 1, which keeps i - 1 in range, and empty text skips the loop.
    for (size_t i = n; i-- > 1;)
        if (scripts_[i - 1] == 0 && faces_[i - 1] >= 0 && faces_[i] >= 0) scripts_[i - 1] = scripts_[i];

    // Shape each run of one face and script.
    static std::vector<text::ShapedGlyph> shaped;
    for (size_t start = 0; start < n;) {
        if (faces_[start] < 0) {
            ++start;
            continue;
        }
        size_t end = start + 1;
        while (end < n && faces_[end] == faces_[start] && scripts_[end] == scripts_[start]) ++end;
        shaped.clear();
        // The whole text is passed with a start and a count, so the clusters that come back index
        // characters_ directly and not the run.
        fonts.Shape(faces_[start], pixelSize, characters_, start, end - start, scripts_[start], language, shaped);
        for (const text::ShapedGlyph& g : shaped)
            glyphs_.push_back({g.glyph, g.cluster, faces_[start], g.xAdvance, g.xOffset, g.yOffset});
        start = end;
    }
    glyphCount_ = static_cast<int>(glyphs_.size());
    // An existing primary face counts as found even with no glyphs, so text made up of line breaks
    // alone still succeeds.
    fontFound_ = !glyphs_.empty() || fonts.PrimaryFace(chain) >= 0;
    if (!fontFound_ && n > 0) return false;

    // A cluster's whole advance is booked on its first character and the rest keep 0. If "fi"
    // becomes one ligature 12 pixels wide, the advances are 12 and 0 and the i is no cluster
    // start, so no line break or caret lands inside it.
    advances_.assign(n, 0.0f);
    clusterStart_.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (faces_[i] < 0) clusterStart_[i] = 1;
    for (const Glyph& g : glyphs_) {
        advances_[g.cluster] += g.xAdvance;
        clusterStart_[g.cluster] = 1;
    }

    // Lines: greedy, breaking at the last opportunity before the overflow (or, for a word wider
    // than the line, before the cluster that overflows).
    auto finishLine = [&](size_t from, size_t to) {
        // The width stops at the last visible character, so trailing spaces do not shift centred
        // or right-aligned text. Advances 10, 10, 5 for "ab " give a width of 20. Spaces between
        // words do count.
        TextLine line;
        line.firstCharacter = static_cast<int>(from);
        line.endCharacter = static_cast<int>(to);
        float w = 0.0f, visibleWidth = 0.0f;
        for (size_t i = from; i < to; ++i) {
            w += advances_[i];
            if (!text::IsBreakingSpace(characters_[i]) && characters_[i] != U'\n') visibleWidth = w;
        }
        line.width = visibleWidth;
        lines_.push_back(line);
    };
    size_t lineStart = 0;
    float width = 0.0f;
    size_t lastBreak = 0;
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = characters_[i];
        if (c == U'\n') {
            finishLine(lineStart, i + 1);
            lineStart = i + 1;
            width = 0.0f;
            lastBreak = 0;
            continue;
        }
        // lastBreak is the index that would begin the next line. 0 stands for no opportunity yet,
        // which works because a break must lie after lineStart.
        if (i > lineStart && clusterStart_[i] && text::MayBreakBetween(characters_[i - 1], c)) lastBreak = i;
        const float w = advances_[i];
        // A positive advance means i starts a cluster, so breaking here cannot split one. Spaces
        // may hang over the edge, and i > lineStart keeps at least one character on each wrapped
        // line, without which a very narrow box would loop on empty lines. The 0.01 absorbs
        // rounding in the sums.
        if (wrap && w > 0.0f && i > lineStart && !text::IsBreakingSpace(c) && width + w > maxWidth + 0.01f) {
            const size_t at = lastBreak > lineStart ? lastBreak : i;
            finishLine(lineStart, at);
            lineStart = at;
            width = 0.0f;
            lastBreak = 0;
            // The characters between the break and i move to the new line, so their width and
            // break opportunities are counted again. With "aaa bbb" overflowing at the last b, the
            // line restarts at the first b with the width of two letters.
            for (size_t j = at; j < i; ++j) {
                width += advances_[j];
                if (j > at && clusterStart_[j] && text::MayBreakBetween(characters_[j - 1], characters_[j])) lastBreak = j;
            }
        }
        width += w;
    }
    // Runs even with nothing left, so lines_ has at least one entry: empty text gives one empty
    // line, and "a\n" gives a second empty line where the caret can stand.
    finishLine(lineStart, n);

    // Line heights from the faces on each line (the chain's first face for lines without glyphs).
    const int primary = fonts.PrimaryFace(chain) >= 0 ? fonts.PrimaryFace(chain) : (glyphs_.empty() ? -1 : glyphs_[0].face);
    const text::FaceMetrics base = fonts.Metrics(primary, pixelSize);
    std::vector<float> ascent(lines_.size(), base.ascender), descent(lines_.size(), base.descender);
    {
        size_t line = 0;
        for (const Glyph& g : glyphs_) {
            while (line + 1 < lines_.size() && static_cast<int>(g.cluster) >= lines_[line].endCharacter) ++line;
            if (g.face == primary) continue;
            const text::FaceMetrics m = fonts.Metrics(g.face, pixelSize);
            // Descenders are negative below the baseline, so the deepest one is the minimum and
            // the line height is ascent minus descent.
            ascent[line] = std::max(ascent[line], m.ascender);
            descent[line] = std::min(descent[line], m.descender);
        }
    }
    float y = 0.0f, totalHeight = 0.0f, widest = 0.0f;
    std::vector<float> tops(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        const float h = ascent[i] - descent[i];
        tops[i] = y;
        const bool fits = s.verticalOverflow == VerticalWrapMode::Overflow || y + h <= maxHeight + 0.5f;
        // The first line always shows, even where its faces are taller than the box (a fallback
        // script's line is often taller than the Latin one the box was sized for); truncation
        // drops only the lines after it.
        lines_[i].visible = i == 0 || (fits && lines_[i - 1].visible);
        if (lines_[i].visible) {
            // Ends at the bottom of the last visible line, without the spacing after it. Two lines
            // of height 20 at spacing 1.5 have tops 0 and 30 and a total of 50.
            totalHeight = y + h;
            widest = std::max(widest, lines_[i].width);
        }
        y += h * s.lineSpacing;
    }
    const float offsetY = (maxHeight - totalHeight) * VerticalFraction(s.alignment);

    // Caret stops and glyph quads, line by line.
    GlyphAtlas& atlas = GlyphAtlas::instance();
    std::vector<int> pageToTexture;
    stops_.resize(n + 1);
    // Carries on from line to line. Glyphs of hidden lines are stepped over without being drawn,
    // which also avoids filling the atlas with them.
    size_t g = 0;
    for (size_t li = 0; li < lines_.size(); ++li) {
        TextLine& line = lines_[li];
        const float offsetX = (maxWidth - line.width) * HorizontalFraction(s.alignment);
        const float top = offsetY + tops[li];
        const float baseline = top + ascent[li];
        line.top = -top * k;
        line.height = (ascent[li] - descent[li]) * k;
        float pen = offsetX;
        for (int i = line.firstCharacter; i < line.endCharacter; ++i) {
            stops_[static_cast<size_t>(i)] = {pen * k, static_cast<int>(li), clusterStart_[static_cast<size_t>(i)] != 0};
            pen += advances_[static_cast<size_t>(i)];
        }
        float glyphPen = offsetX;
        for (; g < glyphs_.size() && static_cast<int>(glyphs_[g].cluster) < line.endCharacter; ++g) {
            const Glyph& glyph = glyphs_[g];
            if (line.visible) {
                const text::AtlasGlyph& a = atlas.Get(glyph.face, glyph.glyph, pixelSize);
                if (a.page >= 0) {
                    // Rounded while still in pixels, so each bitmap starts on a whole pixel
                    // relative to the rectangle. The pen itself keeps its fractions, so rounding
                    // errors do not add up along the line.
                    const float x0 = std::round(glyphPen + glyph.xOffset) + static_cast<float>(a.left);
                    const float yTop = std::round(baseline - glyph.yOffset) - static_cast<float>(a.top);
                    // Atlas pages get a texture index on first use, so textures_ holds just the
                    // pages this text needs, each one once.
                    if (pageToTexture.size() <= static_cast<size_t>(a.page)) pageToTexture.resize(static_cast<size_t>(a.page) + 1, -1);
                    int& texture = pageToTexture[static_cast<size_t>(a.page)];
                    if (texture < 0) {
                        texture = static_cast<int>(textures_.size());
                        textures_.push_back(atlas.page(a.page));
                    }
                    // y grows upwards in units, so the rectangle's origin is the bitmap's lower
                    // edge: the pixel top plus the height, negated.
                    quads_.push_back({Rect(x0 * k, -(yTop + static_cast<float>(a.height)) * k, static_cast<float>(a.width) * k,
                                           static_cast<float>(a.height) * k),
                                      a.uv, texture});
                }
            }
            glyphPen += glyph.xAdvance;
        }
    }
    const TextLine& last = lines_.back();
    float endX = (maxWidth - last.width) * HorizontalFraction(s.alignment);
    // Trailing spaces are included here, unlike in the line's width, so the caret moves on when a
    // space is typed at the end.
    for (int i = last.firstCharacter; i < last.endCharacter; ++i) endX += advances_[static_cast<size_t>(i)];
    stops_[n] = {endX * k, static_cast<int>(lines_.size() - 1), true};
    size_ = {widest * k, totalHeight * k};
    return true;
}

// Picks the first line whose bottom edge is not above the point, so points above the text fall on
// the first line and points below it on the last. The nearest valid stop on that line wins, and of
// two equally near the earlier one.
int TextGenerator::CharacterIndexAt(Vector2 point) const {
    if (lines_.empty()) return 0;
    size_t line = 0;
    while (line + 1 < lines_.size() && point.y < lines_[line].top - lines_[line].height) ++line;
    const TextLine& l = lines_[line];
    int best = l.firstCharacter;
    float bestDistance = Mathf::Infinity;
    // Every character of the line can have the caret before it; after the last line's end as well.
    const int last = line + 1 == lines_.size() ? l.endCharacter : l.endCharacter - 1;
    for (int i = l.firstCharacter; i <= last; ++i) {
        const TextCaretStop& stop = stops_[static_cast<size_t>(i)];
        if (!stop.valid) continue;
        const float d = std::fabs(stop.x - point.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Finds the last character starting at or before the byte. With offsets 0, 1, 3 for "aé", byte 2
// lies inside the é and gives index 1; offsets past the end give the index after the last
// character.
int TextGenerator::CharacterIndexOfByte(uint32_t byteOffset) const {
    if (byteOffsets_.empty()) return 0;
    const auto it = std::upper_bound(byteOffsets_.begin(), byteOffsets_.end(), byteOffset);
    return std::max(0, static_cast<int>(it - byteOffsets_.begin()) - 1);
}

// Out-of-range indices are clamped, so a too large one gives the last offset, which is the text's
// length.
uint32_t TextGenerator::ByteOfCharacterIndex(int index) const {
    if (byteOffsets_.empty()) return 0;
    return byteOffsets_[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(byteOffsets_.size()) - 1))];
}

}  // namespace engine::ui
