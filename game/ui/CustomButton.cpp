/*
 * Tells a tap from a drag and tints the image to match. A press records its position, a drag
 * beyond the threshold marks the press as spent, and the release decides whether onClick runs. The
 * handlers ignore buttons other than the left one, and each colour change goes through FadeTo, so
 * a single fade owns the image colour.
 */
#include "game/ui/CustomButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"

namespace orvanta {

using engine::Color;
using engine::ui::InputButton;
using engine::ui::PointerEventData;

void CustomButton::Start() {
    colorTransitionSpeed = 20.0f;
    dragThreshold = 20.0f;
    image_ = GetComponent<engine::ui::Image>();
    if (engine::ui::Image* image = image_.get()) image->setColor(stationaryColor);
    else engine::Log::Error("CustomButton requires an Image component.");
}

void CustomButton::OnPointerDown(const PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    isDragging = false;
    initialPosition = eventData.position;
    FadeTo(touchedColor);
}

void CustomButton::OnDrag(const PointerEventData& eventData) {
    // Once a press has become a drag it stays one, even if the finger slides back to where it
    // began.
    if (eventData.button != InputButton::Left || isDragging || WithinThreshold(eventData.position)) return;
    isDragging = true;
    FadeTo(stationaryColor);
}

void CustomButton::OnPointerUp(const PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // The distance is checked again here, in case the pointer moved without a drag event.
    if (!isDragging && WithinThreshold(eventData.position)) onClick.Invoke();
    FadeTo(stationaryColor);
    isDragging = false;
}

bool CustomButton::WithinThreshold(engine::Vector2 position) const {
    // Squares are compared to avoid a root: with threshold 20, an offset of (12, 16) gives 144 +
    // 256 = 400 and still counts as a tap.
    return (position - initialPosition).sqrMagnitude() <= dragThreshold * dragThreshold;
}

void CustomButton::FadeTo(Color target) {
    if (!image_.get()) return;
    StopAllRoutines();
    StartRoutine(Fade(target));
}

// The image is fetched anew after each frame, so the fade ends quietly if it has been destroyed
// meanwhile.
engine::Routine CustomButton::Fade(Color target) {
    // The interface keeps answering while the game is paused, so the fade runs in real time.
    for (engine::ui::Image* image = image_.get(); image; image = image_.get()) {
        const Color c = image->color(), d = c - target;
        if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f) break;
        // At speed 20 a frame of 0.01 s covers 0.2 of the remaining way; from 0.05 s on the clamp
        // lands exactly on the target instead of overshooting.
        const float step = engine::Mathf::Clamp(engine::Time::unscaledDeltaTime() * colorTransitionSpeed, 0.0f, 1.0f);
        image->setColor(Color::LerpUnclamped(c, target, step));
        co_await engine::NextFrame{};
    }
}

}  // namespace orvanta
