/*
 * Builds a horizontally scrolling list of design buttons in code. MakeCraftList makes the
 * viewport, the row and the marker; AddListButton puts a button into a container, either from a
 * template or straight from BuildButton, and FindListButtonParts finds its picture and labels
 * again by child name, so the names must match between the two. ShowThumbnail replaces the
 * placeholder picture, and RemoveListButtons takes the buttons out again. ListDragScroll remembers
 * where a press began, which lets ListPressWasDrag tell a scroll from a click.
 */
#include "game/world/ListButtonTemplate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/InterfaceColors.h"
#include "game/ui/MessageTemplates.h"
#include "game/world/ButtonLoadSystem.h"
#include "game/world/LoadButtonScroll.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

constexpr Vector2 kButtonSize{200.0f, 250.0f};
constexpr float kPictureSize = 180.0f;
// In a button 250 high the picture takes 10 + 180 from the top and the labels 6 + 52 from the
// bottom, which leaves 2 between them; changing one size means checking the others.
constexpr float kLabelPanelHeight = 52.0f;
constexpr float kListHeight = 290.0f;
constexpr float kSpacing = 16.0f;

// Wrapping with truncation keeps a long name inside its strip, and a label takes no raycast so
// that a press goes to the button behind it.
Text& Label(GameObject& o, int size, Color color, bool bold) {
    Text& t = o.AddComponent<Text>();
    if (bold) t.setFont(engine::ui::Font::Get("sans-serif:bold"));
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(TextAnchor::MiddleCenter);
    t.setHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    t.setVerticalOverflow(engine::ui::VerticalWrapMode::Truncate);
    t.setRaycastTarget(false);
    return t;
}

// Signed distances in pixels (negative inside), and the coverage of a pixel they give.
float Coverage(float signedDistance) { return engine::Mathf::Clamp01(0.5f - signedDistance); }

// For a rounded box, qx and qy measure from an inner box shrunk by the radius, and the radius is
// subtracted at the end. In the 48-pixel frame (centre 24, half size 23, radius 16) the point (47,
// 24) gives qx = 16 and qy = -7, so 16 + 0 - 16 = 0, exactly on the edge.
float BoxDistance(float x, float y, float cx, float cy, float hx, float hy, float radius) {
    const float qx = std::fabs(x - cx) - (hx - radius), qy = std::fabs(y - cy) - (hy - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The selection marker: a rounded frame 5 pixels wide, nine-sliced.
const engine::Sprite& FrameSprite() {
    static const engine::Sprite sprite = [] {
        constexpr int kSize = 48;
        constexpr float kHalf = kSize * 0.5f, kCorner = 16.0f, kWidth = 5.0f;
        auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Half a pixel is added to sample at pixel centres, and the box stops one pixel
                // short of each side so that the soft outer edge fits into the texture.
                const float d = BoxDistance(x + 0.5f, y + 0.5f, kHalf, kHalf, kHalf - 1.0f, kHalf - 1.0f, kCorner);
                // Turns the filled box into a ring: the value is 0 at d = 0 and d = -5 and -2.5
                // midway, while the inside at d = -10 gives 5 and stays transparent.
                const float ring = std::fabs(d + kWidth * 0.5f) - kWidth * 0.5f;
                texture->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, Coverage(ring)));
            }
        texture->setFilterMode(engine::FilterMode::Bilinear);
        texture->setWrapMode(engine::WrapMode::Clamp);
        texture->Apply();
        // The border of 18 covers the margin of 1 and the corner of 16, so slicing stretches only
        // the 12 pixels in the middle and the corners keep their shape.
        const float b = kCorner + 2.0f;
        return engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, kSize, kSize), {0.5f, 0.5f}, 100.0f, {b, b, b, b});
    }();
    return sprite;
}

// The picture of a design without a thumbnail: a faint rocket standing on a dark square.
const engine::Sprite& NoPictureSprite() {
    static const engine::Sprite sprite = [] {
        constexpr int kSize = 128;
        auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
        const Color faint(0.36f, 0.42f, 0.52f, 1.0f);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Body, nose (a triangle over the body) and two fins, in pixels from the bottom.
                float d = BoxDistance(px, py, 64.0f, 58.0f, 11.0f, 30.0f, 4.0f);
                const float noseHeight = 26.0f, noseBase = 88.0f;
                // t runs from 0 at the nose's base to 1 at its tip. At py = 101 it is 0.5, and the
                // nose reaches 5.5 pixels to each side of the centre line.
                const float t = (py - noseBase) / noseHeight;
                if (t >= 0.0f && t <= 1.0f) d = std::min(d, std::fabs(px - 64.0f) - 11.0f * (1.0f - t));
                // One box serves as both fins: it spans 42 to 86 across while the body covers 53
                // to 75, so 11 pixels stick out on each side.
                d = std::min(d, BoxDistance(px, py, 64.0f, 34.0f, 22.0f, 6.0f, 3.0f));
                const float a = Coverage(d);
                texture->SetPixel(x, y, Color(faint.r, faint.g, faint.b, a * 0.9f));
            }
        texture->setFilterMode(engine::FilterMode::Bilinear);
        texture->setWrapMode(engine::WrapMode::Clamp);
        texture->Apply();
        return engine::Sprite::FromTexture(texture);
    }();
    return sprite;
}

