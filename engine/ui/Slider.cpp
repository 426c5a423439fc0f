/*
 * Keeps a number within two limits and mirrors it in the anchors of a fill and a handle. Changes
 * to the value pass through Set, which clamps, stores, redraws and then notifies. Pointer input is
 * turned into a fraction of the track and takes the same route, so dragging obeys the same limits
 * and rounding as code does.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine::ui {

float Slider::ClampValue(float v) const {
    // Returning the current value makes Set see no change, so NaN and infinity are ignored.
    if (!std::isfinite(v)) return value_;
    // The limits may be given in reverse: a minimum of 10 and a maximum of 0 clamp to 0 .. 10.
    const float lo = std::fmin(minValue_, maxValue_), hi = std::fmax(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::setMinValue(float v) {
    if (!std::isfinite(v)) return;
    minValue_ = v;
    // Fits the old value to the new range: with a value of 3, a minimum of 5 moves it to 5 and
    // tells listeners.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::setMaxValue(float v) {
    if (!std::isfinite(v)) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::setDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to give, so it reads as the start.
    if (maxValue_ == minValue_) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float n) { setValue(Mathf::Lerp(minValue_, maxValue_, n)); }

void Slider::setFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::setHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    if (clamped == value_) {
        // The value can stay while its fraction moves: at 5, raising the maximum from 10 to 20
        // takes the fill from 0.5 to 0.25.
        UpdateVisuals();
        return;
    }
    // Stored and drawn before listeners run, so they read the new value.
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const int axis = horizontal() ? 0 : 1;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.get()) {
        Vector2 low = Vector2::zero(), high = Vector2::one();
        // At n = 0.3 the fill spans 0 .. 0.3, or 0.7 .. 1 when reversed. The other axis stays
        // stretched over the parent.
        if (reversed()) (axis == 0 ? low.x : low.y) = 1.0f - n;
        else (axis == 0 ? high.x : high.y) = n;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 low = Vector2::zero(), high = Vector2::one();
        const float at = reversed() ? 1.0f - n : n;
        (axis == 0 ? low.x : low.y) = at;
        (axis == 0 ? high.x : high.y) = at;
        handle->SetAnchors(low, high);
    }
}

// Anchors are fractions of the parent, so pointer positions are measured in that same rectangle.
RectTransform& Slider::trackRect() const {
    if (RectTransform* h = handleRect_.get())
        if (RectTransform* p = h->parentRect()) return *p;
    if (RectTransform* f = fillRect_.get())
        if (RectTransform* p = f->parentRect()) return *p;
    return EnsureRectTransform(gameObject());
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return isActiveAndEnabled() && IsInteractable() && eventData.button == InputButton::Left;
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    grabOffset_ = Vector2::zero();
    // Grabbing the handle keeps it where it was grabbed; a press on the track jumps there.
    RectTransform* handle = handleRect_.get();
    Vector2 inTrack, handleCentre;
    if (handle && handle->ContainsScreenPoint(eventData.position) &&
        trackRect().ScreenPointToLocalPoint(eventData.position, inTrack) &&
        trackRect().ScreenPointToLocalPoint(handle->screenCenter(), handleCentre)) {
        // Kept for the whole drag: a handle grabbed 4 units right of its centre has 4 taken off
        // each later pointer position, so it doesn't jump.
        grabOffset_ = inTrack - handleCentre;
        return;
    }
    UpdateDrag(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    // Tested on each event, so a slider disabled during a drag stops following.
    if (MayDrag(eventData)) UpdateDrag(eventData.position);
}

// Without a threshold the handle follows from the first small movement.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::UpdateDrag(Vector2 screenPosition) {
    RectTransform& track = trackRect();
    Vector2 local;
    if (!track.ScreenPointToLocalPoint(screenPosition, local)) return;
    const Rect r = track.rect();
    const int axis = horizontal() ? 0 : 1;
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    const Vector2 p = local - grabOffset_;
    // On a track from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    // Positions beyond the track stop at its ends.
    float n = Mathf::Clamp01(((axis == 0 ? p.x - r.xMin() : p.y - r.yMin())) / size);
    if (reversed()) n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Applies the limits and redraws without telling listeners.
    Set(value_, false);
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Sets the anchors again each frame, which overrides other changes made to them.
    UpdateVisuals();
}

}  // namespace engine::ui
