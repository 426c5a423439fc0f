/*
 * Builds interface objects in code: MakeElement creates and places a rectangle, and
 * AddRoundedPanel, AddLabel and AddButton put the visible components on it. The rounded panel and
 * the tick are computed as signed distances, turned into the alpha of white pixels and kept in
 * function statics, so a shape is drawn once and coloured by the image showing it. The two
 * templates wrap builders that assemble whole object trees from these pieces. PlaceCheckMark
 * depends on the fade text's tree having the mark as its first child.
 */
#include "game/ui/MessageTemplates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/InterfaceColors.h"
#include "game/ui/TemplateWindow.h"
#include "game/ui/UIFade.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

// Used both to build the mark and to place it, so its size and its distance from the text stay in
// step.
constexpr float kCheckMarkSize = 40.0f;
constexpr float kCheckMarkGap = 12.0f;

// Coverage of a pixel by a shape from its signed distance in pixels (negative inside).
float Coverage(float signedDistance) { return engine::Mathf::Clamp01(0.5f - signedDistance); }

std::shared_ptr<engine::Texture2D> WhiteShape(int size, float (*distance)(float x, float y, int size)) {
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at the pixel's centre, hence the half. A centre on the outline gets alpha
            // 0.5, one half a pixel inside gets 1 and one half a pixel outside gets 0, which
            // smooths the edge.
            const float a = Coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, size));
            texture->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a));
        }
    texture->setFilterMode(engine::FilterMode::Bilinear);
    texture->setWrapMode(engine::WrapMode::Clamp);
    texture->Apply();
    return texture;
}

// A rounded square filling the picture but for two pixels each side: its corner radius is
// (size - 4) / 2, as RoundedPanelSprite makes it.
float RoundedBoxDistance(float x, float y, int size) {
    const float half = static_cast<float>(size) * 0.5f;
    const float r = static_cast<float>(size - 4) * 0.5f;
    // The shape is a small inner box grown by r. For size 40, half is 20 and r is 18, so the inner
    // box reaches 2 from the centre. At x 39.5, y 20, qx is 17.5 and the result -0.5: full
    // coverage.
    const float qx = std::fabs(x - half) - (half - r), qy = std::fabs(y - half) - (half - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance from p to the segment from a to b. Clamping t keeps the nearest point between the ends,
// which gives strokes round caps. The ends must differ, since their squared distance is the
// divisor.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = engine::Mathf::Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A tick of two strokes, drawn on a 64-pixel square (y up).
float TickDistance(float x, float y, int size) {
    const float k = static_cast<float>(size) / 64.0f;
    // The strokes share the point (26, 20), and the smaller distance joins them into one shape.
    // Taking off 4.5 makes each stroke 9 pixels thick at size 64, where k is 1.
    const float d = std::min(SegmentDistance(x, y, 14 * k, 33 * k, 26 * k, 20 * k),
                             SegmentDistance(x, y, 26 * k, 20 * k, 51 * k, 47 * k));
    return d - 4.5f * k;
}

}  // namespace

std::shared_ptr<engine::ui::Font> BoldFont() { return engine::ui::Font::Get("sans-serif:bold"); }

Text& AddLabel(GameObject& o, int size, Color color, TextAnchor alignment, bool bold) {
    Text& t = o.AddComponent<Text>();
    // Without bold the text keeps the font its component starts with.
    if (bold) t.setFont(BoldFont());
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(alignment);
    t.setRaycastTarget(false);
    return t;
}

// One anchor serves as both anchors and the pivot, so position is the offset from that point of
// the parent to the same point of the button: {1, 1} with {-12, -12} sets the upper right corner
// 12 units in from the parent's.
Text& AddButton(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 anchor,
                Vector2 position, Vector2 size, Color color, int fontSize, const std::string& label,
                std::function<void()> onClick) {
    RectTransform& r = MakeElement(world, name, parent, anchor, anchor, anchor, position, size);
    GameObject& o = r.gameObject();
    AddRoundedPanel(o, color);
    o.AddComponent<Button>().onClick.AddListener(std::move(onClick));
    // Stretched over the button but 16 narrower, leaving 8 free at each side. AddLabel turns off
    // the text's raycast target, so presses on the label go to the button.
    RectTransform& textRect = MakeElement(world, "Text", o.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {},
                                          {-16.0f, 0.0f});
    Text& t = AddLabel(textRect.gameObject(), fontSize, Color::white(), TextAnchor::MiddleCenter, true);
    t.setText(label);
    return t;
}

// The reference stays valid for the rest of the run, because a map does not move its entries when
// others are added. Corner sizes below 1 share the entry for 1.
const engine::Sprite& RoundedPanelSprite(int cornerPixels) {
    static std::map<int, engine::Sprite> sprites;  // one per corner size, made on first use
    cornerPixels = std::max(cornerPixels, 1);
    auto found = sprites.find(cornerPixels);
    if (found == sprites.end()) {
        // With corners of 18 the picture is 40 wide and the borders are 19 each, one more than the
        // corner, leaving a strip of 2 in the middle to stretch.
        const int size = cornerPixels * 2 + 4;
        const float b = static_cast<float>(cornerPixels + 1);
        found = sprites
                    .emplace(cornerPixels,
                             engine::Sprite::Create(WhiteShape(size, RoundedBoxDistance),
                                                    engine::Rect(0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)),
                                                    {0.5f, 0.5f}, 100.0f, {b, b, b, b}))
                    .first;
    }
    return found->second;
}