GameObject& BuildButton(engine::World& world, engine::Transform* parent) {
    GameObject& o = world.CreateGameObject("ListButton", parent);
    RectTransform& r = engine::ui::EnsureRectTransform(o);
    r.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    r.setPivot({0.5f, 0.5f});
    r.setSizeDelta(kButtonSize);
    AddRoundedPanel(o, colors::kCard, true);
    o.AddComponent<engine::ui::CanvasGroup>();

    // Child 0: the picture on its dark square.
    RectTransform& picture = MakeElement(world, kListButtonThumbnail, o.transform(), {0.5f, 1.0f}, {0.5f, 1.0f},
                                         {0.5f, 1.0f}, {0.0f, -10.0f}, {kPictureSize, kPictureSize});
    AddRoundedPanel(picture.gameObject(), colors::kPictureBackground, false);
    RectTransform& image = MakeElement(world, "Picture", picture.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {},
                                       {-8.0f, -8.0f});
    Image& thumbnail = image.gameObject().AddComponent<Image>();
    thumbnail.setSprite(NoPictureSprite());
    thumbnail.setPreserveAspect(true);
    thumbnail.setRaycastTarget(false);

    // Child 1: the labels.
    RectTransform& panel = MakeElement(world, kListButtonLabelPanel, o.transform(), {0.0f, 0.0f}, {1.0f, 0.0f},
                                       {0.5f, 0.0f}, {0.0f, 6.0f}, {-12.0f, kLabelPanelHeight});
    AddRoundedPanel(panel.gameObject(), colors::kPanel, false);
    RectTransform& name = MakeElement(world, kListButtonNameLabel, panel.transform(), {0.0f, 0.5f}, {1.0f, 1.0f},
                                      {0.5f, 0.5f}, {0.0f, -1.0f}, {-12.0f, 0.0f});
    Label(name.gameObject(), 17, colors::kHeading, true);
    RectTransform& parts = MakeElement(world, kListButtonPartsLabel, panel.transform(), {0.0f, 0.0f}, {1.0f, 0.5f},
                                       {0.5f, 0.5f}, {0.0f, 2.0f}, {-12.0f, 0.0f});
    Label(parts.gameObject(), 14, colors::kSecondaryText, false);

    ButtonLoadSystem& load = o.AddComponent<ButtonLoadSystem>();
    // The listener holds a reference that can expire, so a click after the component is gone does
    // nothing.
    const engine::Ref<ButtonLoadSystem> target(load);
    o.AddComponent<engine::ui::Button>().onClick.AddListener([target] {
        if (ButtonLoadSystem* system = target.get()) system->Load(true);
    });
    return o;
}

}  // namespace

ListButtonParts FindListButtonParts(const engine::GameObject& button) {
    ListButtonParts parts;
    const engine::Transform& t = button.transform();
    // The picture drawn last in the thumbnail's place: over the frame it sits on, if it has one.
    if (const engine::Transform* picture = t.Find(kListButtonThumbnail)) {
        const std::vector<Image*> images = picture->gameObject().GetComponentsInChildren<Image>(true);
        if (!images.empty()) parts.thumbnail = images.back();
    }
    if (const engine::Transform* panel = t.Find(kListButtonLabelPanel)) {
        parts.labelPanel = &panel->gameObject();
        if (const engine::Transform* name = panel->Find(kListButtonNameLabel))
            parts.nameLabel = name->gameObject().GetComponent<Text>();
        if (const engine::Transform* count = panel->Find(kListButtonPartsLabel))
            parts.partsLabel = count->gameObject().GetComponent<Text>();
    }
    return parts;
}

engine::Template MakeListButtonTemplate() { return engine::Template("ListButton", BuildButton); }

engine::GameObject& AddListButton(const engine::Template& buttonTemplate, engine::Transform& container,
                                  const std::string& objectName) {
    GameObject& button = buttonTemplate ? buttonTemplate.Instantiate(&container)
                                        : BuildButton(container.gameObject().world(), &container);
    button.setName(objectName);
    return button;
}

void ShowThumbnail(const ListButtonParts& button, const std::filesystem::path& png) {
    // With a missing file or a failed load the button keeps the picture it already has; the
    // error_code form keeps exists from throwing.
    std::error_code ec;
    if (!button.thumbnail || !std::filesystem::exists(png, ec)) return;
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::LoadPng(png);
    if (!texture) return;
    texture->setWrapMode(engine::WrapMode::Clamp);
    texture->setFilterMode(engine::FilterMode::Bilinear);
    button.thumbnail->setSprite(engine::Sprite::FromTexture(texture));
}

