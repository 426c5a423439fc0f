/*
 * Splits motion into choosing a target and easing towards it. Pointer events, page swipes and
 * toggle changes only store a target size, angle or place; Update then moves the transform a step
 * closer each frame, with the velocity kept in a field between frames. UISwipe works differently:
 * it places its image at once, and leaves the panel to an animator that a delayed routine switches
 * off.
 */
#include "game/ui/UIScaleSmooth.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace orvanta {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::ui::PointerEventData;

namespace {

void SetLocalHeight(engine::GameObject& o, float y) {
    if (engine::ui::RectTransform* r = o.GetComponent<engine::ui::RectTransform>()) {
        r->setLocalPosition({r->localPosition().x, y});
    } else {
        const Vector3 p = o.transform().localPosition();
        o.transform().setLocalPosition({p.x, y, p.z});
    }
}

}  // namespace

engine::Transform& SmoothScaleElement::Scaled() const {
    return ScaleTransform.get() ? *ScaleTransform.get() : transform();
}

void SmoothScaleElement::SmoothScale() {
    engine::Transform& t = Scaled();
    const float dt = engine::Time::unscaledDeltaTime();
    const Vector3 s = t.localScale();
    // SmoothDamp updates the velocity it is given, so each axis needs its own, kept across frames;
    // a fresh one every frame would lose the built-up speed.
    t.setLocalScale({Mathf::SmoothDamp(s.x, targetSize, scaleVelocity_.x, time, dt),
                     Mathf::SmoothDamp(s.y, targetSize, scaleVelocity_.y, time, dt), 1.0f});
}

void UIScaleSmooth::Grow(bool grown) {
    targetSize = grown ? pressedSize : defaultSize;
    targetRot = grown ? 180.0f : 0.0f;
}

// Comparing with 0 rather than 1 also covers negative pages: -3 % 2 is -1, so -3 grows the element
// as 3 does.
void UIScaleSmooth::SwipeDirection(int y) { Grow(y % 2 != 0); }

void UIScaleSmooth::OnPointerDown(const PointerEventData&) {
    if (!ScaleWhenHover) Grow(true);
}
void UIScaleSmooth::OnPointerUp(const PointerEventData&) {
    if (!ScaleWhenHover) Grow(false);
}
void UIScaleSmooth::OnPointerEnter(const PointerEventData&) {
    if (ScaleWhenHover) Grow(true);
}
void UIScaleSmooth::OnPointerExit(const PointerEventData&) {
    if (ScaleWhenHover) Grow(false);
}
void UIScaleSmooth::OnDisable() {
    // Resets the targets in case no exit event follows; the scale itself eases back once Update
    // runs again.
    if (ScaleWhenHover) Grow(false);
}

void UIScaleSmooth::Update() {
    SmoothScale();
    if (!Rotate) return;
    engine::Transform& t = Scaled();
    const Vector3 e = t.localEulerAngles();
    // Angle smoothing takes the short way round: 350 eases up through 360 to a target of 0 instead
    // of turning back through 350 degrees.
    const float z = Mathf::SmoothDampAngle(e.z, targetRot, rotationVelocity_, time, engine::Time::unscaledDeltaTime());
    t.setLocalEulerAngles({e.x, e.y, z});
}

void UISliderSmooth::OnPointerDown(const PointerEventData&) {
    targetSize = pressedSize;
    if (engine::ui::Image* f = fill.get()) f->setColor(pressedColor);
}

void UISliderSmooth::OnPointerUp(const PointerEventData&) {
    targetSize = defaultSize;
    if (engine::ui::Image* f = fill.get()) f->setColor(defaultColor);
}

void UISliderSmooth::Update() {
    SmoothScale();
}

void UIToggleSwipe::Start() {
    if (!toggle.get()) toggle = GetComponent<engine::ui::Toggle>();
    ChangeSide();
}

void UIToggleSwipe::ChangeSide() {
    const engine::ui::Toggle* t = toggle.get();
    // Without a toggle the off position is used.
    target_ = t && t->isOn() ? OnTargetPosition : OffTargetPosition;
}

void UIToggleSwipe::Update() {
    engine::ui::RectTransform* moved = CM.get();
    if (!moved) return;
    const float dt = engine::Time::unscaledDeltaTime();
    const Vector2 p = moved->anchoredPosition();
    moved->setAnchoredPosition({Mathf::SmoothDamp(p.x, target_.x, velocity_.x, time, dt),
                                Mathf::SmoothDamp(p.y, target_.y, velocity_.y, time, dt)});
}

engine::ui::Toggle* UISwipe::Toggle() const {
    return toggle.get() ? toggle.get() : GetComponent<engine::ui::Toggle>();
}

void UISwipe::Start() { Swipe(); }

void UISwipe::Swipe() {
    const engine::ui::Toggle* t = Toggle();
    if (engine::ui::Image* image = Image.get()) SetLocalHeight(image->gameObject(), t && t->isOn() ? -10.0f : 10.0f);
}

void UISwipe::FUp() { Slide(true); }
void UISwipe::FDown() { Slide(false); }

void UISwipe::Slide(bool up) {
    engine::Animator* animator = panel.get();
    if (!animator) return;
    // Settle leaves the animator disabled after the previous slide, so it must be switched on
    // again before the flags can have effect.
    animator->setEnabled(true);
    animator->SetBool("Up", up);
    animator->SetBool("Down", !up);
    // A slide the other way before the last one settled takes over its settling.
    StopAllRoutines();
    StartRoutine(Settle(up));
}

engine::Routine UISwipe::Settle(bool up) {
    co_await engine::RealSeconds{1.0};
    engine::Animator* animator = panel.get();
    if (!animator) co_return;
    animator->setEnabled(false);
    const auto& children = animator->transform().children();
    // Set after the animator is off, so no animation still driving this child can overwrite the
    // resting height.
    if (!children.empty()) SetLocalHeight(children.front()->gameObject(), up ? 150.0f : 0.0f);
}

}  // namespace orvanta