const engine::Sprite& CheckmarkSprite() {
    static const engine::Sprite sprite = engine::Sprite::FromTexture(WhiteShape(64, TickDistance));
    return sprite;
}

// sizeDelta is added to the span between the anchors: with equal anchors it is the size itself,
// with anchors 0 and 1 a negative value is a margin.
RectTransform& MakeElement(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 anchorMin,
                           Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 sizeDelta) {
    GameObject& o = world.CreateGameObject(name, &parent);
    RectTransform& r = engine::ui::EnsureRectTransform(o);
    r.SetAnchors(anchorMin, anchorMax);
    r.setPivot(pivot);
    r.setAnchoredPosition(position);
    r.setSizeDelta(sizeDelta);
    return r;
}

Image& AddRoundedPanel(GameObject& o, const Color& color, bool raycastTarget) {
    Image& image = o.AddComponent<Image>();
    image.setSprite(RoundedPanelSprite());
    image.setType(Image::Type::Sliced);
    image.setColor(color);
    image.setRaycastTarget(raycastTarget);
    return image;
}

engine::Template MakeFadeTextTemplate() {
    return engine::Template("FadeText", [](engine::World& world, engine::Transform* parent) -> GameObject& {
        GameObject& o = world.CreateGameObject("FadeText", parent);
        RectTransform& r = engine::ui::EnsureRectTransform(o);
        r.setSizeDelta({1100.0f, 60.0f});
        Text& t = AddLabel(o, 34, Color::white(), TextAnchor::MiddleCenter, true);
        // A message larger than the 1100 by 60 box runs past it instead of being wrapped or cut.
        t.setHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
        t.setVerticalOverflow(engine::ui::VerticalWrapMode::Overflow);
        // Must stay the first child, since PlaceCheckMark looks it up by index.
        RectTransform& mark = MakeElement(world, "CheckMark", o.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                          {kCheckMarkSize, kCheckMarkSize});
        Image& image = mark.gameObject().AddComponent<Image>();
        image.setColor(Color::clear());
        image.setPreserveAspect(true);
        image.setRaycastTarget(false);
        // Last, so the fader finds the text and the check mark when the copy wakes.
        o.AddComponent<UIFade>();
        return o;
    });
}

