#pragma once
// A value between a minimum and a maximum, set by dragging the handle or pressing on the track.
// Its fill rectangle grows from the start to the value and its handle sits at the value.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    void setMinValue(float v);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float v);
    // Whole numbers only (values are rounded to nearest, halves to even).
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);

    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); tells onValueChanged when it changes.
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range, 0 .. 1.
    float normalizedValue() const;
    void setNormalizedValue(float n);

    RectTransform* fillRect() const { return fillRect_.get(); }
    void setFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void setHandleRect(RectTransform* r);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPosition);
    bool MayDrag(const PointerEventData& eventData) const;
    bool horizontal() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    // The rectangle the pointer is measured against: the handle's parent, else the fill's, else the slider.
    RectTransform& trackRect() const;
    float ClampValue(float v) const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Vector2 grabOffset_;  // from the handle's centre to where it was grabbed, in track units
};

}  // namespace engine::ui
