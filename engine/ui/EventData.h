#pragma once
// What the event system tells interface components about a pointer (the mouse or one finger),
// and the handler interfaces a component implements to hear about it:
//   class DragMe : public engine::Component, public engine::ui::IDragHandler { ... };
// The event system finds handlers with dynamic_cast among the enabled components of active objects.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class Graphic;

// One interface element under a pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    int sortingOrder = 0;  // of its canvas
    int depth = 0;         // drawing position within its canvas (later draws higher)
    bool isValid() const { return gameObject.get() != nullptr; }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData {
public:
    // The mouse buttons are -1 (left), -2 (right) and -3 (middle); a finger is its finger id.
    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;        // screen pixels, origin at the lower-left corner
    Vector2 delta;           // moved since the last frame
    Vector2 pressPosition;   // where the current press began
    Vector2 scrollDelta;     // wheel steps this frame
    double clickTime = 0.0;  // unscaled time of the last press
    int clickCount = 0;      // presses in quick succession on the same object
    bool eligibleForClick = false;
    bool dragging = false;
    // Drags begin once the pointer has moved the event system's drag threshold from the press;
    // a handler of OnInitializePotentialDrag may turn that off (sliders follow at once).
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;     // the element the pointer is over
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the element pressed, whether or not it took the press
    Ref<GameObject> pointerDrag;      // the object being dragged
    Ref<GameObject> lastPress;        // the object of the previous press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // objects that were told the pointer entered them

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
// A press and a release on the same object, without a drag in between.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
// At the press, on the object that would be dragged.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};
// On the element under the pointer when a drag ends there.
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(const PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(const PointerEventData& eventData) = 0;
};
// The event system's selection (the control keys and typed text go to) moved to or from this object.
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect() = 0;
};

namespace ExecuteEvents {

// Calls fn on every active, enabled handler of type H on the object; true when there was one.
template <class H, class Fn>
bool Execute(GameObject* target, Fn&& fn) {
    if (!target) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    return !handlers.empty();
}

// The object itself or the nearest ancestor with an active, enabled handler of type H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Executes on GetEventHandler<H>(start); returns the object that handled it (or null).
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn) {
    GameObject* handler = GetEventHandler<H>(start);
    Execute<H>(handler, fn);
    return handler;
}

}  // namespace ExecuteEvents

}  // namespace engine::ui
