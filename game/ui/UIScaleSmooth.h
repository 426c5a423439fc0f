#pragma once
// Interface elements that respond with motion.
//
// UIScaleSmooth grows an element to pressedSize (and, with Rotate, turns it half round) while it
// is pressed, or with ScaleWhenHover while the pointer is over it, and eases back after.
// UISliderSmooth grows a slider's handle while it is held and tints the slider's fill.
// UIToggleSwipe eases an object to one of two places by the state of a toggle.
// UISwipe nudges a toggle's image up or down by its state and slides a panel up and down.
// All ease with the critically damped smoothing in real time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace engine::ui {
class Image;
class RectTransform;
class Toggle;
}  // namespace engine::ui

namespace orvanta {

// What the growing elements share: the transform that scales, the sizes and the smoothing of
// the x and y scale (z stays 1) towards targetSize.
class SmoothScaleElement : public engine::Component {
public:
    // The transform that scales (and turns); its own when empty.
    engine::Ref<engine::Transform> ScaleTransform;
    float time = 0.1f;  // seconds of smoothing
    float targetSize = 1.0f;   // scale factors (1 is the size as laid out)
    float defaultSize = 1.0f;
    float pressedSize = 1.3f;

protected:
    engine::Transform& Scaled() const;
    // One frame of the smoothing.
    void SmoothScale();

private:
    engine::Vector2 scaleVelocity_;  // scale per second, each axis
};

class UIScaleSmooth : public SmoothScaleElement,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler,
                      public engine::ui::IPointerEnterHandler,
                      public engine::ui::IPointerExitHandler {
public:
    // Grow while the pointer is over the element instead of while it is pressed.
    bool ScaleWhenHover = false;
    // Also turn the element about z to targetRot (180 degrees when grown).
    bool Rotate = false;
    float targetRot = 0.0f;  // degrees

    // For swiped pages: an odd page grows the element, an even one shrinks it back.
    void SwipeDirection(int y);

    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;
    void OnPointerEnter(const engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(const engine::ui::PointerEventData& eventData) override;
    void OnDisable() override;
    void Update() override;

private:
    void Grow(bool grown);

    float rotationVelocity_ = 0.0f;  // degrees per second
};

// Grows the slider's handle (ScaleTransform) while the slider is held.
class UISliderSmooth : public SmoothScaleElement,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler {
public:
    engine::Ref<engine::ui::Image> fill;
    engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    engine::Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};

    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;
    void Update() override;
};

class UIToggleSwipe : public engine::Component {
public:
    // The object that moves, its anchored positions for the two states, and the toggle (the one
    // on this object when empty).
    engine::Ref<engine::ui::RectTransform> CM;
    engine::Vector2 OnTargetPosition;
    engine::Vector2 OffTargetPosition;
    engine::Ref<engine::ui::Toggle> toggle;
    float time = 0.1f;  // seconds of smoothing

    // Picks the place for the toggle's state now (bound to the toggle's change).
    void ChangeSide();

    void Start() override;
    void Update() override;

private:
    engine::Vector2 target_;
    engine::Vector2 velocity_;
};

class UISwipe : public engine::Component {
public:
    // The toggle's image (at local height -10 while the toggle is on, +10 while off), the
    // toggle (the one on this object when empty) and the panel's animator with the flags "Up"
    // and "Down".
    engine::Ref<engine::ui::Image> Image;
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::Animator> panel;

    // Places the image for the toggle's state.
    void Swipe();
    // Slides the panel up or down; a second later the animator stops and the panel's first
    // child rests at height 150 (up) or 0 (down).
    void FUp();
    void FDown();

    void Start() override;

private:
    void Slide(bool up);
    engine::Routine Settle(bool up);
    engine::ui::Toggle* Toggle() const;
};

}  // namespace orvanta
