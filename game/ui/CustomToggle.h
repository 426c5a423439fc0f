#pragma once
// An animated on/off switch: a handle that slides across a rounded background whose colour turns
// from offColor to onColor. It listens to the Button on its object; each press flips isOn and
// slides the handle over toggleDuration seconds from wherever it is, so a second press halfway
// through turns it straight back.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace orvanta {

class CustomToggle : public engine::Component {
public:
    bool isOn = false;
    engine::Ref<engine::ui::Image> toggleBackground;
    engine::Ref<engine::ui::RectTransform> toggleHandle;
    engine::Color onColor{0.26f, 0.85f, 0.53f, 1.0f};
    engine::Color offColor{0.8f, 0.8f, 0.8f, 1.0f};
    float toggleDuration = 0.25f;  // seconds
    // Tells the new state after every press.
    engine::ui::UIEvent<bool> onValueChanged;

    // Flips the state and animates to it (what a press of the button does).
    void Flip();

    // The handle's anchored position for the on state (the off state is its negative).
    engine::Vector2 onPosition() const { return onPosition_; }

    void Start() override;
    void OnDestroy() override;

private:
    // The handle and colour of the state, at once.
    void ShowAtOnce();
    engine::Routine Animate(engine::Vector2 fromPosition, engine::Color fromColor);
    engine::Vector2 TargetPosition() const { return isOn ? onPosition_ : -onPosition_; }
    engine::Color TargetColor() const { return isOn ? onColor : offColor; }

    engine::Vector2 onPosition_;
    int listener_ = -1;
};

}  // namespace orvanta
