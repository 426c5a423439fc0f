#pragma once
// A control that runs its onClick listeners when pressed and released over it.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Runs onClick when the button is active and interactable (scripted or keyboard use).
    void Press();

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine::ui
