#pragma once
// The interface assets of the design and spacecraft lists: the list button template, the
// horizontal drag-scroll widget the buttons sit in, and the builder of the whole list.
//
// List button "ListButton" (a card, 200 x 250):
//   child 0 "Thumbnail"   the picture (the selection marker sits at its origin)
//   child 1 "LabelPanel"  the labels, hidden while the button is selected:
//             "NameLabel"  the design name (or "Last edited" for the working copy)
//             "PartsLabel" the parts count
// Its Button runs ButtonLoadSystem::Load(true); its CanvasGroup lets a list hide the button's
// content while it is far from view. The button object's name is the design's file name, or
// "Persistent" for the working copy, or the spacecraft id.
//
// The list: a viewport "CraftList" (a ScrollRect dragged sideways, clipped, with a
// ListDragScroll) whose content is the container "LoadCraftsButtons" (the buttons in a row,
// as wide as its visible buttons, with the LoadButtonScroll), and the selection marker
// "SelectionMarker" parked in the viewport.
#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace orvanta {

class LoadButtonScroll;

inline constexpr const char* kLoadCraftsButtonsName = "LoadCraftsButtons";
inline constexpr const char* kListButtonThumbnail = "Thumbnail";
inline constexpr const char* kListButtonLabelPanel = "LabelPanel";
inline constexpr const char* kListButtonNameLabel = "NameLabel";
inline constexpr const char* kListButtonPartsLabel = "PartsLabel";

// The pieces of a list button (null where the button lacks one).
struct ListButtonParts {
    engine::ui::Image* thumbnail = nullptr;
    engine::GameObject* labelPanel = nullptr;
    engine::ui::Text* nameLabel = nullptr;
    engine::ui::Text* partsLabel = nullptr;
};
ListButtonParts FindListButtonParts(const engine::GameObject& button);

engine::Template MakeListButtonTemplate();

// A copy of the template at the end of the container's row, named objectName.
engine::GameObject& AddListButton(const engine::Template& buttonTemplate, engine::Transform& container,
                                  const std::string& objectName);
// Shows the PNG file as the button's thumbnail (clamped at the edges, filtered bilinearly); a
// missing or unreadable file leaves the template's picture.
void ShowThumbnail(const ListButtonParts& button, const std::filesystem::path& png);
// Takes every list button out of the container at once (they are destroyed at the end of the
// frame), so a list can be rebuilt in the same frame.
void RemoveListButtons(engine::Transform& container);

// The drag-scroll widget of a list, next to its ScrollRect: remembers where the latest press on
// the list began (a button's click that ends far from there was a drag), and keeps the scroll
// range fitted to the visible buttons.
class ListDragScroll : public engine::Component, public engine::ui::IInitializePotentialDragHandler {
public:
    // Screen pixels of the latest press on the list.
    engine::Vector2 pressPosition;

    void OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) override;
    // The content is resized to the buttons shown now and brought back inside the viewport.
    void RecomputeScrollLimit();
};

// Pixels the pointer may move sideways between the press on a list and the click of one of its
// buttons; farther, the press was a drag of the list.
inline constexpr float kListClickTolerance = 10.0f;
// Whether the press that ends now on the button was a drag of the list it is in: the pointer (the
// first finger on the screen, else the mouse) is more than kListClickTolerance sideways from
// where the press on the list began. False for a button outside a dragged list.
bool ListPressWasDrag(const engine::GameObject& button);

struct CraftList {
    engine::GameObject* viewport = nullptr;
    engine::GameObject* container = nullptr;  // "LoadCraftsButtons"
    engine::GameObject* marker = nullptr;
    LoadButtonScroll* scroll = nullptr;
};
// The list across the lower part of its parent (a canvas element): 290 units high, the width of
// the parent less 40 at each side.
CraftList MakeCraftList(engine::World& world, engine::Transform& parent);

}  // namespace orvanta
