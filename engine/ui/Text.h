#pragma once
// A text in an interface rectangle: UTF-8 in any script of the translations, with size, colour,
// alignment, wrapping, overflow and line spacing. When no font can be found the text draws
// nothing and says so once in the log.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {

class Text : public Graphic, public ILayoutElement {
public:
    Text();

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // Null: the default font.
    const std::shared_ptr<Font>& font() const { return font_; }
    void setFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    // Interface units; clamped to 1 .. 1000.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void setHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void setVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);

    // The width of the longest line unwrapped, and the height wrapped at the current width.
    float preferredWidth() const;
    float preferredHeight() const;

    // The layout in the current rectangle at the canvas scale (as it is drawn): for carets and
    // for finding characters under the pointer. Positions are relative to the rectangle's
    // upper-left corner; add RectTopLeft() for the element's own units.
    const TextGenerator& CurrentLayout();
    Vector2 RectTopLeft() const;

    void Populate(UIDrawContext& context) override;
    LayoutSizes layoutSizes(int axis) const override;

private:
    TextGenerationSettings Settings(Vector2 extents, float pixelScale) const;
    const TextGenerator& Generate(const TextGenerationSettings& settings);
    float CanvasScale() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;

    // The last layout and what it was made from.
    TextGenerator generator_;
    TextGenerationSettings generatedSettings_;
    std::string generatedText_;
    uint64_t generatedAtlas_ = 0;
    bool generatedOk_ = false;
    bool noFontLogged_ = false;
    // The preferred sizes, measured again only when what they depend on changed.
    struct Measure {
        TextGenerationSettings settings;
        std::string text;
        uint64_t atlas = 0;
        float value = 0.0f;
        bool valid = false;
    };
    float Measured(Measure& cache, const TextGenerationSettings& settings, bool width) const;
    mutable TextGenerator measure_;
    mutable Measure widthMeasure_, heightMeasure_;
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine::ui
