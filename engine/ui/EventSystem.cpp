/*
 * Turns the frame's mouse or touch input into handler calls on interface objects. Each update
 * finds the topmost element under a pointer, then runs that pointer's stored data through hover,
 * press and drag handling. The stored data carries the press, drag and hover targets from frame to
 * frame, so the order of steps matters: a press resets the movement, and a release drops the drag
 * target, before dragging is considered. Enabled systems share one list whose last entry is the
 * current one.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

using namespace ExecuteEvents;

std::vector<Ref<EventSystem>>& enabledSystems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// Presses on the same object within this many seconds count up clickCount.
constexpr double kMultiClickSeconds = 0.3;

class HitVisitor final : public CanvasVisitor {
public:
    HitVisitor(Vector2 point, int sortingOrder, std::vector<RaycastResult>& hits)
        : point_(point), sortingOrder_(sortingOrder), hits_(hits) {}
    void Visit(Graphic& graphic, const RectLayout& layout, const WalkState& state) override {
        // Counted before the tests, so depth is the position among all graphics visited, not among
        // the hits: if the first and third of three are hit, their depths are 1 and 3.
        ++depth_;
        if (!graphic.raycastTarget() || !state.blocksRaycasts) return;
        if (state.clipped && !state.clipRect.Contains(point_)) return;
        Affine2D inverse;
        // A transform without an inverse, such as a scale of zero, leaves no area to hit.
        if (!layout.toScreen.Invert(inverse)) return;
        const Vector2 local = inverse.MultiplyPoint(point_);
        if (!layout.rect.Contains(local) || !graphic.HitTest(local, layout.rect)) return;
        RaycastResult r;
        r.gameObject = &graphic.gameObject();
        r.graphic = &graphic;
        r.screenPosition = point_;
        r.sortingOrder = sortingOrder_;
        r.depth = depth_;
        hits_.push_back(std::move(r));
    }

private:
    Vector2 point_;
    int sortingOrder_;
    int depth_ = 0;
    std::vector<RaycastResult>& hits_;
};

GameObject* ParentOf(GameObject* o) {
    Transform* p = o ? o->transform().parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

// The nearest object on both parent chains, counting a and b themselves; null when either is null
// or they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = ParentOf(x))
        for (GameObject* y = b; y; y = ParentOf(y))
            if (x == y) return x;
    return nullptr;
}

// Where a named interface object is on the screen, for scripted presses at objects.
std::optional<Vector2> LocateInterfaceObject(std::string_view name) {
    World* world = World::currentOrNull();
    GameObject* object = world ? world->Find(name) : nullptr;
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect || !rect->canvas()) return std::nullopt;
    return rect->screenCenter();
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& systems = enabledSystems();
    std::erase_if(systems, [](const Ref<EventSystem>& r) { return !r; });
    return systems.empty() ? nullptr : systems.back().get();
}

void EventSystem::OnEnable() {
    auto& systems = enabledSystems();
    // Removing this system first keeps it in the list only once and moves it to the end, where
    // current() looks.
    std::erase_if(systems, [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    systems.emplace_back(this);
    Input::SetObjectLocator(LocateInterfaceObject);
}

void EventSystem::OnDisable() {
    std::erase_if(enabledSystems(), [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    // Presses in progress end without a click; hovered elements are left.
    for (auto& entry : pointers_) {
        PointerEventData& data = entry.second;  // a plain name: clang 14 cannot capture a structured binding
        Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        if (data.dragging)
            Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        HandlePointerExitAndEnter(data, nullptr);
    }
    pointers_.clear();
    // The next mouse frame then starts with a zero delta, not a jump from the default position of
    // fresh data.
    mouseSeen_ = false;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (selected_.get() == selected) return;
    GameObject* old = selected_.get();
    // Stored before the handlers run, so the new selection is already in place during OnDeselect.
    // Should that handler select something else, the test below fails and the outdated object gets
    // no OnSelect.
    selected_ = selected;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (selected_.get() == selected)
        Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<RaycastResult> all;
    std::vector<Canvas*> canvases = Canvas::ActiveRootCanvases();
    // Topmost canvas first; within one canvas the last drawn first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<RaycastResult> hits;
        HitVisitor visitor(screenPosition, (*it)->sortingOrder(), hits);
        // Layout is not applied here: the test uses the rectangles as they stand. Hits arrive in
        // drawing order and are appended reversed, so A drawn before B becomes B, A.
        WalkCanvas(**it, false, visitor);
        all.insert(all.end(), std::make_move_iterator(hits.rbegin()), std::make_move_iterator(hits.rend()));
    }
    return all;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (pointerId < 0) return !RaycastAll(Input::mousePosition()).empty();
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return !RaycastAll(t.position).empty();
    return false;
}

void EventSystem::Update() {
    if (Input::touchCount() > 0) ProcessTouches();
    else ProcessMouse();
}

void EventSystem::ProcessMouse() {
    const Vector2 position = Input::mousePosition();
    // One hit test serves all three buttons, but each button has its own data, so their presses
    // and drags are tracked separately.
    const std::vector<RaycastResult> hits = RaycastAll(position);
    const RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = top.gameObject.get();
    for (int b = 0; b < 3; ++b) {
        PointerEventData& data = pointers_[-1 - b];
        data.pointerId = -1 - b;
        data.button = static_cast<InputButton>(b);
        // Worked out before position is overwritten; the first frame has no earlier position to
        // compare with.
        data.delta = mouseSeen_ ? position - data.position : Vector2{};
        data.position = position;
        // Only the left button's data carries the wheel, so a scroll is sent once and not three
        // times.
        data.scrollDelta = b == 0 ? Input::mouseScrollDelta() : Vector2{};
        data.pointerCurrentRaycast = top;
        // The left button's data also follows what the pointer is over.
        if (b == 0) HandlePointerExitAndEnter(data, over);
        ProcessPress(data, Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b), over);
        ProcessDrag(data);
        if (b == 0 && data.IsScrolling())
            ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
    mouseSeen_ = true;
}

void EventSystem::ProcessTouches() {
    for (const Touch& touch : Input::touches()) {
        const bool pressed = touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        auto [it, added] = pointers_.try_emplace(touch.fingerId);
        PointerEventData& data = it->second;
        data.pointerId = touch.fingerId;
        data.button = InputButton::Left;
        data.delta = added || pressed ? Vector2{} : touch.position - data.position;
        data.position = touch.position;
        data.scrollDelta = {};
        const std::vector<RaycastResult> hits = RaycastAll(touch.position);
        data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        GameObject* over = data.pointerCurrentRaycast.gameObject.get();
        // A cancelled touch (the system took it over) never clicks.
        if (touch.phase == TouchPhase::Canceled) data.eligibleForClick = false;
        ProcessPress(data, pressed, released, over);
        // ProcessPress needs the data to finish the press, so it is erased only now; the continue
        // keeps the erased entry from being used below.
        if (released) {
            HandlePointerExitAndEnter(data, nullptr);
            pointers_.erase(it);
            continue;
        }
        HandlePointerExitAndEnter(data, over);
        ProcessDrag(data);
    }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
    // A press inside the selected control keeps the selection, and a press on empty space clears
    // it. Nothing new is selected here.
    if (GetEventHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, GameObject* over) {
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = {};
        data.dragging = false;
        // Restored for each press, since a handler of the previous one may have turned it off.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Comes before OnPointerDown, so a control that selects itself there is not deselected
        // again.
        if (data.button == InputButton::Left) DeselectIfSelectionChanged(over);
        // A finger is over what it touches from the moment it lands.
        if (data.pointerId >= 0) HandlePointerExitAndEnter(data, over);

        // The nearest press handler takes the press; failing that, the nearest click handler does,
        // so an object that handles only clicks can still be clicked. OnPointerDown runs before
        // clickCount and clickTime are updated below.
        GameObject* taken = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        if (!taken) taken = GetEventHandler<IPointerClickHandler>(over);
        const double now = Time::unscaledTime();
        // The gap is measured from the previous press, not from the first of the series: presses
        // on one object at 1.0, 1.2 and 1.6 seconds count 1, 2, 1.
        if (taken && taken == data.lastPress.get() && now - data.clickTime < kMultiClickSeconds) ++data.clickCount;
        else data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = taken;
        data.lastPress = taken;
        data.rawPointerPress = over;
        // This may be an ancestor of the pressed element. IDragHandler alone decides the choice;
        // the begin and end calls then go to this same object.
        data.pointerDrag = GetEventHandler<IDragHandler>(over);
        Execute<IInitializePotentialDragHandler>(data.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(data);
        });
    }
    // Not an else: a press and a release in the same frame are handled in turn and can still make
    // a click.
    if (released) {
        GameObject* press = data.pointerPress.get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
        // The release must lead to the very object that took the press. When a click is delivered,
        // no drop is.
        if (press && press == clickHandler && data.eligibleForClick) {
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        } else if (data.pointerDrag && data.dragging) {
            ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
        }
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        // Follows the drop, and the fields are cleared only afterwards, so both handlers can still
        // read what was dragged.
        if (data.pointerDrag && data.dragging)
            Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        data.dragging = false;
        data.pointerDrag = nullptr;
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(dragThreshold_);
        // Measured from the press, so slow moves add up. Squares are compared to avoid a root:
        // with a threshold of 10, an offset of (6, 8) gives 100, which is not below 100, and the
        // drag begins.
        if (data.useDragThreshold && (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold)
            return;
        // During OnBeginDrag the dragging flag is still false; the first OnDrag follows in the
        // same frame.
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // Once something is dragged the press is over: the pressed object hears the release now and
    // will not be clicked.
    if (data.pointerPress.get() != drag) {
        Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Reached when the pointer leaves everything or no earlier element is left to compare
        // with, so everything still listed as hovered gets its exit. The list is emptied before
        // the handlers run.
        const std::vector<Ref<GameObject>> hovered = std::exchange(data.hovered, {});
        for (const Ref<GameObject>& h : hovered)
            Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == newEnter) return;
    // Shared ancestors hear nothing: moving from button A to button B on one panel, A gets the
    // exit and B the enter, while the panel stays hovered.
    GameObject* root = CommonRoot(data.pointerEnter.get(), newEnter);
    for (GameObject* o = data.pointerEnter.get(); o && o != root; o = ParentOf(o)) {
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        std::erase_if(data.hovered, [o](const Ref<GameObject>& r) { return r.get() == o || !r; });
    }
    // Set between the two loops, so the exit handlers above still see the old element and the
    // enter handlers below see the new one.
    data.pointerEnter = newEnter;
    for (GameObject* o = newEnter; o && o != root; o = ParentOf(o)) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.emplace_back(o);
    }
}

}  // namespace engine::ui
