#pragma once
// Base of the controls the player presses (buttons, toggles, sliders, input fields): whether it
// takes input, and a colour tint of its target graphic for its state (normal, highlighted under
// the pointer, pressed, selected, disabled).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class Graphic;

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds of unscaled time
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Its own switch and the canvas groups above allow input.
    bool IsInteractable() const;

    Transition transition() const { return transition_; }
    void setTransition(Transition t) { transition_ = t; }
    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& colors) { colors_ = colors; }
    // The graphic the tint applies to; the first graphic on the object unless set (null included).
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);

    SelectionState currentSelectionState() const;
    // Makes this the event system's selected object.
    void Select();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnEnable() override;
    void OnDisable() override;
    // Follows state changes that come from outside (canvas groups, the interactable switch).
    void LateUpdate() override;

protected:
    Selectable() = default;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    // Shows the state (tint by default).
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    void Refresh(bool instant);

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    mutable Ref<Graphic> targetGraphic_;
    bool targetGraphicSet_ = false;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    bool shown_ = false;
    SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace engine::ui
