/*
 * Runs an endless routine of tweens, started on enabling. With the default times one round takes 2
 * + 1 + 1 + 1 = 5 seconds.
 */
#include "game/ui/UIElementMover.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Tween.h"

namespace orvanta {

void UIElementMover::OnEnable() {
    // Must come before the routine starts, as Loop dereferences the group without a check.
    if (!GetComponent<engine::ui::CanvasGroup>()) gameObject().AddComponent<engine::ui::CanvasGroup>();
    StartRoutine(Loop());
}

engine::Routine UIElementMover::Loop() {
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(gameObject());
    engine::ui::CanvasGroup& group = *GetComponent<engine::ui::CanvasGroup>();
    for (;;) {
        co_await Tween(moveDuration, [&](float t) { rect.setAnchoredPosition(engine::Vector2::Lerp(originalPosition, finalPosition, t)); });
        co_await Tween(fadeDuration, [&](float t) { group.setAlpha(1.0f - t); });
        // Done while the alpha is 0, so the jump back is not seen.
        rect.setAnchoredPosition(originalPosition);
        co_await Tween(fadeDuration, [&](float t) { group.setAlpha(t); });
        co_await engine::RealSeconds{delayBetweenMoves};
    }
}

}  // namespace orvanta
