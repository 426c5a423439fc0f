#pragma once
// Fades a whole panel: every text and image on and below its object, each from its own opacity
// to fully shown (FadeIn, also at start) or fully hidden (FadeOut) over fadeDuration seconds of
// real time, all on one clock. A new fade takes over from where the last one left each element.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace orvanta {

class UIFadeOut : public engine::Component {
public:
    float fadeDuration = 2.0f;  // seconds

    void FadeIn();
    void FadeOut();

    void Start() override;

private:
    void FadeTo(float opacity);
    engine::Routine Fade(float opacity);
};

}  // namespace orvanta
