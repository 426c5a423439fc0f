#pragma once
// The interface assets of the player messages, drawn by the game's own code: the fade text, the
// generic window, the check mark and the rounded panel they are made of, and the two objects of
// a scene's canvas the messages go under.
//
// Fade text "FadeText": a centred line of white text (UIFade on it) whose first child "CheckMark"
// is an image, transparent until a check mark is put in it.
// Window "Window": a dimmed full-screen backdrop that keeps presses from the scene, holding the
// rounded panel "Panel" with the texts "Title", "Heading" and "Description", the main button
// "MainButton" (label "Text") and the close button "CloseButton" in the upper right corner; its
// TemplateWindow knows the texts, and the buttons call ButtonClick and Deactivate.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace orvanta {

engine::Template MakeFadeTextTemplate();
engine::Template MakeWindowTemplate();

// A white rounded rectangle, nine-sliced so it stretches to any size; coloured by its image. The
// windows use corners of 18 pixels.
const engine::Sprite& RoundedPanelSprite(int cornerPixels = 18);
// A white tick on a transparent background; coloured by its image.
const engine::Sprite& CheckmarkSprite();

// The pieces the game's panels are built of (the messages here, the design lists too).
// A new interface element under parent: anchors, pivot, position relative to the anchors, size.
engine::ui::RectTransform& MakeElement(engine::World& world, const std::string& name, engine::Transform& parent,
                                       engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                                       engine::Vector2 position, engine::Vector2 sizeDelta);
// A rounded panel (RoundedPanelSprite, sliced to fit) in `color` as the image of o.
engine::ui::Image& AddRoundedPanel(engine::GameObject& o, const engine::Color& color, bool raycastTarget = true);

// The game's sans-serif in bold.
std::shared_ptr<engine::ui::Font> BoldFont();
// A text on o that takes no presses.
engine::ui::Text& AddLabel(engine::GameObject& o, int size, engine::Color color, engine::ui::TextAnchor alignment,
                           bool bold);
// A rounded button under parent, placed by one anchor (also its pivot), with a centred label
// "Text"; the label is returned.
engine::ui::Text& AddButton(engine::World& world, const std::string& name, engine::Transform& parent,
                            engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, engine::Color color,
                            int fontSize, const std::string& label, std::function<void()> onClick);
// Puts the check mark (the first child of a fade text) just left of the text's line.
void PlaceCheckMark(engine::ui::Text& fadeText);

// The objects messages go under, on the canvas: "FadeTexts" (a point a little above the middle of
// the screen) and "GameWindows" (the whole screen), created in that order so windows draw on top.
struct MessageLayers {
    engine::GameObject* fadeTexts = nullptr;
    engine::GameObject* gameWindows = nullptr;
};
MessageLayers CreateMessageLayers(engine::GameObject& canvas);

}  // namespace orvanta