void RemoveListButtons(engine::Transform& container) {
    // Collected first, because detaching a button changes the child list being walked. Children
    // without a ButtonLoadSystem stay.
    std::vector<GameObject*> buttons;
    for (const engine::Transform* child : container.children())
        if (child->gameObject().GetComponent<ButtonLoadSystem>()) buttons.push_back(&child->gameObject());
    engine::World& world = container.gameObject().world();
    for (GameObject* button : buttons) {
        button->SetActive(false);
        button->transform().SetParent(nullptr, false);
        world.Destroy(*button);
    }
}

// --- ListDragScroll ------------------------------------------------------------------------------

void ListDragScroll::OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) {
    pressPosition = eventData.position;
}

void ListDragScroll::RecomputeScrollLimit() {
    engine::ui::ScrollRect* scroll = GetComponent<engine::ui::ScrollRect>();
    // The layout is brought up to date before the position is read; otherwise the limits could
    // still be those of the old content after buttons were added or removed.
    engine::ui::Canvas::ForceUpdateCanvases();
    if (!scroll || !scroll->content()) return;
    scroll->StopMovement();
    const Vector2 n = scroll->normalizedPosition();
    scroll->setNormalizedPosition({engine::Mathf::Clamp01(n.x), engine::Mathf::Clamp01(n.y)});
}

// Compares the pointer's present x with the x of the press, horizontally only, since the list
// scrolls that way. For a button outside a ListDragScroll the answer is false.
bool ListPressWasDrag(const GameObject& button) {
    const ListDragScroll* scroll = button.GetComponentInParent<ListDragScroll>();
    if (!scroll) return false;
    const float x = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position.x
                                                    : engine::Input::mousePosition().x;
    return std::fabs(x - scroll->pressPosition.x) > kListClickTolerance;
}

// --- the list ------------------------------------------------------------------------------------

CraftList MakeCraftList(engine::World& world, engine::Transform& parent) {
    CraftList list;
    // Stretched across the parent with 80 less width: 40 free on each side, and 24 above the
    // bottom edge.
    RectTransform& viewport = MakeElement(world, "CraftList", parent, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                          {0.0f, 24.0f}, {-80.0f, kListHeight});
    list.viewport = &viewport.gameObject();
    AddRoundedPanel(*list.viewport, colors::kListBackground, true);
    list.viewport->AddComponent<engine::ui::RectMask2D>();

    // The row starts with no width and ContentSizeFitter gives it the preferred one: three buttons
    // make 3 * 200 + 2 * 16 between them + 2 * 16 at the ends = 664.
    RectTransform& content = MakeElement(world, kLoadCraftsButtonsName, viewport.transform(), {0.0f, 0.0f}, {0.0f, 1.0f},
                                         {0.0f, 0.5f}, {}, {0.0f, 0.0f});
    list.container = &content.gameObject();
    auto& row = list.container->AddComponent<engine::ui::HorizontalLayoutGroup>();
    row.spacing = kSpacing;
    row.padding.left = row.padding.right = kSpacing;
    row.childAlignment = TextAnchor::MiddleLeft;
    // The row neither resizes nor stretches its children, so buttons keep the 200 by 250 set in
    // BuildButton.
    row.childControlWidth = row.childControlHeight = false;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    list.container->AddComponent<engine::ui::ContentSizeFitter>().horizontalFit =
        engine::ui::ContentSizeFitter::FitMode::PreferredSize;

    auto& scroll = list.viewport->AddComponent<engine::ui::ScrollRect>();
    scroll.setContent(&content);
    scroll.horizontal = true;
    scroll.vertical = false;
    // RecomputeScrollLimit looks for the ScrollRect on its own object, so ListDragScroll has to
    // sit on the viewport with it.
    list.viewport->AddComponent<ListDragScroll>();

    // A child of the viewport, not of the row, so it does not move with the row and takes no place
    // in the layout. At 190 it is 5 larger than the picture's square on each side.
    RectTransform& marker = MakeElement(world, "SelectionMarker", viewport.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.5f, 0.5f}, {}, {kPictureSize + 10.0f, kPictureSize + 10.0f});
    list.marker = &marker.gameObject();
    Image& frame = list.marker->AddComponent<Image>();
    frame.setSprite(FrameSprite());
    frame.setType(Image::Type::Sliced);
    frame.setColor(colors::kAccentBlue);
    frame.setRaycastTarget(false);
    list.marker->SetActive(false);

    list.scroll = &list.container->AddComponent<LoadButtonScroll>();
    list.scroll->Select = list.marker;
    return list;
}

}  // namespace orvanta