engine::Template MakeWindowTemplate() {
    return engine::Template("Window", [](engine::World& world, engine::Transform* parent) -> GameObject& {
        GameObject& o = world.CreateGameObject("Window", parent);
        engine::ui::EnsureRectTransform(o).Stretch();
        // The backdrop dims the scene and takes every press the panel does not.
        o.AddComponent<Image>().setColor(colors::kBackdrop);
        TemplateWindow& window = o.AddComponent<TemplateWindow>();
        // The button callbacks hold this reference by value and look the window up on each click,
        // so a click after the window is gone does nothing.
        const engine::Ref<TemplateWindow> self(window);

        const Vector2 centre{0.5f, 0.5f}, panelSize{640.0f, 360.0f};
        // Created before the panel so it is drawn behind it. It takes no presses, which leaves its
        // visible rim to the backdrop.
        RectTransform& shadow = MakeElement(world, "Shadow", o.transform(), centre, centre, centre, {0.0f, -6.0f},
                                            panelSize + Vector2{8.0f, 8.0f});
        AddRoundedPanel(shadow.gameObject(), colors::kPanelShadow, false);
        RectTransform& panel = MakeElement(world, "Panel", o.transform(), centre, centre, centre, {}, panelSize);
        AddRoundedPanel(panel.gameObject(), colors::kPanel);
        engine::Transform& p = panel.transform();

        const Vector2 top{0.5f, 1.0f};
        // The title is 640 - 128 = 512 wide, so 64 stay free at each side. The close button takes
        // up 44 + 12 = 56 of that on the right.
        RectTransform& title = MakeElement(world, "Title", p, {0.0f, 1.0f}, {1.0f, 1.0f}, top, {0.0f, -14.0f}, {-128.0f, 48.0f});
        window.TitleText = &AddLabel(title.gameObject(), 30, Color::white(), TextAnchor::MiddleCenter, true);
        RectTransform& rule = MakeElement(world, "Rule", p, {0.0f, 1.0f}, {1.0f, 1.0f}, top, {0.0f, -72.0f}, {-48.0f, 2.0f});
        Image& line = rule.gameObject().AddComponent<Image>();
        line.setColor(colors::kRule);
        line.setRaycastTarget(false);
        RectTransform& heading = MakeElement(world, "Heading", p, {0.0f, 1.0f}, {1.0f, 1.0f}, top, {0.0f, -88.0f}, {-64.0f, 40.0f});
        window.HeadingText = &AddLabel(heading.gameObject(), 24, colors::kHeading, TextAnchor::MiddleCenter, true);
        GameObject& description = MakeElement(world, "Description", p, {0.0f, 0.0f}, {1.0f, 1.0f}, centre, {}, {}).gameObject();
        // Leaves 360 - 100 - 136 = 124 of height. The heading ends 128 below the panel's top and
        // the main button ends 26 + 56 = 82 above its bottom, so the text clears both.
        description.GetComponent<RectTransform>()->Stretch({36.0f, 100.0f}, {-36.0f, -136.0f});
        Text& descriptionText = AddLabel(description, 20, colors::kDescription, TextAnchor::UpperCenter, false);
        descriptionText.setLineSpacing(1.15f);
        window.DescriptionText = &descriptionText;

        // The label starts empty; ButtonText lets it be filled in later.
        window.ButtonText = &AddButton(world, "MainButton", p, {0.5f, 0.0f}, {0.0f, 26.0f}, {260.0f, 56.0f},
                                       colors::kAccentBlue, 24, "", [self] {
                                           if (TemplateWindow* w = self.get()) w->ButtonClick();
                                       });
        AddButton(world, "CloseButton", p, {1.0f, 1.0f}, {-12.0f, -12.0f}, {44.0f, 44.0f}, colors::kQuietButton, 28,
                  "\u00D7", [self] {
                      if (TemplateWindow* w = self.get()) w->Deactivate();
                  });
        return o;
    });
}

void PlaceCheckMark(Text& fadeText) {
    engine::Transform& t = fadeText.transform();
    if (t.childCount() == 0) return;
    auto* mark = t.GetChild(0).gameObject().GetComponent<RectTransform>();
    if (!mark) return;
    // The line is centred, so its left end is half its width from the middle. Text wider than the
    // box counts as the box's width. At 300 wide the mark's centre goes to -(150 + 12 + 20) =
    // -182. The width is measured now, so the text must be set before the call.
    const float half = std::min(fadeText.preferredWidth(), fadeText.rectTransform().size().x) * 0.5f;
    mark->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    mark->setPivot({0.5f, 0.5f});
    mark->setAnchoredPosition({-(half + kCheckMarkGap + kCheckMarkSize * 0.5f), 0.0f});
}

MessageLayers CreateMessageLayers(GameObject& canvas) {
    engine::World& world = canvas.world();
    const Vector2 point{0.5f, 0.64f};
    // The same zero sizeDelta gives this object no size, as its anchors coincide, and makes the
    // windows object fill the canvas, as its anchors are the corners.
    RectTransform& fadeTexts = MakeElement(world, "FadeTexts", canvas.transform(), point, point, {0.5f, 0.5f}, {}, {});
    RectTransform& windows = MakeElement(world, "GameWindows", canvas.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                         {0.5f, 0.5f}, {}, {});
    return {&fadeTexts.gameObject(), &windows.gameObject()};
}

}  // namespace orvanta
