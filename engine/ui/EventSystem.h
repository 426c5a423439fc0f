#pragma once
// Turns the mouse and every finger into pointer events for the interface (enter, exit, down, up,
// click, begin drag, drag, end drag, drop, scroll), keeps the selected control, and answers which
// interface elements lie under a point. One per scene, usually on an object "EventSystem"; it
// works in its Update, from the input of the frame.
//
// Press on a button, move off it and release: the button hears down, exit and up, and no click
// (a click needs the release over the object that took the press).
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class EventSystem final : public Component {
public:
    // The most recently enabled event system (null when none is enabled).
    static EventSystem* current();

    // Pixels a pressed pointer must move before a drag begins.
    int pixelDragThreshold() const { return dragThreshold_; }
    void setPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // The control keys and typed text go to (an input field being edited, the last pressed button).
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Tells the old selection it was deselected and the new one it was selected.
    void SetSelectedGameObject(GameObject* selected);

    // Every interface element under the screen point (pixels, lower-left origin) that takes part
    // in the hit test, topmost first: canvases by descending sorting order, within a canvas the
    // element drawn last first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // Whether the mouse (pointerId < 0) or the finger with this id is over an interface element
    // now. A finger that is not on the screen is over nothing.
    static bool IsPointerOverGameObject(int pointerId = -1);

    // The event data of a pointer the system is following (null when it has none).
    const PointerEventData* pointerData(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessMouse();
    void ProcessTouches();
    void ProcessPress(PointerEventData& data, bool pressed, bool released, GameObject* over);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over);

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    int dragThreshold_ = 10;
    bool mouseSeen_ = false;
};

}  // namespace engine::ui
