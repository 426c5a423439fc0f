/*
 * Reads where a right press falls across the slider's own rectangle and turns that fraction into a
 * value within its range.
 */
#include "game/ui/RightClickSlider.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace orvanta {

void RightClickSlider::OnPointerDown(const engine::ui::PointerEventData& eventData) {
    if (eventData.button != engine::ui::InputButton::Right) return;
    engine::ui::Slider* slider = GetComponent<engine::ui::Slider>();
    const engine::ui::RectTransform* rect = GetComponent<engine::ui::RectTransform>();
    engine::Vector2 local;
    if (!slider || !rect || !slider->IsInteractable() || !rect->ScreenPointToLocalPoint(eventData.position, local)) return;
    const engine::Rect r = rect->rect();
    // A rectangle with no width puts every point at its start.
    const float f = r.width > 0.0f ? engine::Mathf::Clamp01((local.x - r.x) / r.width) : 0.0f;
    // With a rectangle from -50, 200 wide, a press at local x 0 gives f = 0.25; in a range of 10
    // to 20 that sets 12.5.
    slider->setValue(slider->minValue() + f * (slider->maxValue() - slider->minValue()));
    engine::Log::Info("Right-click detected on slider!");
}

}  // namespace orvanta
