/*
 * Opening and closing share one mechanism: Activate and Disable set the target fraction tp, and
 * Update eases the scale towards it each frame, keeping the speed between frames in
 * scaleVelocity_. Only the delayed step after a close runs as a routine, so stopping the routines
 * is enough to call it off. The other two components in the file switch a backdrop or hide an
 * object on their own.
 */
#include "game/ui/AnimatedWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace orvanta {

using engine::Mathf;
using engine::Vector3;

void AnimatedWindow::OnEnable() { Activate(); }

void AnimatedWindow::Activate() {
    StopAllRoutines();
    tp = 1.0f;
    const Vector3& a = AnimateVector;
    // An animated axis (1) gets StartScale, a fixed one (0) gets 1: with StartScale 0.5, 1 x 0.5 +
    // 1 - 1 = 0.5 and 0 x 0.5 + 1 - 0 = 1.
    transform().setLocalScale({a.x * StartScale + 1.0f - a.x, a.y * StartScale + 1.0f - a.y, 1.0f});
    // Speed left over from a shrinking window would otherwise carry into the growth.
    scaleVelocity_ = Vector3();
    Deactivate = false;
}

void AnimatedWindow::Disable() {
    Deactivate = true;
    tp = StartScale;
    // A repeated call restarts the wait, so two closings never run side by side.
    StopAllRoutines();
    StartRoutine(AfterClosing());
}

engine::Routine AnimatedWindow::AfterClosing() {
    if (restart) {
        co_await engine::RealSeconds{0.5 * time};
        Activate();
    } else {
        co_await engine::RealSeconds{2.0 * time};
        gameObject().SetActive(false);
    }
}

void AnimatedWindow::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    const Vector3& a = AnimateVector;
    const Vector3 s = transform().localScale();
    // The interface is flat: only x and y animate, z stays 1.
    const float x = Mathf::SmoothDamp(s.x, (1.0f - a.x + a.x * tp) * FinalScale, scaleVelocity_.x, time, dt);
    const float y = Mathf::SmoothDamp(s.y, (1.0f - a.y + a.y * tp) * FinalScale, scaleVelocity_.y, time, dt);
    transform().setLocalScale({x, y, 1.0f});
}

void GameWindowsBlackout::Update() {
    engine::ui::Image* backdrop = GetComponent<engine::ui::Image>();
    if (!backdrop) return;
    bool anyOpen = false;
    for (const engine::Transform* child : transform().children()) anyOpen = anyOpen || child->gameObject().activeSelf();
    backdrop->setEnabled(anyOpen);
}

void FadeUI::OnEnable() { StartRoutine(HideLater()); }

engine::Routine FadeUI::HideLater() {
    co_await engine::RealSeconds{3.0};
    gameObject().SetActive(false);
}

}  // namespace orvanta
