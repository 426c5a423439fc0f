#pragma once
// Lets a slider jump to the pointer with the secondary mouse button: a right press sets the value
// to where the pointer is across the slider's rectangle. Other presses are the slider's own.
// Goes on the object of the Slider.
#include "engine/core/Component.h"
#include "engine/ui/EventData.h"

namespace orvanta {

class RightClickSlider : public engine::Component, public engine::ui::IPointerDownHandler {
public:
    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
};

}  // namespace orvanta
