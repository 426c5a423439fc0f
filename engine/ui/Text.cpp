/*
 * Lays out a string into glyph quads and hands them to the canvas as textured triangles. Generate
 * keeps the latest layout for drawing, while the preferred sizes come from a second generator with
 * caches of its own, so measuring doesn't disturb what is drawn. Both kinds of cache depend on the
 * text, the settings and the glyph atlas generation, and are rebuilt when one of these differs.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine::ui {

Text::Text() { setColor(Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f)); }

// Sizes outside 1 .. 1000 are pulled to the nearer limit, so 0 becomes 1.
void Text::setFontSize(int size) { fontSize_ = std::clamp(size, 1, 1000); }

void Text::setLineSpacing(float spacing) {
    if (std::isfinite(spacing)) lineSpacing_ = spacing;
}

// Collects what shapes the layout apart from the text. The caches compare this whole structure, so
// a new property that affects layout must be added here to make them rebuild.
TextGenerationSettings Text::Settings(Vector2 extents, float pixelScale) const {
    TextGenerationSettings s;
    s.font = font_;
    s.fontSize = fontSize_;
    s.pixelScale = pixelScale;
    s.alignment = alignment_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.lineSpacing = lineSpacing_;
    s.extents = extents;
    return s;
}

float Text::CanvasScale() const {
    const Canvas* c = rectTransform().canvas();
    return c ? c->scaleFactor() : 1.0f;
}

// Holds a single layout. The returned reference is to the shared generator_, so a later call with
// other settings replaces its contents.
const TextGenerator& Text::Generate(const TextGenerationSettings& settings) {
    const uint64_t atlas = text::GlyphAtlas::instance().generation();
    if (generatedOk_ && settings == generatedSettings_ && text_ == generatedText_ && atlas == generatedAtlas_)
        return generator_;
    generatedOk_ = generator_.Populate(text_, settings);
    generatedSettings_ = settings;
    generatedText_ = text_;
    // Read again after Populate: if the layout itself moved the generation on, the earlier number
    // would make the next call rebuild for nothing.
    generatedAtlas_ = text::GlyphAtlas::instance().generation();
    // A failed layout is tried again on each call, but logged once per object.
    if (!generatedOk_ && !noFontLogged_) {
        noFontLogged_ = true;
        const std::shared_ptr<Font> font = font_ ? font_ : Font::Default();
        Log::Error("Text '" + gameObject().name() + "': no font could be found for '" + font->name() +
                   "'; the text is not drawn");
    }
    return generator_;
}

const TextGenerator& Text::CurrentLayout() { return Generate(Settings(rectTransform().rect().size(), CanvasScale())); }

// Glyph quads are placed relative to this corner, with y pointing up.
Vector2 Text::RectTopLeft() const {
    const Rect r = rectTransform().rect();
    return {r.xMin(), r.yMax()};
}

float Text::Measured(Measure& cache, const TextGenerationSettings& settings, bool width) const {
    const uint64_t atlas = text::GlyphAtlas::instance().generation();
    if (cache.valid && cache.settings == settings && cache.text == text_ && cache.atlas == atlas) return cache.value;
    // A failed layout measures 0, and that is cached too until the text, settings or atlas change.
    cache.value = measure_.Populate(text_, settings) ? (width ? measure_.size().x : measure_.size().y) : 0.0f;
    cache.settings = settings;
    cache.text = text_;
    cache.atlas = text::GlyphAtlas::instance().generation();
    cache.valid = true;
    return cache.value;
}

// With overflow in both directions the text isn't wrapped, so the result doesn't depend on the
// present rectangle.
float Text::preferredWidth() const {
    TextGenerationSettings s = Settings({0.0f, 0.0f}, CanvasScale());
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return Measured(widthMeasure_, s, true);
}

// Wraps at the present width if wrapping is on, so the width must be settled before the height is
// asked for.
float Text::preferredHeight() const {
    TextGenerationSettings s = Settings({rectTransform().rect().width, 0.0f}, CanvasScale());
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return Measured(heightMeasure_, s, false);
}

LayoutSizes Text::layoutSizes(int axis) const {
    return {0.0f, axis == 0 ? preferredWidth() : preferredHeight(), -1.0f};
}

void Text::Populate(UIDrawContext& context) {
    // Leaves before Generate, so an empty text never reports a missing font.
    if (text_.empty()) return;
    const Rect& r = context.rect();
    const TextGenerator& g = Generate(Settings(r.size(), context.pixelScale()));
    if (!generatedOk_ || g.quads().empty()) return;
    const Color32 color(drawColor());
    const auto& quads = g.quads();
    // One call per run of glyphs on the same atlas page.
    for (size_t start = 0; start < quads.size();) {
        size_t end = start;
        vertices_.clear();
        indices_.clear();
        while (end < quads.size() && quads[end].texture == quads[start].texture) {
            const TextGlyphQuad& q = quads[end];
            // Moves the quad from the text's top left corner into the rectangle: y = -12 under a
            // top edge of 20 becomes 8.
            const Rect gr(q.rect.x + r.xMin(), q.rect.y + r.yMax(), q.rect.width, q.rect.height);
            const auto base = static_cast<uint32_t>(vertices_.size());
            vertices_.push_back({{gr.xMin(), gr.yMin()}, {q.uv.xMin(), q.uv.yMin()}, color});
            vertices_.push_back({{gr.xMin(), gr.yMax()}, {q.uv.xMin(), q.uv.yMax()}, color});
            vertices_.push_back({{gr.xMax(), gr.yMax()}, {q.uv.xMax(), q.uv.yMax()}, color});
            vertices_.push_back({{gr.xMax(), gr.yMin()}, {q.uv.xMax(), q.uv.yMin()}, color});
            // Two triangles share the diagonal from bottom left to top right. The second quad of a
            // run has base 4 and adds 4, 5, 6, 6, 7, 4.
            for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices_.push_back(base + i);
            ++end;
        }
        context.AddTriangles(g.textures()[static_cast<size_t>(quads[start].texture)], vertices_, indices_, true);
        start = end;
    }
}

}  // namespace engine::ui
