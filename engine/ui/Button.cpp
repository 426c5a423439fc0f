/*
 * Sends left clicks and scripted presses through one check before the click listeners run.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) Press();
}

}  // namespace engine::ui
