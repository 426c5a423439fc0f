/*
 * Keeps a switch's handle and background in step with isOn. Start hooks Flip to the button and
 * measures the handle's travel, so the targets are meaningful only after it has run. Flip changes
 * the state first, then animates from what is on screen towards targets derived from isOn.
 * ShowAtOnce sets those same targets directly, at the start and at the end of an animation.
 */
#include "game/ui/CustomToggle.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Tween.h"

namespace orvanta {

using engine::Color;
using engine::Vector2;

void CustomToggle::Start() {
    if (engine::ui::Button* button = GetComponent<engine::ui::Button>())
        listener_ = button->onClick.AddListener([this] { Flip(); });
    else
        engine::Log::Error("CustomToggle: \"" + gameObject().name() + "\" has no Button to listen to; it only flips when told");
    const float backgroundWidth = toggleBackground.get() ? toggleBackground->rectTransform().rect().width : 0.0f;
    const float handleWidth = toggleHandle.get() ? toggleHandle->rect().width : 0.0f;
    // Half the free width on either side of the centre: a background of 100 and a handle of 40
    // give +30 for on and -30 for off.
    onPosition_ = Vector2((backgroundWidth - handleWidth) / 2.0f, 0.0f);
    ShowAtOnce();
}

void CustomToggle::OnDestroy() {
    // The listener captures this, so it must not outlive the toggle; listener_ is still -1 if none
    // was added.
    if (engine::ui::Button* button = GetComponent<engine::ui::Button>(); button && listener_ >= 0)
        button->onClick.RemoveListener(listener_);
}

void CustomToggle::Flip() {
    isOn = !isOn;
    StopAllRoutines();
    const Vector2 fromPosition = toggleHandle.get() ? toggleHandle->anchoredPosition() : Vector2();
    const Color fromColor = toggleBackground.get() ? toggleBackground->color() : TargetColor();
    StartRoutine(Animate(fromPosition, fromColor));
    // Listeners hear of the new state right after the animation is started, without waiting for
    // its end.
    onValueChanged.Invoke(isOn);
}

void CustomToggle::ShowAtOnce() {
    if (engine::ui::RectTransform* handle = toggleHandle.get()) handle->setAnchoredPosition(TargetPosition());
    if (engine::ui::Image* background = toggleBackground.get()) background->setColor(TargetColor());
}

engine::Routine CustomToggle::Animate(Vector2 fromPosition, Color fromColor) {
    // Capturing by reference works because the parameters live in this routine's frame, which
    // stays suspended until the tween is done.
    co_await Tween(toggleDuration, [&](float t) {
        if (engine::ui::RectTransform* handle = toggleHandle.get())
            handle->setAnchoredPosition(Vector2::Lerp(fromPosition, TargetPosition(), t));
        if (engine::ui::Image* background = toggleBackground.get())
            background->setColor(Color::Lerp(fromColor, TargetColor(), t));
    });
    ShowAtOnce();
}

}  // namespace orvanta
