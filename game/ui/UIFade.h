#pragma once
// The fader of a single interface text (a fade text): at creation the text turns white and fully
// transparent; every frame its opacity moves by deltaTime x 4 x direction / stayTime, rising
// until half the stay time and falling after it, and at the full stay time the object hides
// itself. The opacity is not clamped: it climbs to 2 and back to 0, so the text shows fully from
// a quarter to three quarters of the stay time. Timed in game time: it stands still while the
// time scale is 0. Other graphics under the text (its check mark) fade in step with it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Graphic;
}

namespace orvanta {

class UIFade : public engine::Component {
public:
    // Seconds of game time the text stays, fading in and out.
    float stayTime = 3.0f;

    // +1 while the text fades in, -1 after half the stay time.
    float direction() const { return direction_; }
    // The unclamped opacity of the text (0 at creation, 2 at half the stay time).
    float opacity() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyToChildren(float opacity) const;

    engine::Ref<engine::ui::Graphic> text_;
    float direction_ = 1.0f;  // +1 fading in, -1 fading out
    double age_ = 0.0;  // seconds of game time since the text was created
};

}  // namespace orvanta
