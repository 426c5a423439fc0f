#pragma once
// A touch-friendly button on an image: a tap runs onClick, while a finger that slides away more
// than dragThreshold pixels (to scroll a list under the button, say) does not. The image darkens
// to touchedColor while pressed and fades back to stationaryColor on release or once the finger
// has slid away.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {
class Image;
}

namespace orvanta {

class CustomButton : public engine::Component,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IDragHandler {
public:
    // Both are fixed when the button starts, whatever the scene set.
    float dragThreshold = 20.0f;         // pixels
    float colorTransitionSpeed = 20.0f;  // fraction of the way to the target per second
    engine::Color touchedColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color stationaryColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::ui::UIEvent<> onClick;
    // Where the current press began (screen pixels) and whether it has turned into a drag.
    engine::Vector2 initialPosition;
    bool isDragging = false;

    void Start() override;
    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnDrag(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;

private:
    // Stops the running fade and starts one to the target.
    void FadeTo(engine::Color target);
    engine::Routine Fade(engine::Color target);
    bool WithinThreshold(engine::Vector2 position) const;

    engine::Ref<engine::ui::Image> image_;
};

}  // namespace orvanta
