/*
 * Reduces a control's flags (interactable, pressed, selected, pointer inside) to one state and
 * shows it as a tint. Event handlers change a flag and call Refresh, which passes a state on to
 * the virtual DoStateTransition when it differs from the one shown or when an instant change is
 * asked for. LateUpdate polls the same path for changes that arrive without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

Graphic* Selectable::targetGraphic() const {
    // The search result is cached. targetGraphicSet_ keeps a graphic deliberately set to null from
    // being replaced by a search.
    if (!targetGraphicSet_ && !targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    return targetGraphic_.get();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    targetGraphicSet_ = true;
    // Instant, because the state is usually unchanged and Refresh would otherwise skip the new
    // graphic.
    Refresh(true);
}

// The order of the tests is the priority: a selected control under the pointer shows Selected, not
// Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    Select();
    pointerDown_ = true;
    Refresh(false);
}

void Selectable::OnPointerUp(const PointerEventData& eventData) {
    // Interactability isn't tested here, so a control switched off during a press still lets go of
    // it.
    if (eventData.button != InputButton::Left) return;
    pointerDown_ = false;
    Refresh(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    Refresh(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    Refresh(false);
}

void Selectable::OnSelect() {
    selected_ = true;
    Refresh(false);
}

void Selectable::OnDeselect() {
    selected_ = false;
    Refresh(false);
}

void Selectable::OnEnable() { Refresh(true); }

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = selected_ = false;
    // Forgets what was shown and goes past Refresh, which could pick Disabled; the graphic is left
    // in its normal tint.
    shown_ = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::LateUpdate() { Refresh(false); }

void Selectable::Refresh(bool instant) {
    const SelectionState state = currentSelectionState();
    if (shown_ && state == shownState_ && !instant) return;
    // Recorded before the virtual call, so a Refresh(false) from inside an override finds nothing
    // new to show.
    shown_ = true;
    shownState_ = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* g = targetGraphic();
    if (transition_ != Transition::ColorTint || !g) return;
    Color tint = colors_.normalColor;
    switch (state) {
        case SelectionState::Normal: tint = colors_.normalColor; break;
        case SelectionState::Highlighted: tint = colors_.highlightedColor; break;
        case SelectionState::Pressed: tint = colors_.pressedColor; break;
        case SelectionState::Selected: tint = colors_.selectedColor; break;
        case SelectionState::Disabled: tint = colors_.disabledColor; break;
    }
    g->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
}

}  // namespace engine::ui
